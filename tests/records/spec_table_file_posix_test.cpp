// UserInfo.dat byte for byte as the Windows program writes and reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "platform/paths/paths.h"
#include "records/spec_table.h"
#include "records/spec_table_file.h"
#include "tests/records/spec_scratch_folder.h"

namespace {

using spec_testing::AppendThroughLoad;
using spec_testing::Fields;
using spec_testing::MakeRecord;
using spec_testing::ReadBytes;
using spec_testing::RecordNumber;
using spec_testing::ScratchFolder;
using spec_testing::WriteBytes;

// Pins the format of the records file by comparing exact bytes after appends, loads, rewrites,
// modifies and deletes. A record is a line of seven fixed-width fields in code page 949, oldest
// first, while the table fills from row 14 downwards, so the first line lands in row 14 and the
// newest record just above the free row. Most tests go through `AppendThroughLoad`, which reloads
// the table before each append, as the global `specTable` is shared by the calls. The last test
// needs no file and checks how typed text is cut to a field's width.
const Fields kFirst = {"1993 01 30", "1993", "남자", "학사", "990", "990", "120"};
const Fields kSecond = {"2020 05 05", "1994", "여", "석사", "800", "", "99"};

// The file lines of kFirst and kSecond, in code page 949.
const std::string kFirstLine = cp949::FromUtf8("1993 01 30 1993 남자 학사 990 990 120");
// Short values are padded on the left: the 2-byte gender becomes 4 bytes, the empty TEPS three
// spaces and "99" becomes " 99". That makes six spaces between "800" and "99", and the line keeps
// its 37 bytes.
const std::string kSecondLine = cp949::FromUtf8("2020 05 05 1994   여 석사 800      99");

// The scores stay within 101 to 114 and 201 to 214, which fill their fields, while TOEFL runs from
// 11 to 24 and so needs one space of padding in the file.
Fields Numbered(int i) {
  char date[24];
  std::snprintf(date, sizeof date, "2000 01 %02d", i);
  return {date,
          std::to_string(1980 + i),
          "남자",
          "학사",
          std::to_string(100 + i),
          std::to_string(200 + i),
          std::to_string(10 + i)};
}

TEST(SpecTableFile, FirstRecordIsOneLineWithoutBreakAndASecondComesAfterCrLf) {
  ScratchFolder folder;
  AppendThroughLoad(kFirst);
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), kFirstLine);
  ASSERT_EQ(kFirstLine.size(), 37u);

  AppendThroughLoad(kSecond);
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), kFirstLine + "\r\n" + kSecondLine);
  // Two lines of 37 bytes and one two-byte break; the last line has none.
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName).size(), 76u);
}

TEST(SpecTableFile, LoadKeepsLeadingSpacesOfEveryField) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, kFirstLine + "\r\n" + kSecondLine);
  // The return value is the free row: 14 rows less two records.
  EXPECT_EQ(LoadSpecTable(), 12);
  EXPECT_EQ(specTable.nextFreeRow, 12);
  // The first line is the oldest: row 14, record number 2.
  EXPECT_EQ(spec_testing::FieldsOf(specTable.rows[14]), kFirst);
  // The padding written to the file comes back as part of the text, so a loaded field can differ
  // from the one typed: "여" returns as "  여" and an empty TEPS as three spaces.
  Fields second = {"2020 05 05", "1994", "  여", "석사", "800", "   ", " 99"};
  EXPECT_EQ(RecordNumber(1), second);
  EXPECT_EQ(std::string(specTable.rows[13][SpecField::gender]).size(), 4u);
}

TEST(SpecTableFile, MissingAndEmptyFilesHoldNoRecords) {
  ScratchFolder folder;
  // A stale value, so that a load which finds no records and leaves `nextFreeRow` alone is
  // noticed.
  specTable.nextFreeRow = 3;
  EXPECT_EQ(LoadSpecTable(), 14);
  WriteBytes(paths::kRecordsFileName, "");
  specTable.nextFreeRow = 3;
  EXPECT_EQ(LoadSpecTable(), 14);
  EXPECT_EQ(specTable.nextFreeRow, 14);
}

