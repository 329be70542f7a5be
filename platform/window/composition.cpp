/*
 * Draws text still being composed and paints its underline over the bottom pixel row, so glyph
 * pixels there are overwritten. An image of zero width gets no underline.
 */
#include "platform/window/composition.h"

#include "platform/raster/palette.h"
#include "platform/window/text_image.h"

namespace window {

console::Bitmap RenderComposition(std::string_view utf8, uint8_t attr) {
  const raster::Rgb colour = raster::Foreground(attr);
  console::Bitmap image = RenderText(utf8, colour);
  for (int x = 0; x < image.width; ++x) {
    uint8_t* p = image.Pixel(x, image.height - 1);
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
  }
  return image;
}

}  // namespace window
