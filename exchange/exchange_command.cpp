#include "exchange/exchange_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/byte_streams.h"
#include "exchange/import_plan.h"
#include "exchange/records_export.h"
#include "exchange/records_import.h"
#include "platform/files/file_read.h"
#include "platform/paths/paths.h"
#include "records/spec_table_file.h"

namespace {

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

int Import(const ExchangeCommand& command) {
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
  ImportPlan plan;
  if (command.dryRun) {
    std::string fileBytes;
    if (!LoadRecords(fileBytes)) return 1;
    plan = PlanImport(ReadSpecRecords(fileBytes), imported.oldestFirst);
  } else {
    const SpecSave save = UpdateSpecRecords([&](const std::vector<SpecRecord>& stored) {
      plan = PlanImport(stored, imported.oldestFirst);
      return std::optional(plan.result);
    });
    if (!save.ok()) return Fail(1, "cannot save: " + save.file.detail + "; nothing was imported");
  }

  const std::string verb = command.dryRun ? "Would add " : "Added ";
  std::string report = verb + Counted(plan.added.size()) + " to " + RecordsFileShown() + ", oldest first:\n" +
                       RecordLines(plan.added);
  if (!plan.dropped.empty()) {
    report += std::string(command.dryRun ? "The 14-record rule would drop " : "The 14-record rule dropped ") +
              Counted(plan.dropped.size()) + ", oldest first:\n" + RecordLines(plan.dropped);
  }
  report += RecordsFileShown() + (command.dryRun ? " would hold " : " holds ") + Counted(plan.result.size()) + ".\n";
  return Print(report);
}

}  // namespace

int RunExchangeCommand(const ExchangeCommand& command) {
  UseBinaryStandardStreams();
  if (command.action == ExchangeAction::import) return Import(command);

  std::string fileBytes;
  if (!LoadRecords(fileBytes)) return 1;
  if (const size_t all = ReadSpecRecords(fileBytes).size(); all > static_cast<size_t>(kMaxSpecRecords)) {
    Fail(0, RecordsFileShown() + " holds " + Counted(all) + "; as on the screens, only the first 14 are " +
                (command.action == ExchangeAction::list ? "listed" : "exported"));
  }
  switch (command.action) {
    case ExchangeAction::list:
      return Print(RecordListText(specTable));
    case ExchangeAction::exportCsv:
      return Print(RecordCsvText(specTable, command.excel));
    default:
      return Print(RecordJsonText(specTable));
  }
}
