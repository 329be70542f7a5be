#include "specbook/spec_table_file.h"

#include "platform/paths/paths.h"
#include "specbook/file_replace.h"
#include "specbook/spec_table.h"

namespace {

constexpr const char* kRecordFormat = "%10s %4s %4s %4s %3s %3s %3s";

// The user's own records folder is made on the first save.
bool MakeRecordsFolder() {
  std::string reason;
  if (paths::MakeRecordsFolder(&reason)) return true;
  std::fprintf(stderr, "tarvelin: cannot make the records folder: %s\n", reason.c_str());
  return false;
}

// Reads a file as the Windows program's text-mode stream did: CR LF comes back as one '\n';
// a bare LF is a line break too; every other byte, NUL and lone CR included, is itself.
class TextModeReader {
 public:
  explicit TextModeReader(std::FILE* stream) : stream_(stream) {}

  int Get() {
    int c = std::getc(stream_);
    if (c != '\r') return c;
    int next = std::getc(stream_);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, stream_);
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
  std::FILE* stream_;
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

}  // namespace

int LoadSpecTableFrom(std::FILE* stream) {
  int& nextFreeRow = specTable.nextFreeRow;
  nextFreeRow = kMaxSpecRecords;
  TextModeReader reader(stream);
  if (!reader.ReadRecordStart(specTable.rows[kMaxSpecRecords][SpecField::date])) return nextFreeRow;
  // Fields are read by position: a separator is stepped over, never looked for. Each round
  // counts one record, so at most 14 rounds run and only rows 1 to 14 are written.
  for (;;) {
    SpecRecord& record = specTable.rows[nextFreeRow];
    for (SpecField field : kFieldsAfterDate) {
      reader.Skip();
      reader.ReadField(record[field], SpecFieldWidth(field));
    }
    --nextFreeRow;
    if (nextFreeRow == 0) break;
    char* nextDate = specTable.rows[nextFreeRow][SpecField::date];
    // The line break that ends the record (with what is left of a longer line), then the next
    // record's date. Blank lines and a line break at the very end hold no record.
    if (reader.ReadField(nextDate, SpecFieldWidth(SpecField::date)) == TextModeReader::Read::end) break;
    if (!reader.ReadRecordStart(nextDate)) break;
  }
  return nextFreeRow;
}

std::string UserInfoPath() { return paths::RecordsFile(); }

int LoadSpecTable() {
  std::FILE* stream = std::fopen(UserInfoPath().c_str(), "rb");
  if (!stream) {
    specTable.nextFreeRow = kMaxSpecRecords;
    return specTable.nextFreeRow;
  }
  int nextFreeRow = LoadSpecTableFrom(stream);
  std::fclose(stream);
  return nextFreeRow;
}

std::string SpecFileBytes() {
  std::string text;
  for (int row = kMaxSpecRecords; row > specTable.nextFreeRow; --row) {
    text += RecordLine(specTable.rows[row]);
    if (row - 1 > specTable.nextFreeRow) text += '\n';
  }
  return TextModeBytes(text);
}

void AppendSpecRecord(int row) {
  if (row < 0 || row >= kSpecTableRows) return;
  if (!MakeRecordsFolder()) return;
  std::optional<std::string> old = ReadFileBytes(UserInfoPath().c_str());
  if (!old) return;
  std::string line = RecordLine(specTable.rows[row]);
  if (specTable.nextFreeRow < kMaxSpecRecords) line.insert(0, "\n");
  ReplaceFile(UserInfoPath().c_str(), *old + TextModeBytes(line));
}

void RewriteSpecFile() {
  if (MakeRecordsFolder()) ReplaceFile(UserInfoPath().c_str(), SpecFileBytes());
}

std::string SpecRecordLine(const SpecRecord& record) { return RecordLine(record); }
