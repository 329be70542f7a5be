#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/messages/messages.h"
#include "platform/signals/signals.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_session.h"

namespace terminal {

namespace {

// A terminal that stops reading (a frozen link) must not keep a program that is asked to end
// from ending: putting it back gets this long in all.
constexpr long kRestoreBudgetMs = 1000;
// How long we wait at most for what the terminal still sends; a terminal that never answers the
// device attributes is waited for only until it has been quiet for a moment.
constexpr long kDrainDefaultMs = 500;
constexpr long kQuietMs = 40;

// Everything the signal handlers touch: plain storage filled before they are installed.
struct State {
  termios saved{};
  bool active = false;
  char restore[512] = {};
  size_t restoreLength = 0;
  int wakePipe[2] = {-1, -1};
  int standardError = -1;  // the terminal as standard error, while lines to it are held
  int heldLines = -1;      // where standard error writes meanwhile
  bool answersAttributes = true;
  long drainMs = kDrainDefaultMs;
  volatile sig_atomic_t unansweredAttributes = 0;  // asked by the program, not yet answered
};
State state;
std::atomic<bool> restored{true};
std::atomic<bool> suspended{false};  // put back for a stop, to be taken again on continuing

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
        continue;
      }
      return;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: clock_gettime(2).
long NowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Writes to a descriptor made non-blocking for the purpose, until `deadlineMs`; whether all went.
// Async-signal-safe: poll(2) and write(2).
bool WriteBefore(int fd, const char* bytes, size_t length, long deadlineMs) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
    const long left = deadlineMs - NowMs();
    if (left <= 0) return false;
    pollfd out{fd, POLLOUT, 0};
    ::poll(&out, 1, static_cast<int>(left));
  }
  return true;
}

// Reads and drops what the terminal sends until the answer to the device attributes has come (or
// it has been quiet for a moment, where it never answers them), or `deadlineMs` passes.
// Async-signal-safe: poll(2) and read(2).
void DrainBefore(long deadlineMs, bool awaitAnswer) {
  int step = 0;  // how much of an answer "ESC [ ? digits ; ... c" has been seen
  // The answers to questions the program asked earlier come first.
  int awaiting = 1 + std::max(0, static_cast<int>(state.unansweredAttributes));
  for (;;) {
    const long left = deadlineMs - NowMs();
    if (left <= 0) return;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready =
        ::poll(&in, 1, static_cast<int>(awaitAnswer ? left : std::min(left, kQuietMs)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(in.revents & POLLIN)) return;
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c == '\x1B')
        step = 1;
      else if (step == 1)
        step = c == '[' ? 2 : 0;
      else if (step == 2)
        step = c == '?' ? 3 : 0;
      else if (step == 3 && c == 'c' && awaitAnswer && --awaiting == 0)
        return;
      else if (step == 3 && c == 'c')
        step = 0;
      else if (step == 3 && !((c >= '0' && c <= '9') || c == ';'))
        step = 0;
    }
  }
}

