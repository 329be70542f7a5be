#include "records/spec_table_file.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/files/file_read.h"
#include "platform/files/locked_update.h"
#include "platform/messages/messages.h"
#include "platform/paths/paths.h"

namespace {

// UserInfo.dat as it stands under the lock.
struct DiskRecords {
  SpecTable table;                    // its first 14 records, as the screens load them
  std::vector<SpecRecord> pastTable;  // the records after them, oldest first
  std::string bytes;                  // what the file is to hold; its bytes as read until a change
  bool exists = false;
};

// The whole file: the table's records, then those past it.
std::string WholeFileBytes(const DiskRecords& disk) {
  std::vector<SpecRecord> all;
  for (int row = kMaxSpecRecords; row > disk.table.nextFreeRow; --row)
    all.push_back(disk.table.rows[row]);
  all.insert(all.end(), disk.pastTable.begin(), disk.pastTable.end());
  return SpecFileBytes(all);
}

bool SameRecord(const SpecRecord& a, const SpecRecord& b) {
  for (int f = 0; f < kSpecFieldCount; ++f) {
    if (std::strcmp(a.fields[f], b.fields[f]) != 0) return false;
  }
  return true;
}

// The row of `disk` that holds `seen`, which stood in row `row` of the table the user saw. Rows
// count from the oldest record, so another copy's additions leave it in place; its dropping of
// the oldest or a deletion moves it, and then the nearest equal record is it.
std::optional<int> FindSeenRecord(const SpecTable& disk, const SpecRecord& seen, int row) {
  std::optional<int> found;
  for (int r = disk.nextFreeRow + 1; r <= kMaxSpecRecords; ++r) {
    if (!SameRecord(disk.rows[r], seen)) continue;
    if (!found || std::abs(r - row) < std::abs(*found - row)) found = r;
  }
  return found;
}

files::Outcome MakeRecordsFolder() {
  // The user's own records folder is made on the first save.
  if (std::string reason; !paths::MakeRecordsFolder(&reason)) {
    return {files::Failure::other,
            messages::Fill(_("cannot make the records folder {folder}: {reason}"),
                           {{"folder", paths::RecordsFolderForDisplay()}, {"reason", reason}})};
  }
  return {};
}

// A change of the records that UserInfo.dat holds now, made under its lock. `change` edits the
// records read from the file, sets the bytes to write, and returns false to leave the file
// untouched.
template <typename Change>
SpecSave ChangeRecords(Change change) {
  SpecSave save;
  save.file = MakeRecordsFolder();
  if (!save.file.ok()) return save;
  const files::FileEdit edit = [&](const files::FileBytes& current) -> std::optional<std::string> {
    DiskRecords disk;
    disk.bytes = current.bytes;
    disk.exists = current.exists;
    LoadSpecTableFrom(current.bytes, disk.table);
    std::vector<SpecRecord> all = ReadSpecRecords(current.bytes);
    if (all.size() > static_cast<size_t>(kMaxSpecRecords)) {
      all.erase(all.begin(), all.begin() + kMaxSpecRecords);
      disk.pastTable = std::move(all);
    }
    if (!change(disk)) return std::nullopt;
    save.keptPastTable = static_cast<int>(disk.pastTable.size());
    return disk.bytes;
  };
  save.file = files::UpdateFile(UserInfoPath(), kMaxSpecFileBytes, edit);
  if (!save.file.ok()) save.keptPastTable = 0;
  return save;
}

// A change of the record the user saw in row `row`, found again in the file as it stands; refused
// (`recordGone`) when another copy changed or removed it meanwhile.
template <typename Change>
SpecSave ChangeSeenRecord(const SpecRecord& seen, int row, Change change) {
  bool gone = false;
  SpecSave save = ChangeRecords([&](DiskRecords& disk) {
    const std::optional<int> at = FindSeenRecord(disk.table, seen, row);
    if (!at) {
      gone = true;
      return false;
    }
    change(disk.table, *at);
    disk.bytes = WholeFileBytes(disk);
    return true;
  });
  save.recordGone = gone;
  return save;
}

// Whether `bytes` read back hold exactly the records of `table`.
bool ReadsAs(std::string_view bytes, const SpecTable& table) {
  const std::vector<SpecRecord> read = ReadSpecRecords(bytes);
  if (read.size() != static_cast<size_t>(SpecRecordCount(table.nextFreeRow))) return false;
  for (size_t i = 0; i < read.size(); ++i) {
    if (!SameSpecLine(read[i], table.rows[kMaxSpecRecords - i])) return false;
  }
  return true;
}

// Stores `record` as the newest of `disk`: appended after CR LF while there is room, or with 14
// stored the oldest dropped and the whole file written anew.
void AddRecord(DiskRecords& disk, const SpecRecord& record) {
  SpecTable& table = disk.table;
  if (table.nextFreeRow > 0) {
    std::string appended = disk.bytes;
    if (SpecRecordCount(table.nextFreeRow) > 0) appended += "\r\n";
    appended += SpecRecordLine(record);
    table.rows[table.nextFreeRow--] = record;
    // A last record cut short would take the new line into its fields: the file is then written
    // whole from what was read.
    disk.bytes = ReadsAs(appended, table) ? appended : SpecFileBytes(table);
    return;
  }
  for (int row = kMaxSpecRecords - 1; row >= 1; --row) table.rows[row + 1] = table.rows[row];
  table.rows[1] = record;
  disk.bytes = WholeFileBytes(disk);
}

}  // namespace

