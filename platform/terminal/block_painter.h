#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/terminal/picture_painter.h"

// The terminal's pictures as block symbols drawn by chafa, for a terminal without graphics.
typedef struct ChafaSymbolMap ChafaSymbolMap;
typedef struct ChafaCanvasConfig ChafaCanvasConfig;
typedef struct ChafaCanvas ChafaCanvas;

namespace terminal {

// Pictures as coloured block symbols (chafa), one symbol a cell: for terminals without graphics.
// Only symbols one column wide in this terminal are used: half blocks are of ambiguous width, so
// a terminal that draws those wide gets the quadrants (narrow everywhere) and blanks; sextants
// where the terminal draws them itself. One canvas a size of area is kept and drawn again, and
// chafa works in this thread alone (a worker thread per core cost more than it saved here).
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
  ChafaCanvas* CanvasFor(int columns, int rows);

  TerminalTraits traits_;
  ChafaSymbolMap* symbols_;
  ChafaCanvasConfig* config_;
  std::map<std::pair<int, int>, ChafaCanvas*> canvases_;  // by size in cells
  std::unordered_map<uint32_t, int> nearest_;             // palette entries found so far, by colour
};

// The block painter; null where chafa cannot be had. The program on Linux takes it from a module
// of its own (platform/blocks_module), loaded at the first call, so that no other start loads
// chafa and GLib.
std::unique_ptr<PicturePainter> CreateBlockPainter(const TerminalTraits& traits);
// Whether CreateBlockPainter gives a painter.
bool BlockPainterAvailable();

}  // namespace terminal