TEST(SpecTableFile, FourteenAppendsMake544BytesAndLoadFull) {
  ScratchFolder folder;
  std::string expected;
  for (int i = 1; i <= 14; ++i) {
    AppendThroughLoad(Numbered(i));
    if (i > 1) expected += "\r\n";
    // The double space is the separator and the one byte of padding before the two-digit TOEFL
    // score.
    expected += cp949::FromUtf8(Numbered(i)[0] + " " + Numbered(i)[1] + " 남자 학사 " +
                                Numbered(i)[4] + " " + Numbered(i)[5] + "  " + Numbered(i)[6]);
  }
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), expected);
  // 14 * 37 bytes of records and 13 * 2 bytes of breaks: 518 + 26.
  EXPECT_EQ(expected.size(), 544u);

  // Free row 0 means the table is full.
  EXPECT_EQ(LoadSpecTable(), 0);
  EXPECT_EQ(RecordNumber(1)[0], "2000 01 14");   // the last line is the newest
  EXPECT_EQ(RecordNumber(14)[0], "2000 01 01");  // the first line is the oldest
}

TEST(SpecTableFile, EmptyFieldsAreWrittenAsSpacesAndReadBackAsSpaces) {
  ScratchFolder folder;
  AppendThroughLoad({"", "", "", "", "", "", ""});
  // 31 bytes of fields and 6 separators, all of them spaces.
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), std::string(37, ' '));
  LoadSpecTable();
  EXPECT_EQ(RecordNumber(1), (Fields{"          ", "    ", "    ", "    ", "   ", "   ", "   "}));
}

TEST(SpecTableFile, RewriteThenLoadGivesTheSameRows) {
  ScratchFolder folder;
  for (int i = 1; i <= 14; ++i) AppendThroughLoad(Numbered(i));
  const std::string appended = ReadBytes(paths::kRecordsFileName);
  LoadSpecTable();
  const SpecTable loaded = specTable;

  RewriteSpecFile();
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), appended);
  // Clears the table so that the rows compared below can come only from the file, not from the
  // earlier load.
  specTable = SpecTable{};
  EXPECT_EQ(LoadSpecTable(), 0);
  for (int row = 1; row <= 14; ++row)
    EXPECT_EQ(spec_testing::FieldsOf(specTable.rows[row]),
              spec_testing::FieldsOf(loaded.rows[row]));
}

TEST(SpecTableFile, DeletingTheLastRecordLeavesAnEmptyFile) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, kFirstLine);
  LoadSpecTable();
  // A single record is in row 14, the bottom of the table. Deleting it empties the file but does
  // not remove it.
  EXPECT_TRUE(DeleteSpecRecord(14).ok());
  EXPECT_TRUE(std::filesystem::exists(paths::kRecordsFileName));
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), "");
}

TEST(SpecTableFile, FifteenLinesLoadAsTheFirstFourteenAndEverySaveKeepsTheRest) {
  ScratchFolder folder;
  std::vector<std::string> lines;
  // Seventeen records, three more than the table holds. Each is a 10-byte date and 27 spaces, a
  // full 37-byte line, so a rewrite can give back the same bytes.
  for (int i = 1; i <= 17; ++i)
    lines.push_back(cp949::FromUtf8(Numbered(i)[0]) + std::string(27, ' '));
  const std::string file = spec_testing::Joined(lines);
  WriteBytes(paths::kRecordsFileName, file);
  EXPECT_EQ(LoadSpecTable(), 0);
  EXPECT_EQ(RecordNumber(14)[0], "2000 01 01");
  EXPECT_EQ(RecordNumber(1)[0], "2000 01 14");
  SpecSave save = RewriteSpecFile();
  EXPECT_EQ(save.keptPastTable, 3);
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), file);

  // A change to the 14 the screens show leaves the records after them as they were.
  const SpecRecord seen = specTable.rows[1];
  SetSpecField(specTable.rows[1], SpecField::toeic, "999");
  EXPECT_EQ(ModifySpecRecord(1, seen).keptPastTable, 3);
  std::vector<std::string> changed = lines;
  changed[13].replace(26, 3, "999");
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), spec_testing::Joined(changed));

  LoadSpecTable();
  EXPECT_EQ(DeleteSpecRecord(14).keptPastTable, 3);
  changed.erase(changed.begin());
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), spec_testing::Joined(changed));

  // An added record drops the oldest, as designed, and stands as the newest the screens show.
  AppendThroughLoad(kFirst);
  changed.erase(changed.begin());
  // The 16 lines left by the delete lose their oldest, and the 13 others that the table showed
  // stay in front. The new line goes in at index 13, ahead of the two past the table; at the end
  // of the file it would be out of the screens' reach.
  changed.insert(changed.begin() + 13, kFirstLine);
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), spec_testing::Joined(changed));
  LoadSpecTable();
  EXPECT_EQ(RecordNumber(1), kFirst);
}

