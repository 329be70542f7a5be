#pragma once
// Korean input methods of a test's own, each on its own D-Bus session bus: IBus with ibus-hangul
// and fcitx5 with fcitx5-hangul, set up as a Korean desktop user leaves them: the Hangul engine
// chosen and in Hangul mode from the start. Each is gone with its object. A test asks the input
// method whether the program's window has the Hangul engine (HangulFocused) before it types.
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
  return std::system(
             ("for p in " + names + "; do command -v $p > /dev/null || exit 1; done").c_str()) == 0;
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
      if (std::fgets(line, sizeof line, bus))
        busAddress_ = std::string(line, std::strcspn(line, "\n"));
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

  // Waits until the input method says that the window with the keyboard focus is the program's
  // and types through the Hangul engine in Hangul mode (20 s at most).
  bool HangulFocused() const {
    return WaitUntil(std::chrono::seconds(20), [this] { return HangulFocusedNow(); });
  }

 protected:
  virtual bool HangulFocusedNow() const = 0;

  static bool WaitUntil(std::chrono::seconds limit, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
  }

  // Starts `command` (a shell command line) in the session, with `environment` (NAME=VALUE)
  // besides the session's own; then waits until `ready` holds.
  void Start(const std::string& command, const std::vector<std::string>& environment,
             const std::function<bool()>& ready) {
    if (busAddress_.empty() || busPid_ <= 0) return;
    daemonPid_ = fork();
    if (daemonPid_ == 0) {
      setpgid(0, 0);
      setenv("DISPLAY", display_.c_str(), 1);
      setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
      setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str(), 1);
      for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
      if (!std::freopen("/dev/null", "w", stderr) || !std::freopen("/dev/null", "w", stdout))
        _exit(127);
      execlp("sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(daemonPid_, daemonPid_);
    ready_ = WaitUntil(std::chrono::seconds(20), ready);
  }
  // A shell command run in the session, as the user's desktop runs it; its standard output, and
  // whether it succeeded.
  bool Run(const std::string& command, std::string* out = nullptr) const {
    const std::string line = "export DISPLAY=" + display_ + " XDG_CONFIG_HOME='" +
                             config_.string() + "' DBUS_SESSION_BUS_ADDRESS='" + busAddress_ +
                             "'; { " + command + "; } 2> /dev/null";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      if (out) out->append(buffer, n);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::filesystem::path config_;
  std::string display_;
  std::string busAddress_;
  pid_t busPid_ = -1;
  pid_t daemonPid_ = -1;
  bool ready_ = false;
  std::vector<std::string> environment_;
};

// ibus-daemon with the Hangul engine, which starts in Hangul mode (ibus-hangul's initial input
// mode, read through GSettings from a key file in the session's configuration folder, so the
// user's own settings are neither read nor written).
class IbusSession : public InputMethodSession {
 public:
  IbusSession(const std::filesystem::path& folder, const std::string& display)
      : InputMethodSession(folder, display) {
    std::filesystem::create_directories(config_ / "glib-2.0" / "settings");
    std::ofstream(config_ / "glib-2.0" / "settings" / "keyfile")
        << "[org/freedesktop/ibus/engine/hangul]\ninitial-input-mode='hangul'\n";
    // (`ibus engine NAME` fails when it cannot set the keyboard layout, even with the engine set:
    // the engine is asked for afterwards.)
    Start(
        "ibus-daemon --panel=disable --emoji-extension=disable --config=/usr/libexec/ibus-memconf",
        {"GSETTINGS_BACKEND=keyfile"}, [this] {
          RunOnIbus("ibus engine hangul");
          std::string engine;
          return RunOnIbus("ibus engine", &engine) && engine == "hangul\n";
        });
    // Until the program's window has the focus, ibus's focused input context is its own.
    ready_ = ready_ && RunOnIbus(kFocusedContext, &ownContext_);
    // SDL 2.26 takes IBUS_ADDRESS for the name of the file holding the address, so the program
    // finds the daemon through its configuration folder.
    environment_ = {"XDG_CONFIG_HOME=" + config_.string(),
                    "DBUS_SESSION_BUS_ADDRESS=" + busAddress_, "XMODIFIERS=@im=ibus"};
  }
  static bool Installed() {
    return ProgramsInstalled("ibus-daemon ibus gdbus dbus-daemon") &&
           std::filesystem::exists("/usr/share/ibus/component/hangul.xml");
  }

 protected:
  // The engine follows the focus (ibus's global engine): a focused input context other than
  // ibus's own is the program's, and has the Hangul engine when that is the global one.
  bool HangulFocusedNow() const override {
    std::string context, engine;
    return RunOnIbus(kFocusedContext, &context) && !context.empty() && context != ownContext_ &&
           RunOnIbus("ibus engine", &engine) && engine == "hangul\n";
  }

 private:
  static constexpr const char* kFocusedContext =
      "gdbus call --address \"$IBUS_ADDRESS\" --dest org.freedesktop.IBus --object-path /org/freedesktop/IBus "
      "--method org.freedesktop.DBus.Properties.Get org.freedesktop.IBus CurrentInputContext";
  // A command run with ibus's own bus address, which the daemon writes to its configuration folder.
  bool RunOnIbus(const std::string& command, std::string* out = nullptr) const {
    return Run("export IBUS_ADDRESS=\"$(sed -n 's/^IBUS_ADDRESS=//p' '" + config_.string() +
                   "'/ibus/bus/*)\"; " + command,
               out);
  }
  std::string ownContext_;
};

// fcitx5 with a keyboard and fcitx5-hangul, every input context active from the start, which
// makes it type through the Hangul engine.
class FcitxSession : public InputMethodSession {
 public:
  FcitxSession(const std::filesystem::path& folder, const std::string& display)
      : InputMethodSession(folder, display) {
    std::filesystem::create_directories(config_ / "fcitx5");
    std::ofstream(config_ / "fcitx5" / "profile")
        << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=hangul\n\n"
           "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
           "[Groups/0/Items/1]\nName=hangul\nLayout=\n\n"
           "[GroupOrder]\n0=Default\n";
    std::ofstream(config_ / "fcitx5" / "config") << "[Behavior]\nActiveByDefault=True\n";
    Start(
        "fcitx5 --disable=classicui,notificationitem,kimpanel,clipboard,emoji,quickphrase,spell,unicode,wayland,waylandim",
        {},
        // SDL finds fcitx5 by the name of its input method service, and gives up on it when
        // it does not make an input context within 300 ms, which the first one after fcitx5
        // starts can take on a busy machine: fcitx5 is ready once it has made one.
        [this] {
          return Run(
              "gdbus call --session --dest org.freedesktop.portal.Fcitx --object-path /org/freedesktop/portal/inputmethod "
              "--method org.fcitx.Fcitx.InputMethod1.CreateInputContext \"[('program', 'test')]\"");
        });
    environment_ = {"XDG_CONFIG_HOME=" + config_.string(),
                    "DBUS_SESSION_BUS_ADDRESS=" + busAddress_, "XMODIFIERS=@im=fcitx",
                    "SDL_IM_MODULE=fcitx"};
  }
  static bool Installed() {
    return ProgramsInstalled("fcitx5 fcitx5-remote dbus-daemon dbus-send gdbus") &&
           std::filesystem::exists("/usr/share/fcitx5/inputmethod/hangul.conf");
  }

 protected:
  // fcitx5 lists its input contexts with the program that made each and whether it has the
  // focus; fcitx5-remote names the focused one's input method and tells whether it is active (2).
  bool HangulFocusedNow() const override {
    std::string engine, state;
    return Run("dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller org.fcitx.Fcitx.Controller1.DebugInfo"
               " | grep 'program:tarvelin ' | grep -q 'focus:1'") &&
           Run("fcitx5-remote -n", &engine) && engine == "hangul\n" &&
           Run("fcitx5-remote", &state) && state == "2\n";
  }
};

}  // namespace testing_support
