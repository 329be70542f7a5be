#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_traits.h"

// The contract of the terminal's picture painters (kitty, sixel, block symbols).
namespace terminal {

// Shows the console's picture layer in the terminal, after the writer has drawn the text.
class PicturePainter {
 public:
  virtual ~PicturePainter() = default;
  // The terminal's screen has just been cleared: nothing of ours shows any more.
  virtual void Reset(std::string& out) = 0;
  // Brings the pictures up to date. `cells` are the cells under pictures whose pixels the
  // terminal does not show yet (the writer's answer); painters that place whole pictures work
  // from the host's list of copies instead.
  virtual void Paint(const console::ConsoleHost& host, const std::vector<GridPos>& cells,
                     ScreenWriter& writer, std::string& out) = 0;
  // Bytes that take every picture of ours away for good, for the way out.
  virtual std::string Farewell() const { return {}; }
};

// The painter for `traits.pictures`; none for PictureMode::None.
std::unique_ptr<PicturePainter> MakePicturePainter(const TerminalTraits& traits);

// A rectangle of cells.
struct CellRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const CellRect&) const = default;
};
// Groups cells (in row order, as the writer returns them) into rectangles: runs along a row,
// then runs of the same span on the rows below joined.
std::vector<CellRect> GroupCells(const std::vector<GridPos>& cells);

}  // namespace terminal
