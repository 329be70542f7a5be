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
#include <string>
#include <thread>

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
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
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
  std::string Xdotool(const std::string& arguments) const {
    const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      std::array<char, 256> buffer;
      while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
      pclose(pipe);
    }
    return out;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// `tarvelin --window` in `folder` on `server`, writing what its window shows to window.png in
// that folder whenever it begins to wait for input.
class WindowProgram {
 public:
  WindowProgram(const XServer& server, const std::filesystem::path& folder)
      : server_(server), dump_(folder / "window.png") {
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      setenv("DISPLAY", server.Display().c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      setenv("TARVELIN_WINDOW_DUMP", dump_.c_str(), 1);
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

  // Waits until the program waits for input and everything sent so far has been taken: its
  // window has been written out and not again for a while. False if that never happens.
  bool WaitUntilIdle() {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::filesystem::file_time_type last{};
    auto stableSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
      if (Ended()) return false;
      std::error_code error;
      const auto written = std::filesystem::last_write_time(dump_, error);
      const auto now = std::chrono::steady_clock::now();
      if (error || written != last) {
        last = error ? std::filesystem::file_time_type{} : written;
        stableSince = now;
      } else if (now - stableSince > 400ms) {
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The window's id on the server, once it is shown with the program's title.
  std::string WindowId() const {
    std::string id = server_.Xdotool("search --sync --limit 1 --name '^Tarvelin v1.0$'");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
  }

  // A left click at the middle of console cell (x, y), through the window's scale.
  void Click(int x, int y) const {
    const std::string id = WindowId();
    std::filesystem::remove(dump_);  // so that the next idle wait sees the click taken
    const int scale = std::max(1, WindowWidth(id) / 720);
    const int px = (x * 8 + 4) * scale;
    const int py = (y * 16 + 8) * scale;
    server_.Xdotool("mousemove --sync --window " + id + " " + std::to_string(px) + " " + std::to_string(py));
    server_.Xdotool("click 1");
  }

  // Types UTF-8 text as key presses, then Enter.
  void TypeLine(const std::string& text) const {
    std::filesystem::remove(dump_);
    if (!text.empty()) server_.Xdotool("type --delay 20 '" + text + "'");
    server_.Xdotool("key Return");
  }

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
  int WindowWidth(const std::string& id) const {
    const std::string shell = server_.Xdotool("getwindowgeometry --shell " + id);
    const size_t at = shell.find("WIDTH=");
    return at == std::string::npos ? 720 : std::atoi(shell.c_str() + at + 6);
  }

  const XServer& server_;
  std::filesystem::path dump_;
  pid_t pid_ = -1;
  int status_ = -1;
};

}  // namespace testing_support
