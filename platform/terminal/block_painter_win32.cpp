// Windows has no chafa: terminals without graphics get our own block symbols.
#include "platform/terminal/block_painter.h"
#include "platform/terminal/symbol_painter.h"

namespace terminal {

std::unique_ptr<PicturePainter> CreateBlockPainter(const TerminalTraits& traits) {
  return CreateSymbolPainter(traits);
}

bool BlockPainterAvailable() { return true; }

}  // namespace terminal
