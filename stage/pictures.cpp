/*
 * Draws decoded bitmaps through the console host, either at full size or limited to a width and
 * height the caller gives.
 */
#include "stage/pictures.h"

#include "stage/host_access.h"

void Blit(const console::Bitmap& bitmap, int x, int y) {
  Host().DrawPicture(bitmap, x, y, bitmap.width, bitmap.height,
                     console::ConsoleHost::LayerPixels::FromBitmap);
}

void BlitPart(const console::Bitmap& bitmap, int x, int y, int width, int height) {
  Host().DrawPicture(bitmap, x, y, width, height, console::ConsoleHost::LayerPixels::FromBitmap);
}
