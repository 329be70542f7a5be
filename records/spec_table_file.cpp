#include "records/spec_table_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/files/file_read.h"
#include "platform/files/locked_update.h"
#include "platform/paths/paths.h"

namespace {

constexpr const char* kRecordFormat = "%10s %4s %4s %4s %3s %3s %3s";

// Reads the bytes as the Windows program's text-mode stream did: CR LF comes back as one '\n';
// a bare LF is a line break too; every other byte, NUL and lone CR included, is itself.
class TextModeReader {
 public:
  explicit TextModeReader(std::string_view bytes) : bytes_(bytes) {}

  int Get() {
    if (at_ == bytes_.size()) return EOF;
    const int c = static_cast<unsigned char>(bytes_[at_++]);
    if (c == '\r' && at_ < bytes_.size() && bytes_[at_] == '\n') {
      ++at_;
      return '\n';
    }
    return c;
  }

  // Steps over the separating space, or whatever stands in its place.
  void Skip() { Get(); }

  enum class Read { end, blankLine, text };

  // Reads at most `width` characters into `field`, stopping early after a line break, which is
  // taken from the stream but not kept. `end`: the stream ended before any character, and the
  // field is empty; `blankLine`: the first character was a line break.
  Read ReadField(char* field, int width) {
    int length = 0;
    Read read = Read::end;
    while (length < width) {
      int c = Get();
      if (c == EOF) break;
      if (c == '\n') {
        if (read == Read::end) read = Read::blankLine;
        break;
      }
      read = Read::text;
      field[length++] = static_cast<char>(c);
    }
    field[length] = '\0';
    return read;
  }

