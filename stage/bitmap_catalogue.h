#pragma once
#include <cstddef>
#include <future>
#include <map>

#include "platform/console/bitmap.h"

// The 30 pictures the executable carries, by id (105 to 137; 110, 118 and 133 do not exist).
struct BitmapCatalogue {
  std::map<int, console::Bitmap> pictures;
  // Pictures still being decoded; taken into `pictures` when a picture is asked for that is not
  // there yet.
  std::future<std::map<int, console::Bitmap>> decoding;

  bool Has(int id);
  // The picture with that id; an empty bitmap for an id that is not loaded.
  const console::Bitmap& operator[](int id);
  // How many pictures are loaded.
  size_t Count();
  // Waits for the pictures still being decoded and takes them in.
  void TakeDecoded();
};

extern BitmapCatalogue bitmapCatalogue;

// Loads the 30 pictures from the data embedded in the executable, in the catalogue's order: the
// splash's three at once, the others on a thread of their own while the splash runs.
void LoadBitmapCatalogue();
