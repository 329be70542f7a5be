/*
 * Runs a program on a pseudo-terminal and plays the terminal's side. Start forks the child; after
 * that Pump does the work: it reads one chunk of output, feeds it to model_, and Answer writes
 * back replies to the queries the model collected. WaitFor repeats Pump until a condition holds,
 * and WaitForExit waits through it too, so the child is not left blocked on a full terminal
 * buffer. Replies depend on profile_, whose cell size Resize keeps in step with the model and the
 * kernel's window size.
 */
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/support/pty_terminal.h"

namespace testing_support {

TerminalProfile TerminalProfile::XtermSixel() {
  TerminalProfile p;
  p.name = "xterm";
  p.deviceAttributes = "\x1B[?63;1;2;4;6;9;15;16;22;28;29c";
  p.cellWidth = 6;
  p.cellHeight = 13;
  p.graphicsAttributes = true;
  p.colourRegisters = 1024;
  return p;
}

TerminalProfile TerminalProfile::Kitty() {
  TerminalProfile p;
  p.name = "kitty";
  p.deviceAttributes = "\x1B[?62;c";
  p.kittyGraphics = true;
  p.cellWidth = 10;
  p.cellHeight = 21;
  return p;
}

// With reportsCellSize off, the 14t and 16t queries get no reply and end up in unknownQueries_.
TerminalProfile TerminalProfile::Plain() {
  TerminalProfile p;
  p.name = "plain";
  p.deviceAttributes = "\x1B[?62;22c";
  p.reportsCellSize = false;
  return p;
}

// The model is built from profile_, not from the moved-from parameter, so the class has to declare
// profile_ before model_.
PtyTerminal::PtyTerminal(int columns, int rows, TerminalProfile profile)
    : profile_(std::move(profile)),
      columns_(columns),
      rows_(rows),
      model_(columns, rows, terminal::AmbiguousWidth::Narrow, profile_.cellWidth,
             profile_.cellHeight) {
  model_.SetSixelLimit(profile_.sixelMaxWidth, profile_.sixelMaxHeight);
}

PtyTerminal::~PtyTerminal() {
  // status_ stays negative until WaitForExit has reaped the child; after that the pid may belong
  // to another process. A failed forkpty leaves -1, and kill(-1) would signal every process this
  // user may signal.
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void PtyTerminal::Start(const std::filesystem::path& folder,
                        const std::vector<std::string>& environment) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns_);
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_xpixel = static_cast<unsigned short>(columns_ * profile_.cellWidth);
  size.ws_ypixel = static_cast<unsigned short>(rows_ * profile_.cellHeight);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  // The child leaves by _exit, so exit handlers and stdio buffers inherited from the parent are
  // not run or flushed twice.
  if (pid_ == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("COLORTERM");
    ::unsetenv("TMUX");
    ::unsetenv("TARVELIN_GRAPHICS");
    // putenv keeps the pointer it is given, hence the copy. Coming last, these override the
    // settings above.
    for (const std::string& variable : environment) ::putenv(::strdup(variable.c_str()));
    ::execl(TARVELIN_EXE, "tarvelin", "--terminal", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Holding the slave side keeps unread input within reach of LeftUnread after the child ends;
  // O_NOCTTY stops it from becoming the harness's own controlling terminal.
  if (pid_ > 0) slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

void PtyTerminal::Resize(int columns, int rows, int cellWidth, int cellHeight) {
  columns_ = columns;
  rows_ = rows;
  profile_.cellWidth = cellWidth;
  profile_.cellHeight = cellHeight;
  model_.Resize(columns, rows, cellWidth, cellHeight);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_xpixel = static_cast<unsigned short>(columns * cellWidth);
  size.ws_ypixel = static_cast<unsigned short>(rows * cellHeight);
  ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
}

void PtyTerminal::StopTakingOutput() const {
  if (slave_ >= 0) ::tcflow(slave_, TCOOFF);
}

std::string PtyTerminal::LeftUnread() {
  if (slave_ < 0) return "<no hold on the terminal>";
  // Whatever is queued, whole lines or not.
  termios t{};
  ::tcgetattr(slave_, &t);
  // In line mode a read would hand over finished lines only. TCSANOW matters as well: TCSAFLUSH
  // would discard the very input being looked for.
  cfmakeraw(&t);
  ::tcsetattr(slave_, TCSANOW, &t);
  std::string left;
  for (;;) {
    pollfd fd{slave_, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(slave_, buffer, sizeof buffer);
    if (n <= 0) break;
    left.append(buffer, static_cast<size_t>(n));
  }
  return left;
}

// Restarts the count, so time before the call earns nothing; a pace of zero or less lifts the
// limit in Pump.
void PtyTerminal::SetPace(int bytesPerSecond) {
  pace_ = bytesPerSecond;
  paceStart_ = std::chrono::steady_clock::now();
  pacedBytes_ = 0;
}

void PtyTerminal::Pump(int waitMs) {
  size_t most = 65536;
  if (pace_ > 0) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - paceStart_).count();
    const long long earned = static_cast<long long>(seconds * pace_);
    // A link does not save up the time it stood idle: at most a tenth of a second's worth goes at
    // once, so that N bytes never take less than N / pace seconds, less that tenth, however late
    // the program or this harness comes to them.
    const long long burst = std::max(256, pace_ / 10);
    // At 10000 bytes a second, half a second earns 5000 and the burst is 1000. With 2000 counted
    // so far, 3000 are saved up, so the count jumps to 4000 and 1000 may go now.
    if (earned - pacedBytes_ > burst) pacedBytes_ = earned - burst;
    const long long allowed = earned - pacedBytes_;
    // Waits rather than reading in crumbs. The burst is at least 256 for this reason: a smaller
    // cap would hold `allowed` below this threshold for good at a slow pace.
    if (allowed < 256) {
      ::poll(nullptr, 0, waitMs);
      return;
    }
    most = static_cast<size_t>(std::min<long long>(allowed, 65536));
  }
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, waitMs) <= 0) return;
  char buffer[65536];
  const ssize_t n = ::read(master_, buffer, most);
  if (n > 0) pacedBytes_ += n;
  if (n <= 0) return;
  written_.append(buffer, static_cast<size_t>(n));
  model_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  if (model_.MouseReporting()) reportsWereOn_ = true;
  // Plays a mouse report that was already under way when the program switched reporting off; it is
  // sent once, ahead of any replies.
  if (reportsWereOn_ && !model_.MouseReporting() && !lateReport_.empty()) {
    Send(lateReport_);
    lateReport_.clear();
  }
  Answer();
}

