#pragma once
#include <cstddef>
#include <map>
#include <set>

#include "platform/console/bitmap.h"

// The 30 pictures the executable carries, by id (105 to 137; 110, 118 and 133 do not exist). Each
// is decoded from the executable's data when it is asked for, and kept until the console no
// longer shows any picture (ForgetDecoded): a run holds in memory only the pictures of the screen
// shown.
struct BitmapCatalogue {
  std::map<int, console::Bitmap> pictures;  // decoded so far
  std::set<int> unreadable;                 // ids asked for that hold no picture
  bool loaded = false;                      // the executable's pictures can be had

  bool Has(int id);
  // The picture with that id; an empty bitmap for an id that is not loaded.
  const console::Bitmap& operator[](int id);
  // How many pictures are loaded (all of them decoded to tell).
  size_t Count();
  // Decodes every picture not decoded yet.
  void DecodeAll();
  // Gives back every decoded picture (each decoded again when next asked for); only while no
  // console shows one of them.
  void ForgetDecoded();
};

extern BitmapCatalogue bitmapCatalogue;

// Makes the 30 pictures embedded in the executable available to the catalogue.
void LoadBitmapCatalogue();
