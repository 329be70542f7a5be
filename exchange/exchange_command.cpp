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
#include "exchange/import_report.h"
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

// Standard output, checked. False, with errno, when it could not be written whole.
bool Write(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

// The output of --list, --export and a dry run, which is all they give: a full disk is a failure
// and told. A reader that closed the pipe early (`| head`) ends the program quietly, as it ends
// other tools: by SIGPIPE, or where that signal is ignored or unknown, with status 1 and no
// message.
int Print(const std::string& text) {
  if (Write(text)) return 0;
  if (errno == EPIPE) return 1;
  return Fail(1, std::string("cannot write the output: ") + std::strerror(errno));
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

std::string Counted(size_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

int Import(const ExchangeCommand& command) {
  const std::string& name = command.importFile;
  std::optional<std::string> text = ReadInput(name);
  if (!text) return Fail(2, "cannot read " + name + ": " + std::strerror(errno));
  ImportedRecords imported = ReadImportedRecords(*text);
  if (imported.error) {
    return Fail(2, name + ", line " + std::to_string(imported.error->line) + ": " +
                       imported.error->message + "; nothing was imported");
  }
  const ImportReportFacts facts{name, RecordsFileShown(), command.dryRun, command.replace};
  if (imported.oldestFirst.empty()) {
    // Replacing every stored record with none is more likely a file emptied by mistake.
    if (command.replace)
      return Fail(
          2,
          name +
              " holds no records; --replace would remove every stored record, so nothing was changed");
    return Print(ImportReportOfNothing(facts, imported));
  }

  // A dry run works on the file as it stands now; the import itself on the file as it stands
  // under the lock, so that a copy of the program saving meanwhile loses nothing and the
  // 14-record rule counts its records too.
  ImportPlan plan;
  if (command.dryRun) {
    std::string fileBytes;
    if (!LoadRecords(fileBytes)) return 1;
    plan = PlanImport(ReadSpecRecords(fileBytes), imported, command.replace);
    return Print(ImportReport(facts, imported, plan));
  }
  const SpecSave save = UpdateSpecRecords(
      [&](const std::vector<SpecRecord>& stored) -> std::optional<std::vector<SpecRecord>> {
        plan = PlanImport(stored, imported, command.replace);
        if (!plan.changes) return std::nullopt;
        return plan.result;
      });
  if (!save.ok()) return Fail(1, "cannot save: " + save.file.detail + "; nothing was imported");

  // The records are saved: the status says so whatever becomes of the report, which a closed pipe
  // only cuts short.
  KeepRunningWhenOutputCloses();
  if (!Write(ImportReport(facts, imported, plan)) && errno != EPIPE) {
    Fail(0, std::string("the records were saved, but this report could not be written: ") +
                std::strerror(errno));
  }
  return 0;
}

}  // namespace

int RunExchangeCommand(const ExchangeCommand& command) {
  UseBinaryStandardStreams();
  if (command.action == ExchangeAction::import) return Import(command);

  std::string fileBytes;
  if (!LoadRecords(fileBytes)) return 1;
  if (const size_t all = ReadSpecRecords(fileBytes).size();
      all > static_cast<size_t>(kMaxSpecRecords)) {
    Fail(0, RecordsFileShown() + " holds " + Counted(all) +
                "; as on the screens, only the first 14 are " +
                (command.action == ExchangeAction::list ? "listed" : "exported"));
  }
  switch (command.action) {
    case ExchangeAction::list: return Print(RecordListText(specTable));
    case ExchangeAction::exportCsv: return Print(RecordCsvText(specTable, command.excel));
    default: return Print(RecordJsonText(specTable));
  }
}
