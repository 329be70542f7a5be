/*
 * Runs a command inside a private tmux server and lets a test read the screen and send input.
 * Nearly all methods build a tmux command line and pass it through Tmux to a shell, whose standard
 * output is the result. The socket name ties these separate calls to one server. Run has to come
 * first, since it creates the session the others act on; the destructor ends the server.
 */
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/console/cp949.h"
#include "platform/terminal/cell_glyph.h"
#include "tests/support/tmux_terminal.h"

namespace testing_support {

namespace {

// A single quote can't be escaped inside single quotes, so each one closes the string, adds \' and
// reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The exit status is dropped, so a command that failed and one that printed nothing both give an
// empty string.
std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

}  // namespace

bool TmuxTerminal::Available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxTerminal::TmuxTerminal(int columns, int rows) : columns_(columns), rows_(rows) {
  static std::atomic<int> counter{0};
  // The process id keeps parallel test processes apart, the counter several terminals within one
  // process.
  socket_ = "tarvelin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

TmuxTerminal::~TmuxTerminal() { Tmux("kill-server"); }

std::string TmuxTerminal::Tmux(const std::string& arguments) const {
  // The arguments reach the shell as they are, so callers must quote whatever may hold spaces or
  // shell characters.
  return Capture("LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -f /dev/null -L " + socket_ + " " +
                 arguments + " 2>/dev/null");
}

void TmuxTerminal::Run(const std::string& command) {
  Tmux("new-session -d -x " + std::to_string(columns_) + " -y " + std::to_string(rows_) + " " +
       Quote("export LANG=C.UTF-8 LC_ALL=C.UTF-8; " + command));
  // The window keeps its size whatever clients attach.
  Tmux("set-option -g window-size manual");
}

std::vector<std::string> TmuxTerminal::Rows() const {
  std::vector<std::string> rows;
  std::istringstream in(Tmux("capture-pane -p"));
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

std::vector<std::string> TmuxTerminal::RowsWithColours() const {
  std::vector<std::string> rows;
  std::istringstream in(Tmux("capture-pane -p -e"));
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

std::vector<std::vector<std::string>> TmuxTerminal::Screen() const {
  std::vector<std::vector<std::string>> screen;
  for (const std::string& line : Rows()) {
    std::vector<std::string> cells;
    for (size_t pos = 0; pos < line.size();) {
      const size_t start = pos;
      const char32_t c = cp949::DecodeUtf8(line, pos);
      cells.push_back(line.substr(start, pos - start));
      // The empty entry keeps the index equal to the column: a wide character at column 0 puts the
      // next one at index 2.
      if (terminal::IsWide(c)) cells.push_back("");
    }
    // Short rows are filled with spaces, so a test can index any column up to the width.
    cells.resize(static_cast<size_t>(columns_), " ");
    screen.push_back(std::move(cells));
  }
  screen.resize(static_cast<size_t>(rows_),
                std::vector<std::string>(static_cast<size_t>(columns_), " "));
  return screen;
}

std::string TmuxTerminal::Format(const std::string& format) const {
  std::string out = Tmux("display-message -p " + Quote(format));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TmuxTerminal::SendBytes(const std::string& bytes) const {
  std::string hex;
  char digits[4];
  for (unsigned char b : bytes) {
    // ESC [ A becomes " 1b 5b 41"; the buffer holds the space, two digits and the terminating
    // null.
    std::snprintf(digits, sizeof digits, " %02x", b);
    hex += digits;
  }
  Tmux("send-keys -H" + hex);
}

void TmuxTerminal::Resize(int columns, int rows) {
  // Screen pads to these, so they must follow the window's size.
  columns_ = columns;
  rows_ = rows;
  Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxTerminal::SendKey(const std::string& key) const { Tmux("send-keys " + key); }
void TmuxTerminal::SendText(const std::string& text) const { Tmux("send-keys -l " + Quote(text)); }

bool TmuxTerminal::WaitFor(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Tested before the deadline, so the condition runs at least once even with a limit of zero.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string SgrMouse(int code, int x, int y, bool press) {
  // Reports count cells from 1: a left press at (0, 0) ends in 0;1;1M, its release in m.
  return "\x1B[<" + std::to_string(code) + ";" + std::to_string(x + 1) + ";" +
         std::to_string(y + 1) + (press ? "M" : "m");
}

}  // namespace testing_support
