#pragma once
#include <map>

#include "platform/console/bitmap.h"

// The 30 pictures the executable carries, by id (105 to 137; 110, 118 and 133 do not exist).
struct BitmapCatalogue {
  std::map<int, console::Bitmap> pictures;

  bool Has(int id) const { return pictures.count(id) != 0; }
  // The picture with that id; an empty bitmap for an id that is not loaded.
  const console::Bitmap& operator[](int id) const;
};

extern BitmapCatalogue bitmapCatalogue;

// Loads the 30 pictures from the data embedded in the executable, in the catalogue's order.
void LoadBitmapCatalogue();
