#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The records from the command line, with no presenter and no sound: `--list`, `--export csv|json
// [--excel]` and `--import FILE [--dry-run] [--replace]`. Output goes to standard output, faults to
// standard error. The command line itself is read in app/.

enum class ExchangeAction { none, list, exportCsv, exportJson, import };

struct ExchangeCommand {
  ExchangeAction action = ExchangeAction::none;
  bool excel = false;      // --export csv: a byte-order mark first
  bool dryRun = false;     // --import: show what would change, change nothing
  bool replace = false;    // --import: the stored records become exactly the file's
  std::string importFile;  // --import: the file, or "-" for standard input
};

// Runs it on UserInfo.dat in the records folder chosen at start. The exit status: 0 done (an
// import whose records were saved, even when its report could not be written); 2 a file that
// cannot be imported (nothing is written then); 1 UserInfo.dat could not be read or saved, or the
// output of --list, --export or a dry run could not be written.
int RunExchangeCommand(const ExchangeCommand& command);

// The largest file an import takes. An export holds at most the 14 records the screens show, a
// few KiB; 1 MiB is some 25,000 rows of a spreadsheet, past any real history of specs, and keeps
// an import within a few tens of MiB of memory. A larger input is refused, saying the limit.
inline constexpr size_t kMaxImportBytes = size_t{1} << 20;

// The bytes of the file at `path` ("-": standard input; a named pipe is read as a file is), at
// most kMaxImportBytes; nothing, with `fault` saying why in terms of `name`, past that or when
// it cannot be read.
std::optional<std::string> ReadImportInput(const std::string& path, const std::string& name,
                                           std::string* fault);

// What an import made of a file's bytes (`name` as the user named the file: a name ending in
// ".dat" is read as a UserInfo.dat, any other as CSV or JSON), with the status of
// RunExchangeCommand: the report that --import prints, or the fault that it tells instead.
struct ImportOutcome {
  int status = 0;
  std::string report;
  std::string fault;
  bool saved = false;  // the import went through under the save lock (the file changed or not)
};
ImportOutcome ImportRecords(std::string_view bytes, const std::string& name, bool dryRun,
                            bool replace);
