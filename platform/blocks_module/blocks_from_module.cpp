// The block painter, from the block module, loaded at the first call. Without the module a
// terminal without graphics shows the text alone, and standard error says why (the terminal
// session keeps it until the terminal is put back).
#include <cstdio>
#include <string>

#include "platform/blocks_module/blocks_module.h"
#include "platform/messages/messages.h"
#include "platform/program_module/program_module.h"
#include "platform/terminal/block_painter.h"

namespace terminal {

namespace {

const blocks_module::Entries* Module() {
  static const blocks_module::Entries* const module = [] {
    std::string reason;
    const auto* entries = static_cast<const blocks_module::Entries*>(program_module::Load(
        TARVELIN_BLOCKS_MODULE_FROM_BIN, blocks_module::kEntriesSymbol, &reason));
    if (entries != nullptr && entries->size != sizeof(blocks_module::Entries)) {
      reason = std::string(TARVELIN_BLOCKS_MODULE_FROM_BIN) +
               ": the block module of another build of the program";
      entries = nullptr;
    }
    if (entries == nullptr) {
      const std::string message =
          messages::Fill(_("no pictures in this terminal: {reason}"), {{"reason", reason}});
      std::fprintf(stderr, "tarvelin: %s\n", message.c_str());
    }
    return entries;
  }();
  return module;
}

}  // namespace

std::unique_ptr<PicturePainter> CreateBlockPainter(const TerminalTraits& traits) {
  const blocks_module::Entries* module = Module();
  return module != nullptr ? module->createBlockPainter(traits) : nullptr;
}

bool BlockPainterAvailable() { return Module() != nullptr; }

}  // namespace terminal