termios RawMode(termios t) {
  t.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

void WriteAll(const char* bytes, size_t length) { WriteAll(STDOUT_FILENO, bytes, length); }

// A line written to standard error while we hold the terminal would land on our screen, where no
// frame knows of it, and stay there until the cells under it change. When standard error is the
// terminal we draw on, its lines are held in a file of their own and written out once the
// terminal is put back (at the end, or for a stop).
bool SameTerminal(int a, int b) {
  struct stat sa {
  }, sb{};
  return ::isatty(a) && ::isatty(b) && ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 &&
         sa.st_rdev == sb.st_rdev;
}

void PrepareHeldLines() {
  if (state.heldLines >= 0 || !SameTerminal(STDOUT_FILENO, STDERR_FILENO)) return;
  const int held = ::memfd_create("tarvelin-stderr", MFD_CLOEXEC);
  if (held < 0) return;
  const int terminal = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (terminal < 0) {
    ::close(held);
    return;
  }
  state.heldLines = held;
  state.standardError = terminal;
}

void HoldStandardError() {
  if (state.heldLines >= 0) ::dup2(state.heldLines, STDERR_FILENO);
}

// Async-signal-safe: dup2(2), fcntl(2), lseek(2), read(2), write(2) and ftruncate(2) only.
void ReleaseStandardError(long deadlineMs) {
  if (state.heldLines < 0) return;
  ::dup2(state.standardError, STDERR_FILENO);
  ::lseek(state.heldLines, 0, SEEK_SET);
  const int flags = ::fcntl(STDERR_FILENO, F_GETFL);
  if (flags >= 0) ::fcntl(STDERR_FILENO, F_SETFL, flags | O_NONBLOCK);
  char buffer[512];
  for (ssize_t n; (n = ::read(state.heldLines, buffer, sizeof buffer)) > 0;)
    if (!WriteBefore(STDERR_FILENO, buffer, static_cast<size_t>(n), deadlineMs)) break;
  if (flags >= 0) ::fcntl(STDERR_FILENO, F_SETFL, flags);
  [[maybe_unused]] const int emptied = ::ftruncate(state.heldLines, 0);
  ::lseek(state.heldLines, 0, SEEK_SET);
}

// Async-signal-safe: sigaction(2), fcntl(2), tcsetattr(3), tcflush(3) and the above only. Never
// stops the program: from the background the terminal would stop it for touching its settings
// (and a stop inside a signal handler holds back the requests to end).
void RestoreNow() {
  if (restored.exchange(true)) return;
  struct sigaction ignore {
  }, oldOutput{}, oldInput{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGTTOU, &ignore, &oldOutput);
  ::sigaction(SIGTTIN, &ignore, &oldInput);
  const long deadline = NowMs() + kRestoreBudgetMs;
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  const bool off = WriteBefore(STDOUT_FILENO, kReportsOff, sizeof kReportsOff - 1, deadline) &&
                   (!state.answersAttributes || WriteBefore(STDOUT_FILENO, kAttributesQuery,
                                                            sizeof kAttributesQuery - 1, deadline));
  if (off) DrainBefore(std::min(deadline, NowMs() + state.drainMs), state.answersAttributes);
  WriteBefore(STDOUT_FILENO, state.restore, state.restoreLength, deadline);
  if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &state.saved);
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  ReleaseStandardError(deadline);
  ::sigaction(SIGTTIN, &oldInput, nullptr);
  ::sigaction(SIGTTOU, &oldOutput, nullptr);
}

void Wake() {
  const int saved = errno;
  const char byte = 1;
  if (state.wakePipe[1] >= 0) [[maybe_unused]]
    ssize_t n = ::write(state.wakePipe[1], &byte, 1);
  errno = saved;
}

void OnStop(int);

void Install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // A request to end that comes while the terminal is being given up or taken again (a job killed
  // while stopped gets SIGTERM and SIGCONT together) waits until that is done, so its farewell
  // never finds the terminal half taken and marked as put back.
  sigemptyset(&action.sa_mask);
  for (int request : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&action.sa_mask, request);
  action.sa_flags = SA_RESTART;
  ::sigaction(sig, &action, nullptr);
}

// Takes the terminal again after a stop and asks for everything to be drawn anew. Also after a
// stop that never happened: a process group without a job-control shell above it is not
// stopped by SIGTSTP, and goes on running.
// Only in the foreground: continued in the background (`bg`, or a `kill` that continues a stopped
// job to let it end) the terminal belongs to the shell, and taking it would stop us again.
void Retake() {
  if (!suspended.load() || ::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) return;
  if (!suspended.exchange(false)) return;
  const termios raw = RawMode(state.saved);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  WriteAll(kSetup, sizeof kSetup - 1);
  restored.store(false);
  HoldStandardError();
  Wake();
}

void StopHere() {
  if (restored.load()) return;
  suspended.store(true);
  RestoreNow();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // inside our handler it would wait until the end
  ::raise(SIGTSTP);
  // Continued (or never stopped).
  Install(SIGTSTP, OnStop);
  Retake();
}

void OnStop(int) { StopHere(); }

void OnContinue(int) { Retake(); }

void OnResize(int) { Wake(); }

}  // namespace

