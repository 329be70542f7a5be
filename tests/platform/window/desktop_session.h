#pragma once
// An X server of a test's own (Xvfb), the real program in its window on it, and real mouse and
// key events sent to it (xdotool), for tests of the program as a desktop user runs it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

using namespace std::chrono_literals;

inline bool ProgramInstalled(const char* name) {
  return std::system(("command -v " + std::string(name) + " > /dev/null 2>&1").c_str()) == 0;
}

// Xvfb on a free display number, 1280 x 1024 (or `screen`) in 24-bit colour, gone with the object.
class XServer {
 public:
  explicit XServer(const std::string& screen = "1280x1024") {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      // -noreset: a program that ends does not reset the server under the next one.
      const std::string depth = screen + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", depth.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number once it accepts connections.
    pollfd ready{fds[0], POLLIN, 0};
    std::string number;
    char c;
    while (poll(&ready, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Running() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }

  // Runs an xdotool command on this display; its standard output.
  std::string Xdotool(const std::string& arguments) const { return Run("xdotool " + arguments); }

  // The id of the top-level window with this exact name, once there is one (20 s at most).
  // (xwininfo finds windows that carry no class, such as SDL's message boxes.)
  std::string WindowNamed(const std::string& name) const {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string info = Run("xwininfo -int -name '" + name + "'");
      const size_t at = info.find("Window id: ");
      if (at != std::string::npos) return std::to_string(std::atol(info.c_str() + at + 11));
      std::this_thread::sleep_for(50ms);
    }
    return "";
  }

  // Whether a top-level window of this exact name is there now.
  bool HasWindowNamed(const std::string& name) const {
    return Run("xwininfo -int -name '" + name + "'").find("Window id: ") != std::string::npos;
  }

  // A window's width and height.
  std::pair<int, int> Size(const std::string& id) const {
    return Geometry(id, "WIDTH=", "HEIGHT=");
  }
  // A window's top-left corner on the screen.
  std::pair<int, int> Position(const std::string& id) const { return Geometry(id, "X=", "Y="); }

  // A property of a window as xprop prints it after "NAME = " (its value only), in xprop's own
  // format unless `format` and `display` say how (xprop -f NAME FORMAT DISPLAY).
  std::string Property(const std::string& id, const std::string& name,
                       const std::string& format = "", const std::string& display = "") const {
    const std::string how =
        format.empty() ? "" : " -f " + name + " " + format + " '" + display + "'";
    const std::string out = Run("xprop -notype -id " + id + how + " " + name);
    const size_t at = out.find_first_of("=:");
    return at == std::string::npos ? "" : out.substr(at + 1);
  }

  // A left click at (x, y) inside a window.
  void ClickIn(const std::string& id, int x, int y) const {
    Xdotool("mousemove --sync --window " + id + " " + std::to_string(x) + " " + std::to_string(y));
    Xdotool("click 1");
  }

 private:
  std::pair<int, int> Geometry(const std::string& id, const std::string& first,
                               const std::string& second) const {
    const std::string shell = "\n" + Xdotool("getwindowgeometry --shell " + id);
    const size_t a = shell.find("\n" + first), b = shell.find("\n" + second);
    if (a == std::string::npos || b == std::string::npos) return {0, 0};
    return {std::atoi(shell.c_str() + a + 1 + first.size()),
            std::atoi(shell.c_str() + b + 1 + second.size())};
  }

  std::string Run(const std::string& tool) const {
    const std::string command = "DISPLAY=" + display_ + " " + tool + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      std::array<char, 256> buffer;
      while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
      pclose(pipe);
    }
    return out;
  }

  pid_t pid_ = -1;
  std::string display_;
};

