// The entry point: picks a presenter, attaches it to the console host and starts the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/startup.h"
#include "platform/console/console_host.h"
#include "platform/headless/headless_run.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/window/window_presenter.h"
#include "stage/console_stage.h"
#include "stage/host_access.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarvelin [--window | --terminal | --headless SCRIPT]\n"
    "\n"
    "Keeps your history of specs (birth year, gender, education, TOEIC, TEPS and TOEFL iBT\n"
    "scores) and compares your newest scores. Run it in a folder that holds its data files\n"
    "(BGM.mp3, keymove.wav, keydown.wav, menuinfo.dat); your records are kept in UserInfo.dat there.\n"
    "\n"
    "  --window           show it in its own desktop window (the default when a display is present)\n"
    "  --terminal         show it in this terminal (the default without a display)\n"
    "  --headless SCRIPT  run it with no display from an automation script (see the README)\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n";

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "tarvelin: %s\n", message.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  enum class Mode { Default, Window, Terminal, Headless } mode = Mode::Default;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("Tarvelin %s\n", TARVELIN_VERSION);
      return 0;
    }
    if (arg == "--window") {
      mode = Mode::Window;
    } else if (arg == "--terminal") {
      mode = Mode::Terminal;
    } else if (arg == "--headless") {
      if (i + 1 >= argc) Fail("--headless needs a script file");
      mode = Mode::Headless;
      script = argv[++i];
    } else {
      Fail("unknown option '" + arg + "' (try --help)");
    }
  }

  std::unique_ptr<console::Presenter> presenter;
  std::string error;
  if (mode == Mode::Headless) {
    // Sound files are really loaded, and played to a silent output.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    presenter = headless::CreateHeadlessPresenter(script, &error);
  }
  if (mode == Mode::Window || mode == Mode::Default) {
    presenter = window::CreateWindowPresenter(&error);
    if (!presenter && mode == Mode::Window) Fail(error);
  }
  if (mode == Mode::Terminal || (mode == Mode::Default && !presenter)) {
    presenter = terminal::CreateTerminalPresenter(&error);
  }
  if (!presenter) Fail(error.empty() ? "this presenter is not available yet" : error);

  static console::ConsoleHost host(90, 30);
  host.AttachPresenter(presenter.get());
  InstallConsoleHost(&host);
  RunTarvelin();
}
