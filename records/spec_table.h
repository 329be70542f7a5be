#pragma once
#include <string_view>

// The user's spec records while a spec screen is shown. At rest they live in UserInfo.dat
// (spec_table_file.h); every showing of a spec screen loads them afresh.

// The seven fields of a record, in the order of the file's columns.
enum class SpecField : int { date, birthYear, gender, education, toeic, teps, toefl };

inline constexpr int kSpecFieldCount = 7;
// A field's buffer: its text and a terminating NUL.
inline constexpr int kSpecFieldBuffer = 16;
// How many bytes of text a field keeps: its width in the file.
inline constexpr int kSpecFieldWidths[kSpecFieldCount] = {10, 4, 4, 4, 3, 3, 3};

inline constexpr int SpecFieldWidth(SpecField field) {
  return kSpecFieldWidths[static_cast<int>(field)];
}

// Seven NUL-terminated code page 949 texts. A field never holds more than its file width.
struct SpecRecord {
  char fields[kSpecFieldCount][kSpecFieldBuffer];

  char* operator[](SpecField field) { return fields[static_cast<int>(field)]; }
  const char* operator[](SpecField field) const { return fields[static_cast<int>(field)]; }
};

inline constexpr int kSpecTableRows = 15;
inline constexpr int kMaxSpecRecords = 14;

// Rows nextFreeRow + 1 to 14 hold the records: row 14 the oldest (the file's first line), row
// nextFreeRow + 1 the newest. Rows 0 to nextFreeRow are free and nothing reads them before
// filling them. Row 0 never holds a stored record: it is the spare row a new record is typed
// into when all 14 are taken.
struct SpecTable {
  SpecRecord rows[kSpecTableRows];
  int nextFreeRow = kMaxSpecRecords;
};

// The one table of the program; every field starts empty.
extern SpecTable specTable;

inline constexpr int SpecRecordCount(int nextFreeRow) { return kMaxSpecRecords - nextFreeRow; }
// Record number 1 is the newest record; number k lives in row nextFreeRow + k.
inline constexpr int SpecRecordRow(int nextFreeRow, int number) { return nextFreeRow + number; }

// Puts `text` into the field, cut to the field's width. A cut never splits a two-byte
// character: when the width ends inside one, the cut moves before it.
void SetSpecField(SpecRecord& record, SpecField field, std::string_view text);
