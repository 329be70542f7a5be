#include <emscripten.h>

#include <fstream>
#include <optional>
#include <string>

#include "exchange/exchange_command.h"
#include "exchange/records_export.h"
#include "platform/files/file_read.h"
#include "platform/paths/paths.h"
#include "records/spec_file_format.h"

// The web page's calls into the records (platform/web/page/records.js): the CSV and JSON of the
// exchange, and an uploaded file taken in place of the stored records. The page makes them while
// the program waits for the user (a read or a pause), never in the middle of one of its saves, so
// an upload meets the screens as another copy's save does.
namespace {

// The last answer, kept until the next call: the page reads it as a C string.
std::string answer;

}  // namespace

extern "C" {

// Writes the stored records to `path` as --export writes them: "csv" for a spreadsheet (with the
// byte-order mark that spreadsheets want), else JSON. Returns 0, or 1 when UserInfo.dat cannot be
// read or the file cannot be written; tarvelin_records_message says why.
EMSCRIPTEN_KEEPALIVE int tarvelin_export_records(const char* path, const char* kind) {
  const files::FileBytes read = files::ReadRegularFile(paths::RecordsFile(), kMaxSpecFileBytes);
  if (!read.outcome.ok()) {
    answer = "cannot read: " + read.outcome.detail;
    return 1;
  }
  SpecTable table;
  LoadSpecTableFrom(read.bytes, table);
  const std::string text =
      std::string(kind) == "csv" ? RecordCsvText(table, true) : RecordJsonText(table);
  std::ofstream out(path, std::ios::binary);
  out << text;
  answer.clear();
  if (!out.flush()) answer = std::string("cannot write ") + path;
  return answer.empty() ? 0 : 1;
}

// Takes the file at `path` (named `name` by the user: UserInfo.dat, or CSV or JSON as exported)
// as --import --replace does, all or nothing. Returns --import's status (0 stored, 2 a file that
// cannot be taken, 1 a save that failed); tarvelin_records_message gives its report or fault.
EMSCRIPTEN_KEEPALIVE int tarvelin_upload_records(const char* path, const char* name) {
  std::string fault;
  const std::optional<std::string> bytes = ReadImportInput(path, name, &fault);
  if (!bytes) {
    answer = fault;
    return 2;
  }
  const ImportOutcome outcome = ImportRecords(*bytes, name, false, true);
  answer = outcome.fault.empty() ? outcome.report : outcome.fault;
  return outcome.status;
}

EMSCRIPTEN_KEEPALIVE const char* tarvelin_records_message() { return answer.c_str(); }

}  // extern "C"
