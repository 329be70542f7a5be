#include "exchange/exchange_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/byte_streams.h"
#include "exchange/records_export.h"
#include "exchange/records_import.h"
#include "platform/files/file_read.h"
#include "platform/paths/paths.h"
#include "specbook/spec_table_file.h"

namespace {

enum class Action { none, list, exportCsv, exportJson, import };

struct Command {
  Action action = Action::none;
  bool excel = false;
  bool dryRun = false;
  std::string importFile;
  std::string recordsFolder;  // named by the user, or empty
};

struct UsageError {
  std::string message;
};

constexpr std::string_view kActions[] = {"--list", "--export", "--import"};
// Options that mean nothing without one of the actions: given alone, they are told as such.
constexpr std::string_view kActionOptions[] = {"--excel", "--dry-run"};
// Options of the program that take a value, which may look like one of the actions.
constexpr std::string_view kOptionsWithValue[] = {"--headless", "--records-dir"};

void SetAction(Command& command, Action action) {
  if (command.action != Action::none) throw UsageError{"--list, --export and --import go one at a time"};
  command.action = action;
}

Command ParseCommand(const std::vector<std::string>& args) {
  Command command;
  std::string foreign;  // the first option that belongs to the screens
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&](const char* what) -> std::string {
      if (i + 1 >= args.size()) throw UsageError{arg + " needs " + what};
      return args[++i];
    };
    if (arg == "--list") {
      SetAction(command, Action::list);
    } else if (arg == "--export") {
      const std::string format = value("a format, csv or json");
      if (format != "csv" && format != "json") throw UsageError{"--export takes csv or json, not '" + format + "'"};
      SetAction(command, format == "csv" ? Action::exportCsv : Action::exportJson);
    } else if (arg == "--import") {
      SetAction(command, Action::import);
      command.importFile = value("a file (CSV or JSON, - for standard input)");
    } else if (arg == "--records-dir") {
      command.recordsFolder = value("a folder");
      if (command.recordsFolder.empty()) throw UsageError{"--records-dir needs a folder"};
    } else if (arg == "--excel") {
      command.excel = true;
    } else if (arg == "--dry-run") {
      command.dryRun = true;
    } else if (foreign.empty()) {
      foreign = arg;
    }
  }
  if (command.excel && command.action != Action::exportCsv) throw UsageError{"--excel goes only with --export csv"};
  if (command.dryRun && command.action != Action::import) throw UsageError{"--dry-run goes only with --import"};
  if (!foreign.empty()) throw UsageError{"'" + foreign + "' does not go with --list, --export or --import"};
  return command;
}

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "tarvelin: %s\n", message.c_str());
  return status;
}

// Standard output, checked: a full disk or a closed pipe is a failure, not a short file.
int Print(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return Fail(1, std::string("cannot write the output: ") + std::strerror(errno));
  }
  return 0;
}

// UserInfo.dat in the records folder, for messages.
std::string RecordsFileShown() { return paths::AbsolutePath(paths::RecordsFile()); }

// UserInfo.dat loaded into the table; false, after saying why, when it exists but cannot be read.
bool LoadRecords(std::string& bytes) {
  files::FileBytes read = files::ReadRegularFile(paths::RecordsFile());
  if (!read.outcome.ok()) {
    Fail(1, "cannot read: " + read.outcome.detail);
    return false;
  }
  bytes = std::move(read.bytes);
  LoadSpecTableFrom(bytes);
  return true;
}

std::optional<std::string> ReadInput(const std::string& name) {
  std::ostringstream bytes;
  if (name == "-") {
    bytes << std::cin.rdbuf();
    if (std::cin.bad()) return std::nullopt;
    return bytes.str();
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

std::string Counted(size_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

std::string RecordLines(const std::vector<SpecRecord>& records) {
  std::string lines;
  for (const SpecRecord& record : records) lines += "  " + RecordListLine(record) + "\n";
  return lines;
}

int Import(const Command& command) {
  const std::string& name = command.importFile;
  std::optional<std::string> text = ReadInput(name);
  if (!text) return Fail(2, "cannot read " + name + ": " + std::strerror(errno));
  ImportedRecords imported = ReadImportedRecords(*text);
  if (imported.error) {
    return Fail(2, name + ", line " + std::to_string(imported.error->line) + ": " + imported.error->message +
                       "; nothing was imported");
  }

  if (imported.oldestFirst.empty()) return Print(name + " holds no records; nothing was added.\n");

  // A dry run works on the file as it stands now; the import itself on the file as it stands
  // under the lock, so that a copy of the program saving meanwhile loses nothing and the
  // 14-record rule counts its records too.
  std::vector<SpecRecord> dropped;
  if (command.dryRun) {
    std::string fileBytes;
    if (!LoadRecords(fileBytes)) return 1;
    LoadSpecTableFrom(SpecFileBytesAdding(fileBytes, imported.oldestFirst, &dropped));
  } else {
    const SpecSave save = AddSpecRecords(imported.oldestFirst, &dropped);
    if (!save.ok()) return Fail(1, "cannot save: " + save.file.detail + "; nothing was imported");
    LoadSpecTable();
  }

  const std::string verb = command.dryRun ? "Would add " : "Added ";
  std::string report = verb + Counted(imported.oldestFirst.size()) + " to " + RecordsFileShown() + ", oldest first:\n" +
                       RecordLines(imported.oldestFirst);
  if (!dropped.empty()) {
    report += std::string(command.dryRun ? "The 14-record rule would drop " : "The 14-record rule dropped ") +
              Counted(dropped.size()) + ", oldest first:\n" + RecordLines(dropped);
  }
  report += RecordsFileShown() + (command.dryRun ? " would hold " : " holds ") +
            Counted(SpecRecordCount(specTable.nextFreeRow)) + ".\n";
  return Print(report);
}

}  // namespace

bool IsExchangeCommand(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (std::ranges::find(kActions, args[i]) != std::end(kActions)) return true;
    if (std::ranges::find(kActionOptions, args[i]) != std::end(kActionOptions)) return true;
    if (std::ranges::find(kOptionsWithValue, args[i]) != std::end(kOptionsWithValue)) ++i;
  }
  return false;
}

int RunExchangeCommand(const std::vector<std::string>& args) {
  Command command;
  try {
    command = ParseCommand(args);
  } catch (const UsageError& error) {
    return Fail(2, error.message + " (try --help)");
  }
  paths::SetRecordsFolder(paths::ChooseRecordsFolder({command.recordsFolder, false}));
  UseBinaryStandardStreams();
  if (command.action == Action::import) return Import(command);

  std::string fileBytes;
  if (!LoadRecords(fileBytes)) return 1;
  switch (command.action) {
    case Action::list:
      return Print(RecordListText(specTable));
    case Action::exportCsv:
      return Print(RecordCsvText(specTable, command.excel));
    default:
      return Print(RecordJsonText(specTable));
  }
}
