// Saves made from the file as it stands: another copy's additions are kept, a change to a record
// that the other copy changed or removed is refused, and two copies adding at once lose nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "platform/paths/paths.h"
#include "records/spec_table.h"
#include "records/spec_table_file.h"
#include "tests/records/spec_scratch_folder.h"

namespace {

using spec_testing::Joined;
using spec_testing::NumberedLines;
using spec_testing::ReadBytes;
using spec_testing::ScratchFolder;
using spec_testing::WriteBytes;

// Checks that a save is decided by the records file on disk, not by the table loaded before it.
// The stale-table tests load, overwrite or remove the file behind the table's back, save through
// the loaded row and then compare the file's bytes. The other tests plant leftover files beside
// the records, or fork two processes that add to one file. All of them work on the global
// `specTable` and on a file in the current directory, so a `ScratchFolder` has to exist before the
// first write or load.
const std::string kTyped = cp949::FromUtf8("2024 02 29 1999 여자 석사 955 870 111");

SpecRecord TypedRecord() {
  return spec_testing::MakeRecord({"2024 02 29", "1999", "여자", "석사", "955", "870", "111"});
}

std::vector<std::string> Lines(int count) { return NumberedLines(count); }

// The user loaded `shown` lines; the other copy then left `meanwhile` on disk; the user changes
// record `number` as they saw it.
struct StaleCase {
  const char* name;
  int shown;
  std::vector<std::string> meanwhile;
  int number;
  bool refused;
  std::vector<std::string> afterModify;  // when not refused: the file after the TOEIC becomes 999
};

// Offset 26 is where TOEIC starts in a 37-byte line: date 10, year 4, gender 4 and education 4
// bytes, each followed by one space, give 11 + 5 + 5 + 5 = 26. It counts code page 949 bytes, two
// to a Hangul syllable, so a UTF-8 line would be changed in the wrong place.
std::string WithToeic999(std::string line) { return line.replace(26, 3, "999"); }

// Record numbers count from the newest, which is the last line, so record n of `shown` lines is at
// index `shown - n`: record 2 of 5 is index 3. In the dropped case, record 13 of 14 is index 1
// when loaded and index 0 once the oldest line is gone, so a save that trusted the old position
// would hit the wrong line.
std::vector<StaleCase> StaleCases() {
  const std::vector<std::string> five = Lines(5), six = Lines(6);
  std::vector<std::string> changed = five;
  changed[3] = WithToeic999(changed[3]);  // record 2 of 5
  std::vector<std::string> removed = five;
  removed.erase(removed.begin() + 3);
  std::vector<std::string> modifiedAfterAppend = six;
  modifiedAfterAppend[3] = WithToeic999(modifiedAfterAppend[3]);
  const std::vector<std::string> fourteen = Lines(14);
  std::vector<std::string> dropped(fourteen.begin() + 1, fourteen.end());
  dropped.push_back(kTyped);
  std::vector<std::string> modifiedAfterDrop = dropped;
  modifiedAfterDrop[0] =
      WithToeic999(modifiedAfterDrop[0]);  // the oldest but one is now the oldest
  return {
      {"changed meanwhile", 5, changed, 2, true, {}},
      {"removed meanwhile", 5, removed, 2, true, {}},
      {"file removed meanwhile", 5, {}, 2, true, {}},
      {"another record added meanwhile", 5, six, 2, false, modifiedAfterAppend},
      {"the oldest dropped by a fifteenth", 14, dropped, 13, false, modifiedAfterDrop},
  };
}

TEST(SpecSave, ModifyAndDeleteOfARecordChangedMeanwhileAreRefused) {
  for (const StaleCase& c : StaleCases()) {
    for (bool modify : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (modify ? ", modify" : ", delete"));
      ScratchFolder folder;
      WriteBytes(paths::kRecordsFileName, Joined(Lines(c.shown)));
      const int nextFreeRow = LoadSpecTable();
      const int row = SpecRecordRow(nextFreeRow, c.number);
      // A copy, taken before the edit below, because the modify overwrites the row and the save
      // still needs the values the user saw to find the record in the file.
      const SpecRecord seen = specTable.rows[row];
      // An empty `meanwhile` stands for a missing file. Writing `Joined({})` would leave an empty
      // file instead, which is a different case.
      if (c.meanwhile.empty()) {
        std::filesystem::remove(paths::kRecordsFileName);
      } else {
        WriteBytes(paths::kRecordsFileName, Joined(c.meanwhile));
      }
      const std::string before = ReadBytes(paths::kRecordsFileName);

      SpecSave save;
      if (modify) {
        SetSpecField(specTable.rows[row], SpecField::toeic, "999");
        save = ModifySpecRecord(row, seen);
      } else {
        // The delete passes no separate copy: the row is unedited and still holds what was loaded.
        save = DeleteSpecRecord(row);
      }
      // A refusal is not a file error: `file` stays ok and `recordGone` alone reports it.
      EXPECT_TRUE(save.file.ok()) << save.file.detail;
      EXPECT_EQ(save.recordGone, c.refused);
      if (c.refused) {
        EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before);
        // `ReadBytes` gives "" for a missing file as well as for an empty one, so the byte
        // comparison can't notice a refusal that creates an empty file.
        EXPECT_EQ(std::filesystem::exists(paths::kRecordsFileName), !c.meanwhile.empty())
            << "a refusal made the file";
      } else if (modify) {
        EXPECT_EQ(ReadBytes(paths::kRecordsFileName), Joined(c.afterModify));
      } else {
        std::vector<std::string> lines = c.meanwhile;
        // The expected line is found by its text, since its index may have moved. `find` must
        // succeed, as erasing `end()` is undefined; the cases that are not refused keep the line
        // in `meanwhile`.
        lines.erase(std::find(lines.begin(), lines.end(), Lines(c.shown)[c.shown - c.number]));
        EXPECT_EQ(ReadBytes(paths::kRecordsFileName), Joined(lines));
      }
    }
  }
}

