#include "exchange/exchange_command.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_plan.h"
#include "exchange/import_report.h"
#include "exchange/records_export.h"
#include "exchange/records_import.h"
#include "exchange/spec_file_import.h"
#include "platform/files/file_read.h"
#include "platform/messages/messages.h"
#include "platform/paths/paths.h"
#include "platform/process/process.h"
#include "records/spec_table_file.h"

namespace {

using messages::Fill;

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
  return Fail(1, Fill(_("cannot write the output: {reason}"), {{"reason", std::strerror(errno)}}));
}

// UserInfo.dat in the records folder, for messages.
std::string RecordsFileShown() { return paths::AbsolutePath(paths::RecordsFile()); }

// UserInfo.dat loaded into the table; false, after saying why, when it exists but cannot be read.
bool LoadRecords(std::string& bytes) {
  files::FileBytes read = files::ReadRegularFile(paths::RecordsFile(), kMaxSpecFileBytes);
  if (!read.outcome.ok()) {
    Fail(1, Fill(_("cannot read: {reason}"), {{"reason", read.outcome.detail}}));
    return false;
  }
  bytes = std::move(read.bytes);
  LoadSpecTableFrom(bytes);
  return true;
}

// The bytes of `file`, at most kMaxImportBytes; nothing, with `fault` set, past that or when it
// cannot be read. Standard input and a named pipe (`<(...)`) are read as a file is.
std::optional<std::string> ReadBounded(std::FILE* file, const std::string& name,
                                       std::string* fault) {
  std::string bytes;
  char chunk[1 << 16];
  while (size_t got = std::fread(chunk, 1, sizeof chunk, file)) {
    if (bytes.size() + got > kMaxImportBytes) {
      *fault = Fill(_("{file} is larger than the {limit} an import takes; nothing was imported"),
                    {{"file", name}, {"limit", files::SizeText(kMaxImportBytes)}});
      return std::nullopt;
    }
    bytes.append(chunk, got);
  }
  if (std::ferror(file)) {
    *fault =
        Fill(_("cannot read {file}: {reason}"), {{"file", name}, {"reason", std::strerror(errno)}});
    return std::nullopt;
  }
  return bytes;
}

// A UserInfo.dat by its name's ending; else CSV or JSON by its content.
ImportedRecords ReadRecordsFile(std::string_view bytes, const std::string& name) {
  const std::string ending = ".dat";
  bool dat = name.size() > ending.size();
  for (size_t i = 0; dat && i < ending.size(); ++i)
    dat = std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) ==
          ending[i];
  return dat ? ReadSpecFileImport(bytes) : ReadImportedRecords(bytes);
}

int Import(const ExchangeCommand& command) {
  const std::string& name = command.importFile;
  std::string fault;
  std::optional<std::string> text = ReadImportInput(name, name, &fault);
  if (!text) return Fail(2, fault);
  const ImportOutcome outcome = ImportRecords(*text, name, command.dryRun, command.replace);
  if (!outcome.fault.empty()) return Fail(outcome.status, outcome.fault);
  if (command.dryRun || !outcome.saved) return Print(outcome.report);
  // The records are saved: the status says so whatever becomes of the report, which a closed pipe
  // only cuts short.
  process::KeepRunningWhenOutputCloses();
  if (!Write(outcome.report) && errno != EPIPE) {
    Fail(0, Fill(_("the records were saved, but this report could not be written: {reason}"),
                 {{"reason", std::strerror(errno)}}));
  }
  return 0;
}

}  // namespace

std::optional<std::string> ReadImportInput(const std::string& path, const std::string& name,
                                           std::string* fault) {
  if (path == "-") return ReadBounded(stdin, _("standard input"), fault);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *fault =
        Fill(_("cannot read {file}: {reason}"), {{"file", name}, {"reason", std::strerror(errno)}});
    return std::nullopt;
  }
  std::optional<std::string> bytes = ReadBounded(file, name, fault);
  std::fclose(file);
  return bytes;
}

ImportOutcome ImportRecords(std::string_view bytes, const std::string& name, bool dryRun,
                            bool replace) {
  ImportedRecords imported = ReadRecordsFile(bytes, name);
  if (imported.error) {
    return {2, "",
            Fill(_("{file}, line {line}: {reason}; nothing was imported"),
                 {{"file", name},
                  {"line", std::to_string(imported.error->line)},
                  {"reason", imported.error->message}})};
  }
  const ImportReportFacts facts{name, RecordsFileShown(), dryRun, replace};
  if (imported.oldestFirst.empty()) {
    // Replacing every stored record with none is more likely a file emptied by mistake.
    if (replace)
      return {2, "",
              Fill(_("{file} holds no records; --replace would remove every stored record, so "
                     "nothing was changed"),
                   {{"file", name}})};
    return {0, ImportReportOfNothing(facts, imported), ""};
  }

  // A dry run works on the file as it stands now; the import itself on the file as it stands
  // under the lock, so that a copy of the program saving meanwhile loses nothing and the
  // 14-record rule counts its records too.
  ImportPlan plan;
  if (dryRun) {
    files::FileBytes read = files::ReadRegularFile(paths::RecordsFile(), kMaxSpecFileBytes);
    if (!read.outcome.ok())
      return {1, "", Fill(_("cannot read: {reason}"), {{"reason", read.outcome.detail}})};
    plan = PlanImport(ReadSpecRecords(read.bytes), imported, replace);
    return {0, ImportReport(facts, imported, plan), ""};
  }
  const SpecSave save = UpdateSpecRecords(
      [&](const std::vector<SpecRecord>& stored) -> std::optional<std::vector<SpecRecord>> {
        plan = PlanImport(stored, imported, replace);
        if (!plan.changes) return std::nullopt;
        return plan.result;
      });
  if (!save.ok()) {
    return {1, "",
            Fill(_("cannot save: {reason}; nothing was imported"), {{"reason", save.file.detail}})};
  }
  return {0, ImportReport(facts, imported, plan), "", true};
}

int RunExchangeCommand(const ExchangeCommand& command) {
  process::BinaryStandardStreams();
  if (command.action == ExchangeAction::import) return Import(command);

  std::string fileBytes;
  if (!LoadRecords(fileBytes)) return 1;
  if (const size_t all = ReadSpecRecords(fileBytes).size();
      all > static_cast<size_t>(kMaxSpecRecords)) {
    const std::string count = std::to_string(all);
    Fail(0, Fill(command.action == ExchangeAction::list
                     ? messages::Plural(
                           "{file} holds {count} record; as on the screens, only the first 14 "
                           "are listed",
                           "{file} holds {count} records; as on the screens, only the first 14 "
                           "are listed",
                           all)
                     : messages::Plural(
                           "{file} holds {count} record; as on the screens, only the first 14 "
                           "are exported",
                           "{file} holds {count} records; as on the screens, only the first 14 "
                           "are exported",
                           all),
                 {{"file", RecordsFileShown()}, {"count", count}}));
  }
  switch (command.action) {
    case ExchangeAction::list: return Print(RecordListText(specTable));
    case ExchangeAction::exportCsv: return Print(RecordCsvText(specTable, command.excel));
    default: return Print(RecordJsonText(specTable));
  }
}
