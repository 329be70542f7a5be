#pragma once
#include <memory>

#include "platform/terminal/picture_painter.h"
#include "platform/terminal/terminal_traits.h"

// The terminal's pictures as block symbols of our own painter, where there is no chafa (Windows).
namespace terminal {

// Pictures as coloured block symbols chosen by our own painter (cell_symbols.h), one symbol a
// cell, in true colour: for the Windows console, which has no chafa. Where the terminal draws
// the ambiguous-width symbols two columns wide, cells go as blanks in their mean colour.
std::unique_ptr<PicturePainter> CreateSymbolPainter(const TerminalTraits& traits);

}  // namespace terminal
