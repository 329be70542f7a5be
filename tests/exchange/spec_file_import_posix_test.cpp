// A UserInfo.dat taken in whole: every record that the screens would read as it stands is taken,
// oldest first; the first line they would misread refuses the file, and an import of it through
// the program replaces the stored records byte for byte or leaves them as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/exchange_command.h"
#include "exchange/spec_file_import.h"
#include "platform/console/cp949.h"
#include "platform/paths/paths.h"
#include "records/spec_file_format.h"
#include "tests/records/spec_scratch_folder.h"

namespace {

using spec_testing::Fields;

const std::string kOld = SpecRecordLine(
    spec_testing::MakeRecord({"2023 01 02", "1990", "남자", "학사", "900", "800", "100"}));
// This record has an empty sixth field, so the cases built on it also show that a blank column is
// no reason for a refusal.
const std::string kNew =
    SpecRecordLine(spec_testing::MakeRecord({"2024 02 29", "1999", "여", "석사", "955", "", "99"}));

// One upload and what reading it must give: a record count, or -1 together with the line number,
// counted from 1, and a piece of the refusal's message.
struct DatCase {
  const char* name;
  std::string bytes;
  int records;          // read, oldest first; -1 when refused
  int refusedLine = 0;  // and the words of the refusal
  const char* words = "";
};

// The edits overwrite bytes instead of adding any, so apart from cut, which has 36, the damaged
// texts keep the 37 bytes of a whole record. A check of the total size alone would let them pass.
std::vector<DatCase> Cases() {
  std::string cut = kNew;
  cut.pop_back();
  std::string noSpace = kNew;
  noSpace[25] = '0';
  // Indexes count from 0 and the messages from 1, so index 3 is reported as byte 4, and index 17
  // below as byte 18.
  std::string control = kNew;
  control[3] = '\t';
  // The break at index 12 leaves twelve bytes before it, hence the expected "a line of 12 bytes".
  std::string lineBreakInside = kNew;
  lineBreakInside[12] = '\n';
  std::string split = kNew;  // a Hangul syllable whose trail byte is the gender's separator
  split.replace(19, 2, cp949::FromUtf8("여"));
  std::string notCp949 = kNew;
  notCp949[17] = static_cast<char>(0x80);
  return {
      {"no records", "", 0},
      {"as the screens write it", kOld + "\r\n" + kNew, 2},
      {"a line break after the last", kOld + "\r\n" + kNew + "\r\n", 2},
      {"bare LF", kOld + "\n" + kNew + "\n", 2},
      {"a blank line between", kOld + "\r\n\r\n" + kNew, -1, 2, "an empty line"},
      {"cut short", kOld + "\r\n" + cut, -1, 2, "a line of 36 bytes"},
      {"a field runs into the next", kOld + "\r\n" + noSpace, -1, 2, "no space after"},
      {"a tab", control, -1, 1, "a control byte at byte 4"},
      {"a line break inside a field", lineBreakInside, -1, 1, "a line of 12 bytes"},
      {"a character across a separator", split, -1, 1, "no space after"},
      {"no code page 949", notCp949, -1, 1, "no code page 949 text at byte 18"},
      {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(29, 'x'), -1, 1,
       "a line of 4 bytes"},
  };
}

TEST(SpecFileImport, RecordsAsTheScreensReadThemOrTheFirstLineTheyWouldMisread) {
  for (const DatCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const ImportedRecords imported = ReadSpecFileImport(c.bytes);
    if (c.records < 0) {
      // The assertion ends the test here, because the lines below dereference the error.
      ASSERT_TRUE(imported.error);
      EXPECT_EQ(imported.error->line, c.refusedLine) << imported.error->message;
      EXPECT_NE(imported.error->message.find(c.words), std::string::npos)
          << imported.error->message;
      EXPECT_TRUE(imported.oldestFirst.empty());
      continue;
    }
    ASSERT_FALSE(imported.error) << imported.error->message;
    ASSERT_EQ(imported.oldestFirst.size(), static_cast<size_t>(c.records));
    if (c.records == 2) {
      // Writing the records back gives one form for the CR LF and the bare LF uploads: CR LF
      // between records and none after the last.
      EXPECT_EQ(SpecFileBytes(imported.oldestFirst), kOld + "\r\n" + kNew);
    }
  }
}

TEST(SpecFileImport, ReplacesTheStoredRecordsWholeOrNotAtAll) {
  spec_testing::ScratchFolder folder;
  const std::string before = kOld;
  spec_testing::WriteBytes(paths::kRecordsFileName, before);

  // The first line is a valid record and only the second is bad, so an import that stored lines as
  // it read them would fail the comparison below.
  const ImportOutcome bad = ImportRecords(kNew + "\r\nshort", "UserInfo.dat", false, true);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.fault.find("UserInfo.dat, line 2: a line of 5 bytes"), std::string::npos)
      << bad.fault;
  EXPECT_EQ(spec_testing::ReadBytes(paths::kRecordsFileName), before);

  // Reading empty bytes gives no records and no error, yet the import must refuse them, or an
  // empty upload would wipe the stored records.
  const ImportOutcome empty = ImportRecords("", "UserInfo.dat", false, true);
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(spec_testing::ReadBytes(paths::kRecordsFileName), before);

  // Newest first and with one record twice: the import must neither sort nor drop duplicates. The
  // final CR LF of the upload is not stored.
  const std::string uploaded = kNew + "\r\n" + kOld + "\r\n" + kNew;
  const ImportOutcome good = ImportRecords(uploaded + "\r\n", "userinfo (1).DAT", false, true);
  EXPECT_EQ(good.status, 0) << good.fault;
  EXPECT_TRUE(good.saved);
  EXPECT_NE(good.report.find("holds 3 records"), std::string::npos) << good.report;
  EXPECT_EQ(spec_testing::ReadBytes(paths::kRecordsFileName), uploaded);
}

}  // namespace
