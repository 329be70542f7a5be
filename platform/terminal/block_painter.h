#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/terminal/picture_painter.h"

typedef struct ChafaSymbolMap ChafaSymbolMap;

namespace terminal {

// Pictures as coloured block symbols (chafa), one symbol a cell: for terminals without graphics.
// Only symbols one column wide in this terminal are used: in a terminal that draws ambiguous
// characters wide, that leaves the blank, so each cell becomes one colour.
class BlockPainter : public PicturePainter {
 public:
  explicit BlockPainter(const TerminalTraits& traits);
  ~BlockPainter() override;
  BlockPainter(const BlockPainter&) = delete;
  BlockPainter& operator=(const BlockPainter&) = delete;

  void Reset(std::string&) override {}
  void Paint(const console::ConsoleHost& host, const std::vector<GridPos>& cells,
             ScreenWriter& writer, std::string& out) override;

 private:
  TerminalTraits traits_;
  ChafaSymbolMap* symbols_;
  std::unordered_map<uint32_t, int> nearest_;  // palette entries found so far, by colour
};

// The block painter; null where chafa cannot be had. The program on Linux takes it from a module
// of its own (platform/blocks_module), loaded at the first call, so that no other start loads
// chafa and GLib.
std::unique_ptr<PicturePainter> CreateBlockPainter(const TerminalTraits& traits);
// Whether CreateBlockPainter gives a painter.
bool BlockPainterAvailable();

}  // namespace terminal
