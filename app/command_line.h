#pragma once
#include <string>
#include <vector>

#include "exchange/exchange_command.h"

// The program's command line, read once for every part of the program: the screens' options and
// the records' commands (exchange/) alike.

enum class PresenterChoice {
  chosen,    // the window when a display is present and SDL2 video starts, else the terminal
  window,    // --window
  terminal,  // --terminal
  headless,  // --headless SCRIPT
};

struct CommandLine {
  bool help = false;
  bool version = false;
  PresenterChoice presenter = PresenterChoice::chosen;
  std::string script;         // with --headless
  std::string recordsFolder;  // --records-dir, or empty for the folder the program chooses
  bool noMusic = false;
  bool mute = false;
  ExchangeCommand exchange;  // its action is none when the screens run
};

// Reads `args` (UTF-8, the program's name first). False, with what is wrong in `error`, for a
// command line that cannot be run. --help and --version are taken with anything else that is
// well formed.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* command,
                      std::string* error);
