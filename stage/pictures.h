#pragma once
#include "platform/console/bitmap.h"

// Pictures copied onto the console's picture layer, over the cells, as the screens place them.

// Copies the whole bitmap, at its natural size, with its top-left corner at pixel (x, y).
void Blit(const console::Bitmap& bitmap, int x, int y);
// Copies the top-left width x height pixels of the bitmap to pixel (x, y).
void BlitPart(const console::Bitmap& bitmap, int x, int y, int width, int height);
