#pragma once
#include "platform/terminal/cell_glyph.h"
#include "platform/terminal/screen_writer.h"

namespace terminal {

// What we learnt about the user's terminal at start.
struct TerminalTraits {
  AmbiguousWidth ambiguous = AmbiguousWidth::Narrow;
  PictureMode pictures = PictureMode::Blocks;
  int cellWidth = 8;        // pixels of one cell
  int cellHeight = 16;
  int colourRegisters = 256;  // sixel palette size
  bool trueColour = false;    // takes 24-bit SGR colours
};

}  // namespace terminal
