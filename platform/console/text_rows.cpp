#include "platform/console/text_rows.h"

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"

namespace console {

std::vector<std::string> TextRows(const ConsoleHost& host) {
  using Part = Cell::Part;
  std::vector<std::string> rows;
  rows.reserve(static_cast<size_t>(host.Height()));
  for (int y = 0; y < host.Height(); ++y) {
    std::string row;
    for (int x = 0; x < host.Width(); ++x) {
      const Cell& cell = host.CellAt(x, y);
      if (cell.part == Part::Single) {
        row += static_cast<char>(cell.byte);
      } else if (cell.part == Part::Lead && x + 1 < host.Width() &&
                 host.CellAt(x + 1, y).part == Part::Trail) {
        cp949::AppendUtf8(row, cp949::ToUnicode(cell.byte, host.CellAt(x + 1, y).byte));
        ++x;
      } else {
        row += '?';
      }
    }
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace console
