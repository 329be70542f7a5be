// Files edited by hand or damaged: read by position, never past the table, never without end.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/console/cp949.h"
#include "platform/paths/paths.h"
#include "records/spec_table.h"
#include "records/spec_table_file.h"
#include "tests/records/spec_scratch_folder.h"

namespace {

using spec_testing::Fields;
using spec_testing::FieldsOf;
using spec_testing::ReadBytes;
using spec_testing::ScratchFolder;
using spec_testing::WriteBytes;

// Feeds damaged or hand-edited bytes to the loader and checks what it makes of them. Each case in
// the table is written to a scratch file, loaded, compared with the expected count and records,
// then rewritten and loaded again. Fields are taken by position, so a wrong line length shifts the
// later fields instead of raising an error. The rewrite puts whatever was read into regular
// 37-byte lines, and a second rewrite must leave those bytes alone.
const std::string kLine1 = cp949::FromUtf8("1993 01 30 1993 남자 학사 990 990 120");
const std::string kLine2 = cp949::FromUtf8("2020 05 05 1994   여 석사 800 700  99");
const Fields kFields1 = {"1993 01 30", "1993", "남자", "학사", "990", "990", "120"};
const Fields kFields2 = {"2020 05 05", "1994", "  여", "석사", "800", "700", " 99"};
const Fields kEmpty = {"", "", "", "", "", "", ""};

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// `records` counts those that reach the table, 14 at most. A case with no records must leave
// `oldest` and `newest` unset, because the test would otherwise read rows that hold no record.
struct Case {
  const char* name;
  std::string bytes;
  int records;
  std::optional<Fields> oldest;  // the first line's record, when it is worth stating
  std::optional<Fields> newest;
  int pastTable = 0;  // records after the 14th, which a rewrite keeps
};

// In the shifted case the date ends at the break and the year comes from the next line; "gh " then
// completes the record, ten of the eleven bytes after it are stepped over, and the last "0"
// becomes a record of its own. The counts follow the same way: 5000 bytes give 1 + 105 whole
// records and one partial, 107; 3000 give 1 + 63, the 2 bytes over being skipped; 100 give two
// whole and one partial.
const Case kCases[] = {
    {"line break after the last record", kLine1 + "\r\n", 1, kFields1, kFields1},
    {"bare line feeds", kLine1 + "\n" + kLine2 + "\n", 2, kFields1, kFields2},
    {"blank lines before, between and after",
     "\r\n\n" + kLine1 + "\r\n\r\n\n" + kLine2 + "\r\n\r\n", 2, kFields1, kFields2},
    {"only line breaks", "\r\n\r\n\n", 0, {}, {}},
    {"a line a few bytes too long", kLine1 + "XYZ\r\n" + kLine2, 2, kFields1, kFields2},
    {"the last line cut short", kLine1 + "\r\n2020 05", 2, kFields1,
     (Fields{"2020 05", "", "", "", "", "", ""})},
    {"a short line shifts what follows", "1993 01 30\r\n2021 06 06 1995 abcd efgh 700 600 100", 2,
     Fields{"1993 01 30", "2021", "06 0", " 199", " ab", "d e", "gh "},
     Fields{"0", "", "", "", "", "", ""}},
    {"a lone carriage return is a byte of its field",
     kLine1.substr(0, 34) + "1\r0",
     1,
     Fields{"1993 01 30", "1993", "남자", "학사", "990", "990", "1\r0"},
     {}},
    {"NUL bytes end a field's text",
     kLine1.substr(0, 16) + std::string("\0\0", 2) + kLine1.substr(18),
     1,
     Fields{"1993 01 30", "1993", "", "학사", "990", "990", "120"},
     {}},
    {"fifteen records", Repeat(kLine1 + "\r\n", 14) + kLine2, 14, kFields1, kFields1, 1},
    // 37 bytes, then 47 a record (the rest of a line, up to 10 bytes, is stepped over first).
    {"one endless line", std::string(5000, 'x'), 14, {}, {}, 107 - 14},
    {"bytes that are not text", std::string(3000, '\xFF'), 14, {}, {}, 64 - 14},
    {"NUL bytes only", std::string(100, '\0'), 3, kEmpty, {}},
    {"thousands of line breaks", Repeat("\r\n", 20000), 0, {}, {}},
};

// Row 0 is the spare row: loading never writes it. Every field stays within its width.
void ExpectTableWhole(const SpecRecord& spareBefore) {
  EXPECT_EQ(std::memcmp(&specTable.rows[0], &spareBefore, sizeof spareBefore), 0)
      << "row 0 was written";
  for (int row = specTable.nextFreeRow + 1; row <= kMaxSpecRecords; ++row) {
    for (int f = 0; f < kSpecFieldCount; ++f) {
      const char* field = specTable.rows[row].fields[f];
      // An assertion that stops the helper, since the `strlen` and `strchr` below would run past a
      // field with no terminator.
      ASSERT_NE(std::memchr(field, '\0', kSpecFieldBuffer), nullptr);
      EXPECT_LE(std::strlen(field), static_cast<size_t>(kSpecFieldWidths[f]));
      // A line feed in a field would break the line when the record is rewritten. A carriage
      // return is not checked, because a lone one is kept as a byte of its field.
      EXPECT_EQ(std::strchr(field, '\n'), nullptr);
    }
  }
}

TEST(SpecTableMalformed, ReadByPositionWithinTheTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    WriteBytes(paths::kRecordsFileName, c.bytes);
    // A recognisable pattern in the spare row: were it all zeros, a stray write of zeros would go
    // unseen.
    std::memset(&specTable.rows[0], 'S', sizeof(SpecRecord));
    const SpecRecord spare = specTable.rows[0];

    EXPECT_EQ(LoadSpecTable(), kMaxSpecRecords - c.records);
    ExpectTableWhole(spare);
    if (c.oldest) {
      EXPECT_EQ(FieldsOf(specTable.rows[kMaxSpecRecords]), *c.oldest);
    }
    if (c.newest) {
      // The newest record is just below the free row, which is row 1 when the table is full and
      // row 14 when it holds one record.
      EXPECT_EQ(FieldsOf(specTable.rows[specTable.nextFreeRow + 1]), *c.newest);
    }
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName), c.bytes) << "loading changed the file";

    // Rewritten, the records come back in the format (those past the 14th too), and a second round
    // changes nothing.
    RewriteSpecFile();
    const std::string rewritten = ReadBytes(paths::kRecordsFileName);
    const size_t inFile = c.records + c.pastTable;
    // Fifteen records make 15 * 37 + 14 * 2 = 583 bytes. Zero is handled apart because `inFile -
    // 1` is unsigned and would wrap round.
    EXPECT_EQ(rewritten.size(), inFile ? inFile * 37u + (inFile - 1) * 2u : 0u);
    EXPECT_EQ(LoadSpecTable(), kMaxSpecRecords - c.records);
    RewriteSpecFile();
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName), rewritten);
  }
}

}  // namespace
