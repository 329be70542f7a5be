#pragma once
// An IBus daemon of a test's own, on its own D-Bus session, with the Hangul engine chosen: what a
// Korean desktop user types through. Gone with the object.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class IbusSession {
 public:
  // `folder`: where the daemon writes its address; `display`: the X display it serves.
  IbusSession(const std::filesystem::path& folder, const std::string& display) : config_(folder / "ibus-config") {
    std::filesystem::create_directories(config_);
    // A session bus first: SDL talks to IBus only where there is one, as on every desktop.
    if (FILE* bus = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r")) {
      char line[512];
      if (std::fgets(line, sizeof line, bus)) busAddress_ = std::string(line, std::strcspn(line, "\n"));
      if (std::fgets(line, sizeof line, bus)) busPid_ = std::atoi(line);
      pclose(bus);
    }
    if (busAddress_.empty() || busPid_ <= 0) return;
    daemonPid_ = fork();
    if (daemonPid_ == 0) {
      setpgid(0, 0);
      setenv("DISPLAY", display.c_str(), 1);
      setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
      setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str(), 1);
      std::freopen("/dev/null", "w", stderr);
      std::freopen("/dev/null", "w", stdout);
      execlp("ibus-daemon", "ibus-daemon", "--panel=disable", "--emoji-extension=disable",
             "--config=/usr/libexec/ibus-memconf", static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(daemonPid_, daemonPid_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string address;
    while (std::chrono::steady_clock::now() < deadline && address.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      address = ReadAddress();
    }
    // (`ibus engine NAME` fails when it cannot set the keyboard layout, even with the engine set:
    // the engine is asked for afterwards.)
    const std::string ibus = "DISPLAY=" + display + " IBUS_ADDRESS='" + address + "' ibus engine";
    while (!address.empty() && std::chrono::steady_clock::now() < deadline && !hangul_) {
      std::system((ibus + " hangul > /dev/null 2>&1").c_str());
      hangul_ = std::system((ibus + " 2>/dev/null | grep -qx hangul").c_str()) == 0;
      if (!hangul_) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }
  ~IbusSession() {
    if (daemonPid_ > 0) {
      kill(-daemonPid_, SIGTERM);  // the daemon with its engine and helpers
      waitpid(daemonPid_, nullptr, 0);
    }
    if (busPid_ > 0) kill(busPid_, SIGTERM);
  }
  IbusSession(const IbusSession&) = delete;
  IbusSession& operator=(const IbusSession&) = delete;

  // Running with the Hangul engine as the input method of every window.
  bool Ready() const { return hangul_; }
  // What a program needs in its environment to type through this daemon. (SDL 2.26 takes
  // IBUS_ADDRESS for the name of the file that holds the address, so it is given the folder of
  // that file instead.)
  std::vector<std::string> Environment() const {
    return {"XDG_CONFIG_HOME=" + config_.string(), "DBUS_SESSION_BUS_ADDRESS=" + busAddress_, "XMODIFIERS=@im=ibus"};
  }

  static bool Installed() {
    return std::system("command -v ibus-daemon > /dev/null 2>&1 && command -v dbus-daemon > /dev/null 2>&1") == 0 &&
           std::filesystem::exists("/usr/share/ibus/component/hangul.xml");
  }

 private:
  // The daemon writes its address to a file of its own in the configuration folder.
  std::string ReadAddress() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(config_ / "ibus" / "bus", ignored)) {
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        if (line.rfind("IBUS_ADDRESS=", 0) == 0) return line.substr(13);
      }
    }
    return "";
  }

  std::filesystem::path config_;
  std::string busAddress_;
  pid_t busPid_ = -1;
  pid_t daemonPid_ = -1;
  bool hangul_ = false;
};

}  // namespace testing_support