// answered_ counts the queries already dealt with, so each one is handled once across calls.
void PtyTerminal::Answer() {
  const std::vector<std::string>& queries = model_.Queries();
  for (; answered_ < queries.size(); ++answered_) {
    const std::string& q = queries[answered_];
    std::string reply;
    if (q == "\x1B[6n") {
      reply = "\x1B[" + std::to_string(model_.CursorY() + 1) + ";" +
              std::to_string(model_.CursorX() + 1) + "R";
    } else if (q == "\x1B[c" || q == "\x1B[0c") {
      reply = profile_.deviceAttributes;
    } else if (q == "\x1B[16t" && profile_.reportsCellSize) {
      // Height comes before width: cells of 6 by 13 give "6;13;6t".
      reply = "\x1B[6;" + std::to_string(profile_.cellHeight) + ";" +
              std::to_string(profile_.cellWidth) + "t";
    } else if (q == "\x1B[14t" && profile_.reportsCellSize) {
      reply = "\x1B[4;" + std::to_string(rows_ * profile_.cellHeight) + ";" +
              std::to_string(columns_ * profile_.cellWidth) + "t";
    } else if (q.starts_with("\x1B[?1;1") && q.ends_with("S") && profile_.graphicsAttributes) {
      reply = "\x1B[?1;0;" + std::to_string(profile_.colourRegisters) + "S";
    } else if (q.starts_with("\x1B[?2;1") && q.ends_with("S") && profile_.graphicsAttributes) {
      reply = "\x1B[?2;0;" + std::to_string(profile_.sixelMaxWidth) + ";" +
              std::to_string(profile_.sixelMaxHeight) + "S";
    } else if (q.starts_with("\x1B_G") && profile_.kittyGraphics) {
      const size_t id = q.find("i=");
      reply = "\x1B_Gi=" +
              (id == std::string::npos ? std::string("0")
                                       : q.substr(id + 2, q.find_first_of(",;", id) - id - 2)) +
              ";OK\x1B\\";
    } else {
      // Also reached by known queries the profile does not support; the reply stays empty and Send
      // writes nothing.
      unknownQueries_.push_back(q);
    }
    Send(reply);
  }
}

bool PtyTerminal::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    // Tested after the condition, so a condition that already holds succeeds even with a limit of
    // zero.
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump(20);
  }
}

// Collects cells until there are as many bytes as in `text`. The second cell of a wide character
// is empty and adds nothing; the search stops at the row's end.
bool PtyTerminal::ShowsAt(int x, int y, const std::string& text) const {
  std::string shown;
  for (int i = x; i < columns_ && shown.size() < text.size(); ++i) shown += model_.At(i, y);
  return shown.starts_with(text);
}

bool PtyTerminal::ShowsAnywhere(const std::string& text) const {
  for (int y = 0; y < rows_; ++y)
    if (model_.Row(y).find(text) != std::string::npos) return true;
  return false;
}

void PtyTerminal::Send(const std::string& bytes) const {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

int PtyTerminal::WaitForExit(std::chrono::milliseconds limit) {
  if (status_ >= 0) return status_;
  int status = 0;
  // The condition is checked before each Pump, so the program's last output may still be queued
  // when this succeeds. On a timeout status_ stays negative and the call can be repeated.
  const bool ended = WaitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
  if (!ended) return -1;
  // A signal is reported the way shells do it: SIGKILL, 9, gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

}  // namespace testing_support
