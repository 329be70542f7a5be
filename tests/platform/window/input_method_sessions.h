#pragma once
// Korean input methods of a test's own, each on its own D-Bus session bus: IBus with ibus-hangul
// and fcitx5 with fcitx5-hangul, the Hangul engine chosen, as a Korean desktop user types. Each is
// gone with its object.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

inline bool ProgramsInstalled(const std::string& names) {
  return std::system(("for p in " + names + "; do command -v $p > /dev/null || exit 1; done").c_str()) == 0;
}

// A session bus (SDL speaks to input methods only where there is one, as on every desktop), an
// input method daemon started on it with its own configuration folder, and what a program needs
// to type through it.
class InputMethodSession {
 public:
  InputMethodSession(const std::filesystem::path& folder, const std::string& display)
      : config_(folder / "im-config"), display_(display) {
    std::filesystem::create_directories(config_);
    if (FILE* bus = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r")) {
      char line[512];
      if (std::fgets(line, sizeof line, bus)) busAddress_ = std::string(line, std::strcspn(line, "\n"));
      if (std::fgets(line, sizeof line, bus)) busPid_ = std::atoi(line);
      pclose(bus);
    }
  }
  ~InputMethodSession() {
    if (daemonPid_ > 0) {
      kill(-daemonPid_, SIGTERM);  // the daemon with its engines and helpers
      waitpid(daemonPid_, nullptr, 0);
    }
    if (busPid_ > 0) kill(busPid_, SIGTERM);
  }
  InputMethodSession(const InputMethodSession&) = delete;
  InputMethodSession& operator=(const InputMethodSession&) = delete;

  bool Ready() const { return ready_; }
  std::vector<std::string> Environment() const { return environment_; }

 protected:
  // Starts `command` (a shell command line) in the session; then waits until `ready` holds.
  void Start(const std::string& command, const std::function<bool()>& ready) {
    if (busAddress_.empty() || busPid_ <= 0) return;
    daemonPid_ = fork();
    if (daemonPid_ == 0) {
      setpgid(0, 0);
      setenv("DISPLAY", display_.c_str(), 1);
      setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
      setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str(), 1);
      std::freopen("/dev/null", "w", stderr);
      std::freopen("/dev/null", "w", stdout);
      execlp("sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(daemonPid_, daemonPid_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && !(ready_ = ready())) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  // A command run in the session, as the user's desktop runs it; true when it succeeds.
  bool Run(const std::string& command) const {
    return std::system(("DISPLAY=" + display_ + " XDG_CONFIG_HOME='" + config_.string() + "' DBUS_SESSION_BUS_ADDRESS='" +
                        busAddress_ + "' " + command + " > /dev/null 2>&1").c_str()) == 0;
  }

  std::filesystem::path config_;
  std::string display_;
  std::string busAddress_;
  pid_t busPid_ = -1;
  pid_t daemonPid_ = -1;
  bool ready_ = false;
  std::vector<std::string> environment_;
};

// ibus-daemon with the Hangul engine; ibus-hangul starts in Latin mode (Shift+Space switches).
class IbusSession : public InputMethodSession {
 public:
  IbusSession(const std::filesystem::path& folder, const std::string& display) : InputMethodSession(folder, display) {
    // (`ibus engine NAME` fails when it cannot set the keyboard layout, even with the engine set:
    // the engine is asked for afterwards.) SDL 2.26 takes IBUS_ADDRESS for the name of the file
    // holding the address, so the program finds the daemon through its configuration folder.
    Start("ibus-daemon --panel=disable --emoji-extension=disable --config=/usr/libexec/ibus-memconf", [this] {
      const std::string ibus = "IBUS_ADDRESS=\"$(sed -n 's/^IBUS_ADDRESS=//p' '" + config_.string() +
                               "'/ibus/bus/* 2>/dev/null)\" ibus engine";
      Run(ibus + " hangul");
      return Run(ibus + " | grep -qx hangul");
    });
    environment_ = {"XDG_CONFIG_HOME=" + config_.string(), "DBUS_SESSION_BUS_ADDRESS=" + busAddress_,
                    "XMODIFIERS=@im=ibus"};
  }
  static bool Installed() {
    return ProgramsInstalled("ibus-daemon ibus dbus-daemon") && std::filesystem::exists("/usr/share/ibus/component/hangul.xml");
  }
};

// fcitx5 with a keyboard and fcitx5-hangul; Activate() turns the Hangul engine on for the window
// that has the keyboard focus.
class FcitxSession : public InputMethodSession {
 public:
  FcitxSession(const std::filesystem::path& folder, const std::string& display) : InputMethodSession(folder, display) {
    std::filesystem::create_directories(config_ / "fcitx5");
    std::ofstream(config_ / "fcitx5" / "profile") << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=hangul\n\n"
                                                      "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                                                      "[Groups/0/Items/1]\nName=hangul\nLayout=\n\n"
                                                      "[GroupOrder]\n0=Default\n";
    Start("fcitx5 --disable=classicui,notificationitem,kimpanel,clipboard,emoji,quickphrase,spell,unicode,wayland,waylandim",
          // SDL finds fcitx5 by the name of its input method service; a program started before
          // fcitx5 owns it types without an input method.
          [this] {
            return Run("dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                       "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Fcitx | grep -q 'boolean true'");
          });
    environment_ = {"XDG_CONFIG_HOME=" + config_.string(), "DBUS_SESSION_BUS_ADDRESS=" + busAddress_,
                    "XMODIFIERS=@im=fcitx", "SDL_IM_MODULE=fcitx"};
  }
  // (fcitx5 learns of the focus a moment after the window has it: asked again until it is on.)
  bool Activate() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      Run("fcitx5-remote -s hangul");
      Run("fcitx5-remote -o");
      if (Run("fcitx5-remote -n | grep -qx hangul") && Run("fcitx5-remote | grep -qx 2")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }
  static bool Installed() {
    return ProgramsInstalled("fcitx5 fcitx5-remote dbus-daemon dbus-send") && std::filesystem::exists("/usr/share/fcitx5/inputmethod/hangul.conf");
  }
};

}  // namespace testing_support
