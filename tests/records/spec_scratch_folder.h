#pragma once
// A scratch folder made the current directory for one test, and records built from UTF-8 texts.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "records/spec_table.h"
#include "records/spec_table_file.h"
#include "tests/support/scratch_folder.h"

namespace spec_testing {

// The tests' scratch folder made the current directory for one test, with the table emptied.
class ScratchFolder : public testing_support::ScratchFolder {
 public:
  ScratchFolder() : testing_support::ScratchFolder("specbook") {
    MakeCurrent();
    specTable = SpecTable{};
  }
};

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

using Fields = std::array<std::string, kSpecFieldCount>;  // UTF-8, in SpecField order

inline SpecRecord MakeRecord(const Fields& fields) {
  SpecRecord record{};
  for (int i = 0; i < kSpecFieldCount; ++i)
    SetSpecField(record, static_cast<SpecField>(i), cp949::FromUtf8(fields[i]));
  return record;
}

// A record's fields as UTF-8 texts.
inline Fields FieldsOf(const SpecRecord& record) {
  Fields fields;
  for (int i = 0; i < kSpecFieldCount; ++i) fields[i] = cp949::ToUtf8(record.fields[i]);
  return fields;
}

// The record with number `number` in the table as the last load left it.
inline Fields RecordNumber(int number) {
  return FieldsOf(specTable.rows[SpecRecordRow(specTable.nextFreeRow, number)]);
}

// Appends through the input screen's path: load, type into the free row, append.
inline void AppendThroughLoad(const Fields& fields) {
  int nextFreeRow = LoadSpecTable();
  specTable.rows[nextFreeRow] = MakeRecord(fields);
  AppendSpecRecord(nextFreeRow);
}

// `count` file lines, each told apart by its number i: date 2000 01 ii, birth year 1980 + i,
// 남자, 학사, TOEIC 700 + i, TEPS 600 + i, TOEFL 90 + i.
inline std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "2000 01 %02d %4d %s %s %3d %3d %3d", i, 1980 + i,
                  cp949::FromUtf8("남자").c_str(), cp949::FromUtf8("학사").c_str(), 700 + i,
                  600 + i, 90 + i);
    lines.push_back(line);
  }
  return lines;
}

// File lines as the program stores them: CR LF between, none after the last.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
  return bytes;
}

}  // namespace spec_testing