// The line break and the 14-record rule come from the file, not from the table loaded earlier.
TEST(SpecSave, AnAppendDecidesFromTheFileAsItStands) {
  struct Case {
    const char* name;
    int shown;
    int meanwhile;
    std::vector<std::string> after;
  };
  // What each append must leave: the first case needs a line break although the table was loaded
  // empty, the second drops the oldest line although the table had room, and the third drops
  // nothing although the table was full.
  std::vector<std::string> one = Lines(1), fourteen = Lines(14), five = Lines(5);
  one.push_back(kTyped);
  fourteen.erase(fourteen.begin());
  fourteen.push_back(kTyped);
  five.push_back(kTyped);
  const Case cases[] = {
      {"empty when shown, one record now", 0, 1, one},
      {"three when shown, fourteen now", 3, 14, fourteen},
      {"fourteen when shown, five now", 14, 5, five},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    WriteBytes(paths::kRecordsFileName, Joined(Lines(c.shown)));
    const int nextFreeRow = LoadSpecTable();
    // With fourteen records loaded the free row is 0, the spare row, so typing here overwrites no
    // loaded record.
    specTable.rows[nextFreeRow] = TypedRecord();
    WriteBytes(paths::kRecordsFileName, Joined(Lines(c.meanwhile)));
    EXPECT_TRUE(AppendSpecRecord(nextFreeRow).ok());
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName), Joined(c.after));
  }
}

TEST(SpecSave, TemporariesLeftByAKilledSaveGoAtTheNextSave) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, Joined(Lines(2)));
  WriteBytes(".UserInfo.dat.tarvelin-save-k1ll3d", "torn");
  EXPECT_TRUE(AddSpecRecords(std::vector<SpecRecord>{TypedRecord()}).ok());
  int files = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
  // The records file alone is left: the save removed the torn temporary and left none of its own.
  EXPECT_EQ(files, 1);

  // Files a person keeps beside the records are theirs, whatever their names look like.
  for (const char* own : {".UserInfo.dat.backup", ".UserInfo.dat.2024v1"}) WriteBytes(own, "mine");
  EXPECT_TRUE(AddSpecRecords(std::vector<SpecRecord>{TypedRecord()}).ok());
  EXPECT_EQ(ReadBytes(".UserInfo.dat.backup"), "mine");
  EXPECT_EQ(ReadBytes(".UserInfo.dat.2024v1"), "mine");
}

// Two processes adding records one at a time to one file, starting from `stored`.
TEST(SpecSave, TwoCopiesAddingAtOnceLoseNothing) {
  constexpr int kEach = 6;
  for (int stored : {0, 8}) {
    SCOPED_TRACE(stored);
    ScratchFolder folder;
    WriteBytes(paths::kRecordsFileName, Joined(Lines(stored)));
    std::vector<pid_t> children;
    for (int copy = 0; copy < 2; ++copy) {
      // Empties the stdio buffers first, since a forked child inherits a copy of unwritten text
      // and could print it a second time.
      std::fflush(nullptr);
      pid_t child = fork();
      if (child == 0) {
        int failures = 0;
        for (int i = 0; i < kEach; ++i) {
          SpecRecord record = TypedRecord();
          // The date carries the copy and the turn, such as "copy 1 4". Its 8 bytes fit the
          // 10-byte field, so nothing that identifies the record is cut off.
          SetSpecField(record, SpecField::date,
                       "copy " + std::to_string(copy) + " " + std::to_string(i));
          failures += !AddSpecRecords(std::vector<SpecRecord>{record}).ok();
        }
        // Ends the child here, so it neither goes on with the parent's checks nor destroys
        // `folder`. The failure count, at most 6, fits in an exit status.
        _exit(failures);
      }
      children.push_back(child);
    }
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string bytes = ReadBytes(paths::kRecordsFileName);
    // From 0 stored, 12 records remain; from 8, the 20 are limited to 14, so the six oldest stored
    // lines go and all 12 added ones stay.
    const int records = std::min(stored + 2 * kEach, kMaxSpecRecords);
    // Each record takes 37 bytes and a two-byte break, except that the last has no break: 12 * 39
    // - 2 = 466 and 14 * 39 - 2 = 544.
    ASSERT_EQ(bytes.size(), records * 39u - 2) << "lost or glued records";
    EXPECT_EQ(LoadSpecTable(), kMaxSpecRecords - records);
    // Every added record is there, each copy's in its own order.
    for (int copy = 0; copy < 2; ++copy) {
      size_t at = 0;
      for (int i = 0; i < kEach; ++i) {
        // Each search starts where the previous record was found, so a record out of order counts
        // as missing. The surrounding spaces are the field's left padding and the separator after
        // it.
        at = bytes.find(" copy " + std::to_string(copy) + " " + std::to_string(i) + " ", at);
        EXPECT_NE(at, std::string::npos) << "copy " << copy << " record " << i;
      }
    }
  }
}

}  // namespace
