/*
 * Decodes the host's cells to UTF-8 row by row, without consulting the pictures over them.
 */
#include "platform/console/text_rows.h"

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"

namespace console {

std::string TextRow(const ConsoleHost& host, int y) {
  using Part = Cell::Part;
  std::string row;
  for (int x = 0; x < host.Width(); ++x) {
    const Cell& cell = host.CellAt(x, y);
    if (cell.part == Part::Single) {
      // Write puts only printable ASCII in single cells, so the byte is already UTF-8.
      row += static_cast<char>(cell.byte);
    } else if (cell.part == Part::Lead && x + 1 < host.Width() &&
               host.CellAt(x + 1, y).part == Part::Trail) {
      const char32_t c = cp949::ToUnicode(cell.byte, host.CellAt(x + 1, y).byte);
      cp949::AppendUtf8(row, c ? c : U'?');
      // Skips the trail, which would otherwise add a '?' of its own.
      ++x;
    } else {
      row += '?';
    }
  }
  // In an all-blank row the search gives npos, and npos + 1 wraps to 0, emptying it.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

std::vector<std::string> TextRows(const ConsoleHost& host) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<size_t>(host.Height()));
  for (int y = 0; y < host.Height(); ++y) rows.push_back(TextRow(host, y));
  return rows;
}

}  // namespace console
