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

namespace testing_support {

using namespace std::chrono_literals;

inline bool ProgramInstalled(const char* name) {
  return std::system(("command -v " + std::string(name) + " > /dev/null 2>&1").c_str()) == 0;
}

// Xvfb on a free display number, 1280 x 1024 in 24-bit colour, gone with the object.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      // -noreset: a program that ends does not reset the server under the next one.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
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
    const std::string shell = Xdotool("getwindowgeometry --shell " + id);
    const size_t w = shell.find("WIDTH="), h = shell.find("HEIGHT=");
    if (w == std::string::npos || h == std::string::npos) return {0, 0};
    return {std::atoi(shell.c_str() + w + 6), std::atoi(shell.c_str() + h + 7)};
  }

  // A left click at (x, y) inside a window.
  void ClickIn(const std::string& id, int x, int y) const {
    Xdotool("mousemove --sync --window " + id + " " + std::to_string(x) + " " + std::to_string(y));
    Xdotool("click 1");
  }

 private:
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
  WindowProgram(const XServer& server, const std::filesystem::path& folder)
      : server_(server), dump_(folder / "window.png"), trace_(folder / "trace.txt") {
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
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
    marker_ = 1 - marker_;
    const std::string line = "mouse " + std::to_string(marker_) + " 29";
    const std::string id = WindowId();
    if (id.empty()) return false;
    MovePointer(id, marker_, 29);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Ended()) return false;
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

  // A left click at the middle of console cell (x, y).
  void Click(int x, int y) {
    const std::string id = WindowId();
    const int scale = std::max(1, server_.Size(id).first / 720);
    server_.ClickIn(id, (x * 8 + 4) * scale, (y * 16 + 8) * scale);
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
  // The pointer to the middle of console cell (x, y), through the window's scale.
  void MovePointer(const std::string& id, int x, int y) const {
    const int scale = std::max(1, server_.Size(id).first / 720);
    server_.Xdotool("mousemove --sync --window " + id + " " + std::to_string((x * 8 + 4) * scale) + " " +
                    std::to_string((y * 16 + 8) * scale));
  }

  const XServer& server_;
  std::filesystem::path dump_;
  std::filesystem::path trace_;
  pid_t pid_ = -1;
  int status_ = -1;
  int marker_ = 0;
  int markersSeen_[2] = {0, 0};
};

}  // namespace testing_support
