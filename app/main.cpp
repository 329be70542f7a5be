// The entry point: picks a presenter, attaches it to the console host and starts the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "app/command_line.h"
#include "app/help_places.h"
#include "app/run_tarvelin.h"
#include "assets/embedded_pictures.h"
#include "exchange/exchange_command.h"
#include "platform/console/console_host.h"
#include "platform/files/file_replace.h"
#include "platform/headless/headless_run.h"
#include "platform/messages/messages.h"
#include "platform/paths/paths.h"
#include "platform/process/process.h"
#include "platform/signals/signals.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/window/window_presenter.h"
#include "stage/console_stage.h"
#include "stage/host_access.h"
#include "stage/sound_effects.h"

namespace {

// --help, in parts that a translation takes one at a time.
std::string Usage() {
  std::string usage =
      _("Usage: tarvelin [--window | --terminal | --headless SCRIPT] [--records-dir DIR]\n"
        "                [--no-music] [--mute]\n"
        "       tarvelin --list | --export csv|json [--excel] | --import FILE [--dry-run]\n"
        "                [--replace] [--records-dir DIR]\n");
  usage += "\n";
  usage +=
      _("Keeps your history of specs (birth year, gender, education, TOEIC, TEPS and TOEFL iBT\n"
        "scores) and compares your newest scores.\n");
  usage += "\n";
  usage += _(
      "  --window           show it in its own desktop window (the default when a display is present)\n"
      "  --terminal         show it in this terminal (the default without a display)\n"
      "  --headless SCRIPT  run it with no display from an automation script (see the README)\n"
      "  --records-dir DIR  keep your records (UserInfo.dat) in DIR, made on the first save\n"
      "  --no-music         no background music; the other sounds still play\n"
      "  --mute             no sound at all\n");
  usage += _(
      "  --list             print your records as the table numbers them, newest first\n"
      "  --export csv|json  write your records to standard output as CSV or JSON (UTF-8)\n"
      "  --excel            with --export csv: begin with a byte-order mark, as some spreadsheets need\n"
      "  --import FILE      add the records of a CSV or JSON file in the exported shape (- reads\n"
      "                     standard input); one bad row and nothing is added. UTF-8, UTF-16 with\n"
      "                     a byte-order mark or code page 949; commas, tabs or semicolons. Rows\n"
      "                     identical to a stored record are skipped; when every date reads as a\n"
      "                     date (2024 01 02, 2024-01-02), records are ordered by date\n"
      "  --dry-run          with --import: show what would be added and dropped, change nothing\n"
      "  --replace          with --import: the stored records become exactly the file's\n");
  usage +=
      _("  --help             show this help and exit\n"
        "  --version          show the version and exit\n");
  usage += "\n";
  usage += _(kPlacesHelp);
  usage += "\n";
  usage +=
      _("Your records for other programs, and back:\n"
        "  tarvelin --list\n"
        "  tarvelin --export csv --excel > specs.csv\n"
        "  tarvelin --export json > specs.json\n"
        "  tarvelin --import specs.csv --dry-run\n"
        "  tarvelin --import specs.json\n"
        "  tarvelin --import specs.csv --replace    # an export edited in a spreadsheet\n");
  usage += "\n";
  usage += messages::Fill(_("Started here, it keeps your records in {folder}\n"),
                          {{"folder", paths::RecordsFolderForDisplay()}});
  return usage;
}

// For a start that cannot go on: a bad command line or a presenter that could not be made. The
// message is passed as an argument and not as the format, because it can quote what the user
// typed, percent signs included.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "tarvelin: %s\n", message.c_str());
  std::exit(2);
}

// The program, as main runs it.
int Run(int argc, char** argv) {
  // Before any library can install signal handlers of its own.
  signals::EndOnSignals();
  files::FailWritesPastSizeLimit();
  process::UseParentConsole();
  process::UseUsualFileMask();
  messages::UseSystemLanguage(paths::InstalledLocaleFolder());
  CommandLine command;
  if (std::string error; !ParseCommandLine(process::Arguments(argc, argv), &command, &error))
    Fail(error);
  if (command.version) {
    std::printf("Tarvelin %s\n", TARVELIN_VERSION);
    return 0;
  }
  const bool headless = command.presenter == PresenterChoice::headless;
  paths::SetRecordsFolder(paths::ChooseRecordsFolder({command.recordsFolder, headless}));
  if (command.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  // The records from the command line: no presenter, no sound.
  if (command.exchange.action != ExchangeAction::none) return RunExchangeCommand(command.exchange);
  if (command.noMusic) backgroundMusicOn = false;

  // Before any presenter takes the terminal; the program still shows its box for each as designed.
  for (const std::string& message : paths::MissingDataFileMessages()) {
    std::fprintf(stderr, "tarvelin: %s\n", message.c_str());
  }

  // The window is a program of its own, not ended with the console it was started from.
  if (command.presenter == PresenterChoice::window || command.presenter == PresenterChoice::chosen)
    process::ContinueApartFromConsole();

  std::unique_ptr<console::Presenter> presenter;
  std::string error;
  // Sound files are really loaded, and played to a silent output.
  if (headless || command.mute) process::SetEnv("SDL_AUDIODRIVER", "dummy");
  if (headless) {
    process::BinaryStandardStreams();
    presenter = headless::CreateHeadlessPresenter(command.script, &error);
  }
  if (command.presenter == PresenterChoice::window ||
      command.presenter == PresenterChoice::chosen) {
    presenter = window::CreateWindowPresenter(&error, EmbeddedEmblem());
    if (!presenter && command.presenter == PresenterChoice::window) Fail(error);
  }
  if (command.presenter == PresenterChoice::terminal ||
      (command.presenter == PresenterChoice::chosen && !presenter)) {
    presenter = terminal::CreateTerminalPresenter(&error);
  }
  if (!presenter) Fail(error.empty() ? _("this presenter is not available yet") : error);

  static console::ConsoleHost host(90, 30);
  host.AttachPresenter(presenter.get());
  InstallConsoleHost(&host);
  RunTarvelin();
}

}  // namespace

// Whatever fails is a message and a status, never an uncaught exception: memory running out
// (under `ulimit -v`, say) unwinds to here, the presenter putting the terminal back on the way.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tarvelin: %s\n", _("out of memory"));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tarvelin: %s\n", failure.what());
  }
  return 1;
}