bool TerminalSession::Start(std::string* error) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    if (error) *error = _("the terminal presenter needs a terminal on standard input and output");
    return false;
  }
  if (::tcgetattr(STDIN_FILENO, &state.saved) != 0) {
    if (error) {
      *error = messages::Fill(_("cannot read the terminal's settings: {reason}"),
                              {{"reason", std::strerror(errno)}});
    }
    return false;
  }
  if (state.wakePipe[0] < 0 && ::pipe2(state.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (error)
      *error =
          messages::Fill(_("cannot make a pipe: {reason}"), {{"reason", std::strerror(errno)}});
    return false;
  }
  std::memcpy(state.restore, kRestore, sizeof kRestore - 1);
  state.answersAttributes = true;
  state.drainMs = kDrainDefaultMs;
  state.restoreLength = sizeof kRestore - 1;

  signals::AddFarewell(RestoreNow);
  Install(SIGTSTP, OnStop);
  Install(SIGCONT, OnContinue);
  Install(SIGWINCH, OnResize);
  ::signal(SIGPIPE, SIG_IGN);
  static bool atExitInstalled = false;
  if (!atExitInstalled) {
    std::atexit(Restore);
    atExitInstalled = true;
  }

  const termios raw = RawMode(state.saved);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  PrepareHeldLines();
  restored.store(false);
  HoldStandardError();
  state.active = true;
  WriteAll(kSetup, sizeof kSetup - 1);
  return true;
}

void TerminalSession::AddRestoreBytes(std::string_view bytes) {
  // Undone first, before the screen is switched back.
  if (state.restoreLength + bytes.size() > sizeof state.restore) return;
  std::memmove(state.restore + bytes.size(), state.restore, state.restoreLength);
  std::memcpy(state.restore, bytes.data(), bytes.size());
  state.restoreLength += bytes.size();
}

void TerminalSession::Restore() {
  if (!state.active) return;
  RestoreNow();
}

void TerminalSession::Suspend() {
  if (state.active) StopHere();
}

void TerminalSession::Write(std::string_view bytes) {
  // Stopped or sent to the background: the terminal is the shell's until we are in front again.
  if (suspended.load()) return;
  WriteAll(bytes.data(), bytes.size());
}

void TerminalSession::AttributesAsked() {
  state.unansweredAttributes = state.unansweredAttributes + 1;
}

void TerminalSession::AttributesAnswered() {
  if (state.unansweredAttributes > 0) state.unansweredAttributes = state.unansweredAttributes - 1;
}

void TerminalSession::SetAnswerTime(bool answersAttributes, std::chrono::milliseconds roundTrip) {
  state.answersAttributes = answersAttributes;
  // Several round trips, for a link whose pace varies; never less than a local terminal needs.
  state.drainMs =
      std::clamp<long>(static_cast<long>(roundTrip.count()) * 4 + 100, 200, kRestoreBudgetMs - 200);
}

TerminalSession::Ready TerminalSession::WaitForInput(std::chrono::microseconds timeout) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {state.wakePipe[0], POLLIN, 0}};
  timespec wait{};
  const bool forever = timeout.count() < 0;
  if (!forever) {
    wait.tv_sec = static_cast<time_t>(timeout.count() / 1000000);
    wait.tv_nsec = static_cast<long>(timeout.count() % 1000000 * 1000);
  }
  Ready ready;
  if (::ppoll(fds, 2, forever ? nullptr : &wait, nullptr) <= 0) return ready;
  ready.input = fds[0].revents != 0;
  ready.wake = fds[1].revents != 0;
  return ready;
}

long TerminalSession::ReadInput(char* buffer, size_t size) {
  const ssize_t n = ::read(STDIN_FILENO, buffer, size);
  if (n >= 0) return static_cast<long>(n);
  return errno == EINTR || errno == EAGAIN ? -1 : 0;
}

bool TerminalSession::TakeWake() {
  char buffer[64];
  bool any = false;
  while (state.wakePipe[0] >= 0 && ::read(state.wakePipe[0], buffer, sizeof buffer) > 0) any = true;
  return any;
}

TerminalSession::Size TerminalSession::QuerySize() {
  Size size;
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
    size.pixelWidth = ws.ws_xpixel;
    size.pixelHeight = ws.ws_ypixel;
  }
  return size;
}

}  // namespace terminal