  // Reads the date that begins a record, passing over blank lines. False at the end of the stream.
  bool ReadRecordStart(char* date) {
    Read read;
    do {
      read = ReadField(date, SpecFieldWidth(SpecField::date));
    } while (read == Read::blankLine);
    return read == Read::text;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

constexpr SpecField kFieldsAfterDate[] = {SpecField::birthYear, SpecField::gender, SpecField::education,
                                          SpecField::toeic,     SpecField::teps,   SpecField::toefl};

std::string RecordLine(const SpecRecord& record) {
  char line[kSpecFieldCount * kSpecFieldBuffer + 8];
  std::snprintf(line, sizeof line, kRecordFormat, record[SpecField::date], record[SpecField::birthYear],
                record[SpecField::gender], record[SpecField::education], record[SpecField::toeic],
                record[SpecField::teps], record[SpecField::toefl]);
  return line;
}

// What a text-mode stream of the Windows program stores for `text`: every '\n' as CR LF.
std::string TextModeBytes(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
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

// A change of the records that UserInfo.dat holds now, made under its lock. `change` edits the
// table read from the file and returns false to leave the file untouched.
template <typename Change>
SpecSave ChangeRecords(Change change) {
  SpecSave save;
  // The user's own records folder is made on the first save.
  if (std::string reason; !paths::MakeRecordsFolder(&reason)) {
    save.file = {files::Failure::other, "cannot make the records folder " + paths::RecordsFolderForDisplay() + ": " + reason};
    return save;
  }
  save.file = files::UpdateFile(UserInfoPath(), [&](const files::FileBytes& current) -> std::optional<std::string> {
    SpecTable disk;
    LoadSpecTableFrom(current.bytes, disk);
    std::string bytes = current.bytes;
    if (!change(disk, bytes, current.exists)) return std::nullopt;
    return bytes;
  });
  return save;
}

// A change of the record the user saw in row `row`, found again in the file as it stands; refused
// (`recordGone`) when another copy changed or removed it meanwhile.
template <typename Change>
SpecSave ChangeSeenRecord(const SpecRecord& seen, int row, Change change) {
  bool gone = false;
  SpecSave save = ChangeRecords([&](SpecTable& disk, std::string& bytes, bool) {
    const std::optional<int> at = FindSeenRecord(disk, seen, row);
    if (!at) {
      gone = true;
      return false;
    }
    change(disk, *at);
    bytes = SpecFileBytes(disk);
    return true;
  });
  save.recordGone = gone;
  return save;
}

// Stores `record` as the newest of `disk`, whose file holds `bytes`: appended after CR LF, or
// with 14 stored the oldest dropped (kept in `dropped` when given) and the whole file written anew.
void AddRecord(SpecTable& disk, std::string& bytes, const SpecRecord& record, std::vector<SpecRecord>* dropped) {
  if (disk.nextFreeRow > 0) {
    if (SpecRecordCount(disk.nextFreeRow) > 0) bytes += "\r\n";
    bytes += TextModeBytes(RecordLine(record));
    disk.rows[disk.nextFreeRow--] = record;
    return;
  }
  if (dropped) dropped->push_back(disk.rows[kMaxSpecRecords]);
  for (int row = kMaxSpecRecords - 1; row >= 1; --row) disk.rows[row + 1] = disk.rows[row];
  disk.rows[1] = record;
  bytes = SpecFileBytes(disk);
}

}  // namespace

std::string UserInfoPath() { return paths::RecordsFile(); }

int LoadSpecTableFrom(std::string_view bytes, SpecTable& table) {
  int& nextFreeRow = table.nextFreeRow;
  nextFreeRow = kMaxSpecRecords;
  TextModeReader reader(bytes);
  if (!reader.ReadRecordStart(table.rows[kMaxSpecRecords][SpecField::date])) return nextFreeRow;
  // Fields are read by position: a separator is stepped over, never looked for. Each round
  // counts one record, so at most 14 rounds run and only rows 1 to 14 are written.
  for (;;) {
    SpecRecord& record = table.rows[nextFreeRow];
    for (SpecField field : kFieldsAfterDate) {
      reader.Skip();
      reader.ReadField(record[field], SpecFieldWidth(field));
    }
    --nextFreeRow;
    if (nextFreeRow == 0) break;
    char* nextDate = table.rows[nextFreeRow][SpecField::date];
    // The line break that ends the record (with what is left of a longer line), then the next
    // record's date. Blank lines and a line break at the very end hold no record.
    if (reader.ReadField(nextDate, SpecFieldWidth(SpecField::date)) == TextModeReader::Read::end) break;
    if (!reader.ReadRecordStart(nextDate)) break;
  }
  return nextFreeRow;
}

int LoadSpecTable() {
  const files::FileBytes file = files::ReadRegularFile(UserInfoPath());
  if (!file.outcome.ok()) {
    specTable.nextFreeRow = kMaxSpecRecords;
    return specTable.nextFreeRow;
  }
  return LoadSpecTableFrom(file.bytes);
}

std::string SpecFileBytes(const SpecTable& table) {
  std::string text;
  for (int row = kMaxSpecRecords; row > table.nextFreeRow; --row) {
    text += RecordLine(table.rows[row]);
    if (row - 1 > table.nextFreeRow) text += '\n';
  }
  return TextModeBytes(text);
}

SpecSave AddSpecRecords(std::span<const SpecRecord> records, std::vector<SpecRecord>* dropped) {
  return ChangeRecords([&](SpecTable& disk, std::string& bytes, bool) {
    if (dropped) dropped->clear();
    for (const SpecRecord& record : records) AddRecord(disk, bytes, record, dropped);
    return !records.empty();
  });
}

std::string SpecFileBytesAdding(std::string_view bytes, std::span<const SpecRecord> records,
                                std::vector<SpecRecord>* dropped) {
  SpecTable disk;
  LoadSpecTableFrom(bytes, disk);
  std::string added(bytes);
  for (const SpecRecord& record : records) AddRecord(disk, added, record, dropped);
  return added;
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

std::string SpecRecordLine(const SpecRecord& record) { return RecordLine(record); }

SpecSave RewriteSpecFile() {
  return ChangeRecords([](SpecTable& disk, std::string& bytes, bool exists) {
    bytes = SpecFileBytes(disk);
    return exists;
  });
}