// `tarvelin --window` in `folder` on `server`. It writes what its window shows to window.png in
// that folder whenever it begins to wait for input, and traces its waits and mouse records to
// trace.txt, by which the test knows when everything sent so far has been taken.
class WindowProgram {
 public:
  // `environment`: more variables for the program, as NAME=VALUE.
  WindowProgram(const XServer& server, const std::filesystem::path& folder,
                const std::vector<std::string>& environment = {})
      : server_(server), dump_(folder / "window.png"), trace_(folder / "trace.txt") {
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
      setenv("DISPLAY", server.Display().c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      setenv("TARVELIN_WINDOW_DUMP", dump_.c_str(), 1);
      setenv("TARVELIN_WINDOW_TRACE", trace_.c_str(), 1);
      execl(TARVELIN_EXE, "tarvelin", "--window", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~WindowProgram() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  const std::filesystem::path& Dump() const { return dump_; }

  // Waits until the program has taken everything sent so far and waits for input. A pointer
  // move into a margin cell of the bottom row goes after it; once its record is queued and the
  // program waits again, all before it has been read (or dropped). False if that never happens.
  bool WaitUntilIdle() {
    // The other cell than the last marker's, of this program or the one before on the server:
    // the pointer must move for the record to come.
    marker_ = 1 - lastMarker_;
    lastMarker_ = marker_;
    const std::string line = "mouse " + std::to_string(marker_) + " 29";
    const std::string id = WindowId();
    if (id.empty()) return false;
    MovePointer(id, marker_, 29);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    auto again = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Ended()) return false;
      // The window may have changed its size after the pointer was placed: place it again. Not
      // waiting to see it move: where it is already in place, it never will (and xdotool would
      // wait 15 s for it).
      if (std::chrono::steady_clock::now() > again) {
        MovePointer(id, marker_, 29, false);
        again = std::chrono::steady_clock::now() + 1s;
      }
      // The last marker line, then a wait after it.
      std::ifstream in(trace_);
      int markers = 0;
      bool waitAfter = false;
      for (std::string text; std::getline(in, text);) {
        const size_t blank = text.find(' ');
        const std::string event = blank == std::string::npos ? "" : text.substr(blank + 1);
        if (event == line) {
          ++markers;
          waitAfter = false;
        } else if (event == "wait") {
          waitAfter = true;
        }
      }
      if (markers > markersSeen_[marker_] && waitAfter) {
        markersSeen_[marker_] = markers;
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The window's id on the server, once it is shown with the program's title (20 s at most,
  // and none once the program has ended).
  std::string WindowId() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline && !Ended()) {
      std::string id = server_.Xdotool("search --limit 1 --name '^Tarvelin v1.0$'");
      while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
      if (!id.empty()) return id;
      std::this_thread::sleep_for(50ms);
    }
    return "";
  }

  // The pointer to the middle of console cell (x, y).
  void Point(int x, int y) { MovePointer(WindowId(), x, y); }

  // A left click at the middle of console cell (x, y).
  void Click(int x, int y) {
    const std::string id = WindowId();
    const auto [wx, wy] = CellMiddle(id, x, y);
    server_.ClickIn(id, wx, wy);
  }

  // Types text as key presses. (Characters missing from the server's keyboard map, such as
  // Hangul, are typed by remapping a key for each, which races with the program's reading of
  // the map: keep to ASCII.)
  void Type(const std::string& text) const { server_.Xdotool("type --delay 20 '" + text + "'"); }
  // One key by its X name: Return, BackSpace, ...
  void Key(const std::string& name) const { server_.Xdotool("key " + name); }

  // Sends the program a signal.
  void Signal(int sig) const { kill(pid_, sig); }

  // The exit status once the program ends within 20 s; -1 when it does not.
  int WaitForExit() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Ended()) return status_;
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  bool Ended() {
    if (status_ >= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }
  // The window pixel at the middle of console cell (x, y), through the window's scale, which
  // the window's shape tells: 90 x 30 cells (3 : 2) or company search's 130 x 50 (13 : 10).
  std::pair<int, int> CellMiddle(const std::string& id, int x, int y) const {
    const auto [width, height] = server_.Size(id);
    const int columns = std::abs(width * 2 - height * 3) < 4 ? 90 : 130;
    const double scale = width / (columns * 8.0);
    return {static_cast<int>((x * 8 + 4) * scale), static_cast<int>((y * 16 + 8) * scale)};
  }
  void MovePointer(const std::string& id, int x, int y, bool sync = true) const {
    const auto [wx, wy] = CellMiddle(id, x, y);
    server_.Xdotool(std::string("mousemove ") + (sync ? "--sync " : "") + "--window " + id + " " +
                    std::to_string(wx) + " " + std::to_string(wy));
  }

  const XServer& server_;
  std::filesystem::path dump_;
  std::filesystem::path trace_;
  pid_t pid_ = -1;
  int status_ = -1;
  int marker_ = 0;
  inline static int lastMarker_ = 0;
  int markersSeen_[2] = {0, 0};
};

}  // namespace testing_support
