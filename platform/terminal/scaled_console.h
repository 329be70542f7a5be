#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/bitmap.h"
#include "platform/console/console_host.h"
#include "platform/terminal/picture_painter.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_traits.h"

// The console as one scaled picture, for a terminal with graphics that is smaller than the console.
namespace terminal {

// The whole console drawn as one picture, text and pictures together as the window draws itself,
// scaled (area-averaged, so smoothed) to fit a terminal that has fewer cells than the console but
// shows pictures (kitty, sixel). The picture starts at the terminal's top-left and goes as tiles
// of whole cells; only tiles whose pixels changed are sent again, so a clock tick stays a small
// update. Mouse cells map back to the console's, and the console's cursor to the cell over it.
class ScaledConsole {
 public:
  explicit ScaledConsole(const TerminalTraits& traits) : traits_(traits) {}

  // The terminal was cleared: nothing of ours shows.
  void Reset();
  // Brings the terminal's picture up to date with the host; `damage` as the host gave it.
  void Paint(const console::ConsoleHost& host, const console::Damage& damage, int termColumns,
             int termRows, ScreenWriter& writer, std::string& out);
  // Takes away (kitty) or marks for painting again (sixel) the tiles under these cells, for a box
  // drawn over them in text.
  void Uncover(const CellRect& cells, std::string& out);

  // The console cell under a terminal cell (beyond the console where the picture does not reach).
  GridPos ToConsole(int x, int y) const;
  // The terminal cell over a console cell.
  GridPos ToTerminal(int x, int y) const;

  // Bytes that take every tile away, for the way out.
  static std::string Farewell();

 private:
  struct Tile {
    uint64_t hash = 0;  // of the pixels shown; 0: nothing shown
    int imageId = 0;    // kitty
  };
  void Layout(const console::ConsoleHost& host, int termColumns, int termRows);
  void SendTile(int index, std::string& out, ScreenWriter& writer);

  TerminalTraits traits_;
  console::Bitmap frame_;  // the console as the window draws it at 8 x 16 pixel cells
  int consoleColumns_ = 0, consoleRows_ = 0, termColumns_ = 0, termRows_ = 0;
  int width_ = 0, height_ = 0;          // the scaled picture, in terminal pixels
  int tileColumns_ = 0, tileRows_ = 0;  // tiles across and down
  std::vector<Tile> tiles_;
  std::vector<uint8_t> dirty_;
  int nextImageId_ = 0;
};

}  // namespace terminal
