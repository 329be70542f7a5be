#pragma once
#include <cstdint>
#include <string_view>

#include "platform/console/bitmap.h"

// The text an input method is still composing, drawn as the window shows it at the cursor.
namespace window {

// The text an input method is still composing (UTF-8), drawn as the console would show it
// once typed: console cells (8 x 16, a two-byte character two cells) in the colour of `attr`
// on black, underlined to mark it as not yet typed. A character that code page 949 cannot
// hold shows as '?'. The image is as wide as the text's columns.
console::Bitmap RenderComposition(std::string_view utf8, uint8_t attr);

}  // namespace window