std::string UserInfoPath() { return paths::RecordsFile(); }

namespace {
files::Outcome lastLoad;
}  // namespace

const files::Outcome& SpecLoadOutcome() { return lastLoad; }

int LoadSpecTable() {
  const files::FileBytes file = files::ReadRegularFile(UserInfoPath(), kMaxSpecFileBytes);
  lastLoad = file.outcome;
  if (!file.outcome.ok()) {
    specTable.nextFreeRow = kMaxSpecRecords;
    return specTable.nextFreeRow;
  }
  return LoadSpecTableFrom(file.bytes);
}

SpecSave AddSpecRecords(std::span<const SpecRecord> records) {
  return ChangeRecords([&](DiskRecords& disk) {
    for (const SpecRecord& record : records) AddRecord(disk, record);
    return !records.empty();
  });
}

SpecSave AppendSpecRecord(int row) {
  if (row < 0 || row >= kSpecTableRows) return {};
  return AddSpecRecords(std::span(&specTable.rows[row], 1));
}

SpecSave ModifySpecRecord(int row, const SpecRecord& seen) {
  const SpecRecord changed = specTable.rows[row];
  return ChangeSeenRecord(seen, row, [&](SpecTable& disk, int at) { disk.rows[at] = changed; });
}

SpecSave DeleteSpecRecord(int row) {
  return ChangeSeenRecord(specTable.rows[row], row, [](SpecTable& disk, int at) {
    // The newer records each move one row toward row 14, keeping their order.
    for (int r = at; r >= disk.nextFreeRow + 2; --r) disk.rows[r] = disk.rows[r - 1];
    ++disk.nextFreeRow;
  });
}

SpecSave RewriteSpecFile() {
  return ChangeRecords([](DiskRecords& disk) {
    disk.bytes = WholeFileBytes(disk);
    return disk.exists;
  });
}

SpecSave UpdateSpecRecords(const SpecRecordsChange& change) {
  SpecSave save;
  save.file = MakeRecordsFolder();
  if (!save.file.ok()) return save;
  save.file = files::UpdateFile(UserInfoPath(), kMaxSpecFileBytes,
                                [&](const files::FileBytes& current) -> std::optional<std::string> {
                                  const std::optional<std::vector<SpecRecord>> records =
                                      change(ReadSpecRecords(current.bytes));
                                  if (!records) return std::nullopt;
                                  return SpecFileBytes(*records);
                                });
  return save;
}
