#pragma once
#include <cstddef>
#include <memory>

#include "platform/terminal/picture_painter.h"
#include "platform/terminal/terminal_traits.h"

// On Linux the terminal's block painter (chafa, and GLib under it) lives in a module of its own
// (tarvelin-blocks.so), loaded only when a terminal without graphics shows pictures: a start in
// the window, in a terminal with graphics, headless, or for --list, --export and --import never
// loads those libraries. The program reaches it through terminal::CreateBlockPainter
// (blocks_from_module.cpp).
namespace blocks_module {

struct Entries {
  size_t size;  // sizeof(Entries) where the module was built: a module of another build is refused
  std::unique_ptr<terminal::PicturePainter> (*createBlockPainter)(
      const terminal::TerminalTraits& traits);
};

// The one symbol the module exports: a function of no arguments that returns its Entries.
inline constexpr const char* kEntriesSymbol = "tarvelin_blocks_module_entries";

}  // namespace blocks_module
