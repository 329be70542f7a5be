#include "stage/bitmap_catalogue.h"

#include <span>

#include "assets/embedded_pictures.h"
#include "platform/console/bmp.h"

BitmapCatalogue bitmapCatalogue;

namespace {

// The order in which start-up loads the pictures; the splash's logo and bars come first.
constexpr int kLoadOrder[] = {106, 107, 108, 105, 109, 111, 112, 113, 115, 116, 117, 114, 122, 119, 120,
                              121, 123, 126, 124, 125, 128, 127, 129, 130, 131, 132, 134, 135, 136, 137};
constexpr size_t kSplashPictures = 3;

const console::Bitmap kNoPicture;

std::map<int, console::Bitmap> Decode(std::span<const int> ids) {
  std::map<int, console::Bitmap> decoded;
  for (int id : ids) {
    // As with a missing resource, a picture that cannot be read is simply not there.
    if (auto bitmap = console::DecodeBmp(EmbeddedPicture(id))) decoded[id] = std::move(*bitmap);
  }
  return decoded;
}

}  // namespace

void BitmapCatalogue::TakeDecoded() {
  if (!decoding.valid()) return;
  for (auto& [id, bitmap] : decoding.get()) pictures[id] = std::move(bitmap);
}

bool BitmapCatalogue::Has(int id) {
  if (pictures.count(id) == 0) TakeDecoded();
  return pictures.count(id) != 0;
}

const console::Bitmap& BitmapCatalogue::operator[](int id) {
  if (!Has(id)) return kNoPicture;
  return pictures.find(id)->second;
}

size_t BitmapCatalogue::Count() {
  TakeDecoded();
  return pictures.size();
}

void LoadBitmapCatalogue() {
  const std::span<const int> order(kLoadOrder);
  bitmapCatalogue.TakeDecoded();  // a load before (tests) has ended
  for (auto& [id, bitmap] : Decode(order.first(kSplashPictures))) bitmapCatalogue.pictures[id] = std::move(bitmap);
  bitmapCatalogue.decoding = std::async(std::launch::async, Decode, order.subspan(kSplashPictures));
}
