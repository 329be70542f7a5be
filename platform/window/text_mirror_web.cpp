/*
 * Compares the console's rows, cursor and buttons with a record of what the page last got, and
 * passes on what differs. MirrorText walks the rows first, then the cursor, then the buttons,
 * updating the record as it goes. The EM_JS functions carry each piece into JavaScript and do
 * nothing where the page has not set the matching Module hook.
 */
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/console/text_rows.h"
#include "platform/window/text_mirror.h"

// The console's text rows, cursor and buttons handed to the page's reader (reader.js), which
// shows them in the accessibility tree at the browser's next frame.

// clang-format off
EM_JS(void, PageMirrorRow, (int row, const char* utf8), {
  if (Module['mirrorRow']) Module['mirrorRow'](row, UTF8ToString(utf8));
});
EM_JS(void, PageMirrorCursor, (int columns, int rows, int x, int y, int visible), {
  if (Module['mirrorCursor']) Module['mirrorCursor'](columns, rows, x, y, visible !== 0);
});
// `cells` is a byte address, so dividing by 4 gives its index in HEAP32; label i has its x at 2 *
// i and its y right after. `count` is tested because splitting an empty string would still yield
// one empty label.
EM_JS(void, PageMirrorButtons, (const char* labelsUtf8, const int* cells, int count), {
  if (!Module['mirrorButtons']) return;
  const labels = count ? UTF8ToString(labelsUtf8).split('\n') : [];
  const buttons = labels.map((label, i) => ({ label, x: HEAP32[cells / 4 + 2 * i], y: HEAP32[cells / 4 + 2 * i + 1] }));
  Module['mirrorButtons'](buttons);
});
// clang-format on

namespace window {
namespace {

using console::ConsoleHost;

// What the page was last given.
struct Mirrored {
  std::vector<std::string> rows;
  int columns = -1;
  int cursorX = -1, cursorY = -1;
  bool cursorVisible = false;
  std::vector<ConsoleHost::Button> buttons;
};
Mirrored mirrored;

bool RowDamaged(const console::Damage& damage, int y, int width) {
  for (int x = 0; x < width; ++x)
    if (damage.CellDamaged(x, y, width)) return true;
  return false;
}

}  // namespace

void MirrorText(const ConsoleHost& host, const console::Damage& damage, bool resized) {
  const int width = host.Width();
  const int height = host.Height();
  const bool whole = resized || damage.full || width != mirrored.columns ||
                     static_cast<int>(mirrored.rows.size()) != height;
  if (whole) {
    // The placeholder differs from each real row, so the comparison below sends them all, blank
    // ones included.
    mirrored.rows.assign(static_cast<size_t>(height), std::string(1, '\n'));  // never a row's text
    mirrored.columns = width;
  }
  for (int y = 0; y < height; ++y) {
    if (!whole && !RowDamaged(damage, y, width)) continue;
    std::string text = console::TextRow(host, y);
    // Damage may leave the text as it was, for instance when only a colour changed.
    if (text == mirrored.rows[static_cast<size_t>(y)]) continue;
    PageMirrorRow(y, text.c_str());
    mirrored.rows[static_cast<size_t>(y)] = std::move(text);
  }
  if (whole || host.CursorX() != mirrored.cursorX || host.CursorY() != mirrored.cursorY ||
      host.CursorVisible() != mirrored.cursorVisible) {
    mirrored.cursorX = host.CursorX();
    mirrored.cursorY = host.CursorY();
    mirrored.cursorVisible = host.CursorVisible();
    PageMirrorCursor(width, height, mirrored.cursorX, mirrored.cursorY,
                     mirrored.cursorVisible ? 1 : 0);
  }
  // Compared on each call, whatever the damage says, so a resize alone does not send the buttons
  // again.
  if (host.Buttons() != mirrored.buttons) {
    mirrored.buttons = host.Buttons();
    std::string labels;
    std::vector<int> cells;
    for (const ConsoleHost::Button& b : mirrored.buttons) {
      if (!labels.empty()) labels += '\n';
      labels += b.label;
      cells.push_back(b.x);
      cells.push_back(b.y);
    }
    PageMirrorButtons(labels.c_str(), cells.data(), static_cast<int>(mirrored.buttons.size()));
  }
}

}  // namespace window
