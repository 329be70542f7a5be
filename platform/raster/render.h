#pragma once
#include "platform/console/bitmap.h"
#include "platform/console/console_host.h"

// The console host drawn as the console window shows it: 8 x 16 pixel cells with Unifont
// glyphs in the legacy palette on black, pictures over the cells, no cursor.
namespace raster {

// Redraws the cells [x0, x1) x [y0, y1) (clipped to the console) into `image`, pictures
// included. An image that is not the host's pixel size is first made so, all black.
// Every cell is drawn from its own contents and its neighbour's, so redrawing any set of
// cells gives the same pixels as drawing the whole frame.
void RenderCells(const console::ConsoleHost& host, console::Bitmap& image, int x0, int y0, int x1,
                 int y1);

// The whole window.
console::Bitmap RenderFrame(const console::ConsoleHost& host);

}  // namespace raster
