/*
 * Turns the argument strings into a CommandLine, or into one translated message saying why they
 * cannot be run. ParseCommandLine wraps Parse, which walks the arguments once and reports a fault
 * by throwing UsageError; the wrapper catches it, so callers see only false and the text. Rules
 * that span several options wait until the loop ends, so --excel may come before --export csv.
 */
#include "app/command_line.h"

#include <utility>

#include "platform/messages/messages.h"

namespace {

using messages::Fill;

struct UsageError {
  std::string message;
};

// Throws on a second action even when it repeats the first: --list --list is refused.
void SetAction(ExchangeCommand& exchange, ExchangeAction action) {
  if (exchange.action != ExchangeAction::none)
    throw UsageError{_("--list, --export and --import go one at a time (try --help)")};
  exchange.action = action;
}

CommandLine Parse(const std::vector<std::string>& args) {
  CommandLine command;
  ExchangeCommand& exchange = command.exchange;
  std::string screensOption;  // the first option that only the screens take
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps i onto the value, so the loop's own ++i then passes it. The value is taken as it
    // stands, even if it looks like an option: --import --list names a file called --list.
    const auto value = [&](const char* what) -> const std::string& {
      if (i + 1 >= args.size())
        throw UsageError{Fill(_("{option} needs {what}"), {{"option", arg}, {"what", what}})};
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      command.help = true;
    } else if (arg == "--version") {
      command.version = true;
    } else if (arg == "--window" || arg == "--terminal") {
      command.presenter = arg == "--window" ? PresenterChoice::window : PresenterChoice::terminal;
      if (screensOption.empty()) screensOption = arg;
    } else if (arg == "--headless") {
      command.script = value(_("a script file"));
      command.presenter = PresenterChoice::headless;
      if (screensOption.empty()) screensOption = arg;
    } else if (arg == "--no-music" || arg == "--mute") {
      (arg == "--mute" ? command.mute : command.noMusic) = true;
      if (screensOption.empty()) screensOption = arg;
    } else if (arg == "--records-dir") {
      command.recordsFolder = value(_("a folder"));
      // An empty folder would read as no --records-dir at all, the field's default being empty
      // too.
      if (command.recordsFolder.empty())
        throw UsageError{
            Fill(_("{option} needs {what}"), {{"option", arg}, {"what", _("a folder")}})};
    } else if (arg == "--list") {
      SetAction(exchange, ExchangeAction::list);
    } else if (arg == "--export") {
      const std::string& format = value(_("a format, csv or json"));
      if (format != "csv" && format != "json")
        throw UsageError{Fill(_("--export takes csv or json, not '{format}' (try --help)"),
                              {{"format", format}})};
      SetAction(exchange, format == "csv" ? ExchangeAction::exportCsv : ExchangeAction::exportJson);
    } else if (arg == "--import") {
      exchange.importFile = value(_("a file (CSV or JSON, - for standard input)"));
      SetAction(exchange, ExchangeAction::import);
    } else if (arg == "--excel") {
      exchange.excel = true;
    } else if (arg == "--dry-run") {
      exchange.dryRun = true;
    } else if (arg == "--replace") {
      exchange.replace = true;
    } else {
      throw UsageError{Fill(_("unknown option '{option}' (try --help)"), {{"option", arg}})};
    }
  }
  // Help and version skip the checks below, but the loop has already thrown for its own faults:
  // --help --excel passes, --help --export xml does not.
  if (command.help || command.version) return command;
  if (exchange.excel && exchange.action != ExchangeAction::exportCsv)
    throw UsageError{_("--excel goes only with --export csv (try --help)")};
  if (exchange.dryRun && exchange.action != ExchangeAction::import)
    throw UsageError{_("--dry-run goes only with --import (try --help)")};
  if (exchange.replace && exchange.action != ExchangeAction::import)
    throw UsageError{_("--replace goes only with --import (try --help)")};
  // --records-dir never sets screensOption, so it goes with these actions. For --mute --window
  // --list the message names --mute.
  if (exchange.action != ExchangeAction::none && !screensOption.empty()) {
    throw UsageError{
        Fill(_("'{option}' does not go with --list, --export or --import (try --help)"),
             {{"option", screensOption}})};
  }
  return command;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* command,
                      std::string* error) {
  // The assignment happens only once Parse returns, so a UsageError leaves *command as it was.
  try {
    *command = Parse(args);
    return true;
  } catch (UsageError& usage) {
    *error = std::move(usage.message);
    return false;
  }
}