// A file whose last record was cut short (a crash in the middle of rewriting it in place, an
// edit): a new record is never glued to the cut one, and the file is written whole from what was
// read.
TEST(SpecTableFile, ANewRecordIsNeverAppendedToARecordCutShort) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, kFirstLine + "\r\n2020 05 05 19");
  AppendThroughLoad(kSecond);
  // The cut year "19" is read as a short field and written back as "  19". That makes 15 bytes
  // with the date, and 22 spaces complete the 37.
  const std::string cut = "2020 05 05   19" + std::string(22, ' ');
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), kFirstLine + "\r\n" + cut + "\r\n" + kSecondLine);
  EXPECT_EQ(LoadSpecTable(), 11);
  EXPECT_EQ(RecordNumber(1), (Fields{"2020 05 05", "1994", "  여", "석사", "800", "   ", " 99"}));

  // A line break after the last whole record is no cut: the new line goes after it.
  WriteBytes(paths::kRecordsFileName, kFirstLine + "\r\n");
  AppendThroughLoad(kSecond);
  // The blank line between the records is harmless, since loading skips empty lines.
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), kFirstLine + "\r\n\r\n" + kSecondLine);
}

TEST(SpecTableFile, AppendKeepsTheFileModeAndLeavesNoOtherFile) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, kFirstLine);
  std::filesystem::permissions(paths::kRecordsFileName, std::filesystem::perms(0640));
  AppendThroughLoad(kSecond);
  // A save that put a new file in place of the old one without copying its mode would fail here.
  EXPECT_EQ(std::filesystem::status(paths::kRecordsFileName).permissions(),
            std::filesystem::perms(0640));
  int files = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(SpecTableFile, ALinkedFileIsWrittenThroughItsLink) {
  ScratchFolder folder;
  std::filesystem::create_directory("kept");
  WriteBytes("kept/records.dat", kFirstLine);
  std::filesystem::create_symlink("kept/records.dat", paths::kRecordsFileName);
  AppendThroughLoad(kSecond);
  // Both checks are needed: replacing the link with a plain file would leave the target without
  // the new record, and the path would no longer be a link.
  EXPECT_TRUE(std::filesystem::is_symlink(paths::kRecordsFileName));
  EXPECT_EQ(ReadBytes("kept/records.dat"), kFirstLine + "\r\n" + kSecondLine);
}

// Typed values are cut to the field's width, never inside a two-byte character.
TEST(SpecTableFile, FieldCutKeepsWidthAndWholeCharacters) {
  struct Case {
    SpecField field;
    std::string typed;  // code page 949
    std::string kept;
  };
  const std::string nam = cp949::FromUtf8("남"), ja = cp949::FromUtf8("자"),
                    yeo = cp949::FromUtf8("여");
  // Widths count bytes, and gender has 4. "남자여" is 6 bytes and keeps two syllables; "abc남" is 5,
  // and as a cut at 4 would split the syllable, just "abc" stays. TOEIC has 3 bytes, so "9남" fits
  // whole and "99남" loses its syllable.
  const Case cases[] = {
      {SpecField::date, "1993 01 30 12:00", "1993 01 30"},
      {SpecField::toeic, "1000", "100"},
      {SpecField::toefl, "12", "12"},
      {SpecField::gender, nam + ja + yeo, nam + ja},
      {SpecField::gender, "a" + nam, "a" + nam},
      {SpecField::gender, "ab" + nam, "ab" + nam},
      {SpecField::gender, "abc" + nam, "abc"},
      {SpecField::toeic, "9" + nam, "9" + nam},
      {SpecField::toeic, "99" + nam, "99"},
      {SpecField::education, "abc\xB3", "abc\xB3"},  // a lone lead byte is one byte
      {SpecField::birthYear, "", ""},
  };
  for (const Case& c : cases) {
    SpecRecord record{};
    SetSpecField(record, c.field, c.typed);
    EXPECT_EQ(record[c.field], c.kept) << "typed " << cp949::ToUtf8(c.typed);
  }
}

}  // namespace
