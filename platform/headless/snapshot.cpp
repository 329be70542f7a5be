/*
 * Turns the console's cells into a UTF-8 text dump and a PNG picture under one base name, the text
 * being written first, so a failed text write means no picture is rendered.
 */
#include "platform/headless/snapshot.h"

#include <fstream>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"
#include "platform/raster/png_file.h"
#include "platform/raster/render.h"

namespace headless {

std::string SnapshotText(const console::ConsoleHost& host) {
  using Part = console::Cell::Part;
  std::string text;
  for (int y = 0; y < host.Height(); ++y) {
    std::string row;
    for (int x = 0; x < host.Width(); ++x) {
      const console::Cell& cell = host.CellAt(x, y);
      if (cell.part == Part::Single) {
        row += static_cast<char>(cell.byte);
      } else if (cell.part == Part::Lead && x + 1 < host.Width() &&
                 host.CellAt(x + 1, y).part == Part::Trail) {
        cp949::AppendUtf8(row, cp949::ToUnicode(cell.byte, host.CellAt(x + 1, y).byte));
        // The trail cell was used up with its lead; visiting it again would add a stray '?'.
        ++x;
      } else {
        row += '?';
      }
    }
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    text += row;
    text += '\n';
  }
  return text;
}

bool WriteSnapshot(const console::ConsoleHost& host, const std::string& name) {
  std::ofstream out(name + ".txt", std::ios::binary);
  out << SnapshotText(host);
  // Closing flushes the buffer, so a late write error shows in good().
  out.close();
  return out.good() && raster::WritePng(raster::RenderFrame(host), name + ".png");
}

}  // namespace headless
