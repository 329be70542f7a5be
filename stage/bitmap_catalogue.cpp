#include "stage/bitmap_catalogue.h"

#include <optional>

#include "assets/embedded_pictures.h"
#include "platform/console/bmp.h"

BitmapCatalogue bitmapCatalogue;

namespace {

// The order in which start-up loads the pictures: the splash's logo and bars first.
constexpr int kLoadOrder[] = {106, 107, 108, 105, 109, 111, 112, 113, 115, 116,
                              117, 114, 122, 119, 120, 121, 123, 126, 124, 125,
                              128, 127, 129, 130, 131, 132, 134, 135, 136, 137};

const console::Bitmap kNoPicture;

}  // namespace

bool BitmapCatalogue::Has(int id) {
  if (const auto found = pictures.find(id); found != pictures.end() && !found->second.Empty())
    return true;
  if (!loaded || unreadable.count(id) != 0) return false;
  // As with a missing resource, a picture that cannot be read is simply not there.
  std::optional<console::Bitmap> bitmap;
  ReadEmbeddedPicture(id,
                      [&](std::span<const uint8_t> file) { bitmap = console::DecodeBmp(file); });
  if (!bitmap) {
    unreadable.insert(id);
    return false;
  }
  pictures[id] = std::move(*bitmap);
  return true;
}

const console::Bitmap& BitmapCatalogue::operator[](int id) {
  if (!Has(id)) return kNoPicture;
  return pictures.find(id)->second;
}

size_t BitmapCatalogue::Count() {
  DecodeAll();
  return pictures.size();
}

void BitmapCatalogue::ForgetDecoded() {
  // Each keeps its place in the map: a presenter that knows a picture by its address (the
  // terminal's kitty images) finds the same picture there when it is decoded again.
  for (auto& [id, bitmap] : pictures) bitmap = console::Bitmap{};
}

void BitmapCatalogue::DecodeAll() {
  for (int id : kLoadOrder) Has(id);
}

void LoadBitmapCatalogue() { bitmapCatalogue.loaded = true; }
