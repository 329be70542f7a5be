#include "records/spec_file_format.h"

#include <cstdio>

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

constexpr SpecField kFieldsAfterDate[] = {SpecField::birthYear, SpecField::gender,
                                          SpecField::education, SpecField::toeic,
                                          SpecField::teps,      SpecField::toefl};

// Calls `each` with every record of `bytes` in file order until it returns false. Each round
// takes at least one byte, so reading ends with the bytes.
template <typename Each>
void ForEachFileRecord(std::string_view bytes, Each each) {
  TextModeReader reader(bytes);
  SpecRecord record{};
  if (!reader.ReadRecordStart(record[SpecField::date])) return;
  for (;;) {
    for (SpecField field : kFieldsAfterDate) {
      reader.Skip();
      reader.ReadField(record[field], SpecFieldWidth(field));
    }
    if (!each(record)) return;
    // The line break that ends the record (with what is left of a longer line), then the next
    // record's date. Blank lines and a line break at the very end hold no record.
    char* nextDate = record[SpecField::date];
    if (reader.ReadField(nextDate, SpecFieldWidth(SpecField::date)) == TextModeReader::Read::end)
      return;
    if (!reader.ReadRecordStart(nextDate)) return;
  }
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

int LoadSpecTableFrom(std::string_view bytes, SpecTable& table) {
  // Only rows 14 down to 1 are written: the 14th record ends the reading.
  table.nextFreeRow = kMaxSpecRecords;
  ForEachFileRecord(bytes, [&](const SpecRecord& record) {
    table.rows[table.nextFreeRow--] = record;
    return table.nextFreeRow > 0;
  });
  return table.nextFreeRow;
}

std::vector<SpecRecord> ReadSpecRecords(std::string_view bytes) {
  std::vector<SpecRecord> records;
  ForEachFileRecord(bytes, [&](const SpecRecord& record) {
    records.push_back(record);
    return true;
  });
  return records;
}

std::string SpecRecordLine(const SpecRecord& record) {
  char line[kSpecFieldCount * kSpecFieldBuffer + 8];
  std::snprintf(line, sizeof line, kRecordFormat, record[SpecField::date],
                record[SpecField::birthYear], record[SpecField::gender],
                record[SpecField::education], record[SpecField::toeic], record[SpecField::teps],
                record[SpecField::toefl]);
  return line;
}

bool SameSpecLine(const SpecRecord& a, const SpecRecord& b) {
  return SpecRecordLine(a) == SpecRecordLine(b);
}

std::string SpecFileBytes(std::span<const SpecRecord> oldestFirst) {
  std::string text;
  for (size_t i = 0; i < oldestFirst.size(); ++i) {
    if (i > 0) text += '\n';
    text += SpecRecordLine(oldestFirst[i]);
  }
  return TextModeBytes(text);
}

std::string SpecFileBytes(const SpecTable& table) {
  std::vector<SpecRecord> oldestFirst;
  for (int row = kMaxSpecRecords; row > table.nextFreeRow; --row)
    oldestFirst.push_back(table.rows[row]);
  return SpecFileBytes(oldestFirst);
}
