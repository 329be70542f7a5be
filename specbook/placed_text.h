#pragma once
#include "stage/console_stage.h"

// A text the spec screens print at a fixed cell.
struct PlacedText {
  int x, y;
  const char* text;  // UTF-8
};

inline void Print(const PlacedText& placed) {
  MoveToCell(placed.x, placed.y);
  PrintText("%s", ToCp949(placed.text));
}
