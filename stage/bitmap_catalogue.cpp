#include "stage/bitmap_catalogue.h"

#include "assets/embedded_pictures.h"
#include "platform/console/bmp.h"

BitmapCatalogue bitmapCatalogue;

namespace {

// The order in which start-up loads the pictures.
constexpr int kLoadOrder[] = {106, 107, 108, 105, 109, 111, 112, 113, 115, 116, 117, 114, 122, 119, 120,
                              121, 123, 126, 124, 125, 128, 127, 129, 130, 131, 132, 134, 135, 136, 137};

const console::Bitmap kNoPicture;

}  // namespace

const console::Bitmap& BitmapCatalogue::operator[](int id) const {
  const auto found = pictures.find(id);
  return found == pictures.end() ? kNoPicture : found->second;
}

void LoadBitmapCatalogue() {
  for (int id : kLoadOrder) {
    // As with a missing resource, a picture that cannot be read is simply not there.
    if (auto bitmap = console::DecodeBmp(EmbeddedPicture(id))) bitmapCatalogue.pictures[id] = std::move(*bitmap);
  }
}
