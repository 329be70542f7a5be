#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/console/text_rows.h"
#include "platform/window/text_mirror.h"

// The page (text_mirror.js) is told each row that changed, and where the cursor is while it shows
// (the row where an answer is typed): at most a few calls for one frame.
// clang-format off
EM_JS(void, MirrorRow, (int row, const char* utf8), {
  if (Module['mirrorRow']) Module['mirrorRow'](row, UTF8ToString(utf8));
});
EM_JS(void, MirrorRowsEnd, (int rows, int cursorRow), {
  if (Module['mirrorRowsEnd']) Module['mirrorRowsEnd'](rows, cursorRow);
});
// clang-format on

namespace window {

void MirrorConsoleText(const console::ConsoleHost& host) {
  static std::vector<std::string> told;
  static int toldCursorRow = -2;
  const std::vector<std::string> rows = console::TextRows(host);
  const int cursorRow = host.CursorVisible() ? host.CursorY() : -1;
  bool changed = rows.size() != told.size() || cursorRow != toldCursorRow;
  for (size_t y = 0; y < rows.size(); ++y) {
    if (y < told.size() && told[y] == rows[y]) continue;
    MirrorRow(static_cast<int>(y), rows[y].c_str());
    changed = true;
  }
  if (!changed) return;
  MirrorRowsEnd(static_cast<int>(rows.size()), cursorRow);
  told = rows;
  toldCursorRow = cursorRow;
}

}  // namespace window
