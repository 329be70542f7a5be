// The records from the command line through the real program: --list, --export and --import
// start no presenter, and an export imported into an empty folder gives the same UserInfo.dat.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "platform/files/file_lock.h"
#include "platform/paths/paths.h"
#include "records/spec_table.h"
#include "records/spec_table_file.h"
#include "tests/records/spec_scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using spec_testing::Fields;
using spec_testing::ReadBytes;
using spec_testing::ScratchFolder;
using spec_testing::WriteBytes;

// What one run left behind: the exit code, or 128 plus the signal number when a signal ended it,
// and everything it wrote to standard output and standard error.
struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the program in the current folder with no display and nothing on standard input.
ProgramRun Program(const std::string& arguments, const std::string& input = "/dev/null",
                   const std::string& launcher = "") {
  // The shell splits `arguments`, so a test can pass several options in one string, and '' in it
  // reaches the program as an empty argument. `launcher` stands directly before the quoted program
  // path, so a launcher has to end in a space.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + launcher +
                              "'" TARVELIN_EXE "' " + arguments + " < " + input +
                              " > out.txt 2> err.txt";
  // std::system returns a wait status, not an exit code. A program killed by a signal comes out as
  // 128 plus the signal number whether sh reports it that way or died of the signal itself.
  const int raw = std::system(command.c_str());
  ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), ReadBytes("out.txt"),
                 ReadBytes("err.txt")};
  // Removed only after both have been read into `run`, so that the folder holds just the test's
  // own files and those the program made; ABadRowWritesNothingAndNamesItsLine counts them.
  fs::remove("out.txt");
  fs::remove("err.txt");
  return run;
}

// A UserInfo.dat as the input screen writes it, from records typed oldest first.
std::string TypedFile(const std::vector<Fields>& oldestFirst) {
  // CR LF stands between records and not after the last one. A record is 37 bytes, so two records
  // make 37 + 2 + 37 = 76 bytes.
  std::string bytes;
  for (const Fields& fields : oldestFirst) {
    if (!bytes.empty()) bytes += "\r\n";
    bytes += SpecRecordLine(spec_testing::MakeRecord(fields));
  }
  return bytes;
}

// Korean text, empty fields, values of full width and of none, and the characters CSV and JSON
// quote or escape.
const std::vector<Fields> kTable = {
    {"1993 01 30", "1993", "남자", "학사", "990", "990", "120"},
    {"2020 05 05", "1994", "여", "석사", "800", "", "99"},
    {"", "", "", "", "", "", ""},
    {"2024,02,29", "\"99\"", "여자", "a,b", "\\n", "7 ", " 1"},
    {"날짜는다섯", "생년", "성별", "학력", "1", "22", "333"},
};

// A table filled to its limit of 14. The five sample records repeat, so the TOEIC field, index 4,
// is overwritten with 100 to 113: no two records are equal, and a swapped or lost one changes the
// file.
const std::vector<Fields> FourteenRecords() {
  std::vector<Fields> records;
  for (int i = 0; i < 14; ++i) {
    Fields fields = kTable[i % kTable.size()];
    fields[4] = std::to_string(100 + i);
    records.push_back(fields);
  }
  return records;
}

// Compares the stored bytes, not the parsed fields, so padding, record order and record separators
// have to survive the round trip too. The tables cover a partly filled file of 5 records and a
// full one of 14.
TEST(ExchangeProgram, ExportThenImportIntoAnEmptyFolderGivesTheSameFile) {
  for (const std::vector<Fields>& table : {kTable, FourteenRecords()}) {
    for (const char* format : {"csv", "csv --excel", "json"}) {
      ScratchFolder folder;
      fs::create_directory("mine");
      WriteBytes("mine/UserInfo.dat", TypedFile(table));
      const ProgramRun exported = Program(std::string("--records-dir mine --export ") + format);
      ASSERT_EQ(exported.status, 0) << exported.err;
      // The export is saved under a name without an extension and the import is told no format, so
      // the name gives no hint whether it holds CSV or JSON.
      WriteBytes("exported", exported.out);

      // The folder "fresh" does not exist yet; the import has to create it.
      const ProgramRun imported = Program("--records-dir fresh --import exported");
      EXPECT_EQ(imported.status, 0) << format << ": " << imported.err;
      EXPECT_EQ(ReadBytes("fresh/UserInfo.dat"), ReadBytes("mine/UserInfo.dat")) << format;
      // Fourteen records into an empty table just fit, so the report must not speak of dropped
      // ones.
      EXPECT_EQ(imported.out.find("dropped"), std::string::npos) << imported.out;
    }
  }
}

// The file holds the records oldest first, so the last one, kTable[3], is exported as number 1.
// Fields are right-aligned in the file, which makes a leading blank padding: " 1" comes out as 1,
// while the trailing blank of "7 " is kept. Its education "a,b" needs quotes in CSV, and its
// backslash is doubled only in JSON.
TEST(ExchangeProgram, ExportsAreUtf8NewestFirstWithTheNumbersOfTheTable) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, TypedFile({kTable[0], kTable[1], kTable[3]}));
  const ProgramRun csv = Program("--export csv");
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out,
            "number,date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\r\n"
            "1,\"2024,02,29\",\"\"\"99\"\"\",여자,\"a,b\",\\n,\"7 \",1\r\n"
            "2,2020 05 05,1994,여,석사,800,,99\r\n"
            "3,1993 01 30,1993,남자,학사,990,990,120\r\n");
  // --excel puts the UTF-8 byte order mark in front and changes nothing else.
  EXPECT_EQ(Program("--export csv --excel").out, "\xEF\xBB\xBF" + csv.out);

  const ProgramRun json = Program("--export json");
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(
      json.out,
      "[\n"
      "  {\"number\": 1, \"date\": \"2024,02,29\", \"birthYear\": \"\\\"99\\\"\", \"gender\": \"여자\", "
      "\"education\": \"a,b\", \"toeic\": \"\\\\n\", \"teps\": \"7 \", \"toefl\": \"1\"},\n"
      "  {\"number\": 2, \"date\": \"2020 05 05\", \"birthYear\": \"1994\", \"gender\": \"여\", "
      "\"education\": \"석사\", \"toeic\": \"800\", \"teps\": \"\", \"toefl\": \"99\"},\n"
      "  {\"number\": 3, \"date\": \"1993 01 30\", \"birthYear\": \"1993\", \"gender\": \"남자\", "
      "\"education\": \"학사\", \"toeic\": \"990\", \"teps\": \"990\", \"toefl\": \"120\"}\n"
      "]\n");
}

// The third record is written as raw bytes, 8 for the text and 29 blanks, which makes the full 37
// of a record. Its escape byte must be listed as '?', since a terminal would otherwise obey the
// sequence.
TEST(ExchangeProgram, ListShowsTheTableAlignedAndControlBytesAsTheScreenDoes) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName,
             TypedFile({kTable[0], kTable[1]}) + "\r\n" + "2025\x1b[2J" + std::string(29, ' '));
  const ProgramRun list = Program("--list");
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out,
            "번호       날짜   생년     성별      학력      토익      텝스   토플-iBT\n"
            "   1 2025?[2J" +
                std::string(59, ' ') +
                "\n"
                "   2 2020 05 05   1994       여      석사       800                   99\n"
                "   3 1993 01 30   1993     남자      학사       990       990        120\n");
  // An empty file is a table without records: the list still prints its heading, and the JSON is
  // an empty array, not empty output.
  ScratchFolder empty;
  WriteBytes(paths::kRecordsFileName, "");
  EXPECT_EQ(Program("--list").out,
            "번호       날짜   생년     성별      학력      토익      텝스   토플-iBT\n");
  EXPECT_EQ(Program("--export json").out, "[]\n");
}

// What the input screen leaves after adding each record in turn: appended while there is room,
// else the oldest dropped and the file rewritten.
std::string AddedOneByOne(const std::vector<Fields>& oldestFirst) {
  // Works on the records file in the current folder and on the global specTable. The table is
  // loaded again before each record because the free row depends on what the previous save left in
  // the file.
  for (const Fields& fields : oldestFirst) {
    const int nextFreeRow = LoadSpecTable();
    specTable.rows[nextFreeRow] = spec_testing::MakeRecord(fields);
    AppendSpecRecord(nextFreeRow);
  }
  return ReadBytes(paths::kRecordsFileName);
}

// Twelve stored records and three new ones make 15, so exactly one is dropped. The dates are words
// that cannot be ordered, so the rows count as newest first and are added from the bottom up:
// oldest, middle, newest.
TEST(ExchangeProgram, ImportAddsOldestFirstAsTheInputScreenAndTellsWhatTheRuleDropped) {
  ScratchFolder folder;
  const std::vector<Fields> stored(12, kTable[0]);
  const std::string before = TypedFile(stored);
  WriteBytes("import.csv",
             "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\n"
             "newest,1,,,,,\n"
             "middle,2,,,,,\n"
             "oldest,3,,,,,\n");
  WriteBytes(paths::kRecordsFileName, before);

  // The dry run goes first: it must leave the file as it was, and the real import then starts from
  // the same twelve records, which makes the two reports comparable.
  const ProgramRun dry = Program("--import import.csv --dry-run");
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before);
  const ProgramRun run = Program("--import import.csv");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string after = ReadBytes(paths::kRecordsFileName);

  // Puts the twelve records back after the import's result has been read, so that AddedOneByOne
  // starts from the same file as the import did.
  WriteBytes(paths::kRecordsFileName, before);
  EXPECT_EQ(after, AddedOneByOne({{"oldest", "3", "", "", "", "", ""},
                                  {"middle", "2", "", "", "", "", ""},
                                  {"newest", "1", "", "", "", "", ""}}));
  const std::string oldLine =
      "  1993 01 30   1993     남자      학사       990       990        120\n";
  const std::string shown = fs::current_path().string() + "/UserInfo.dat";
  const std::string blanks(50, ' ');
  EXPECT_EQ(run.out,
            "Read import.csv as UTF-8, separated by commas: 3 rows.\n"
            "Rows taken newest first, as exported (the date on line 2 reads as no date).\n"
            "Added 3 records to " +
                shown + ", oldest first:\n" + "      oldest      3" + blanks + "\n" +
                "      middle      2" + blanks + "\n" + "      newest      1" + blanks +
                "\n"
                "The 14-record rule dropped 1 record, oldest first:\n" +
                oldLine + shown + " holds 14 records.\n");
  // The dry run's report is the real one with three verbs changed. Each find takes the first
  // match, and if a verb were missing, replace would throw and fail the test.
  std::string wouldBe = run.out;
  wouldBe.replace(wouldBe.find("Added"), 5, "Would add");
  wouldBe.replace(wouldBe.find("dropped"), 7, "would drop");
  wouldBe.replace(wouldBe.find(" holds"), 6, " would hold");
  EXPECT_EQ(dry.out, wouldBe);
}

// A file made elsewhere with more than 14 records: the import keeps the newest 14 and names every
// record it drops, those past the 14th among them; a cut last record is read as it stands.
TEST(ExchangeProgram, ImportNamesEveryRecordItDropsAndNeverGluesToACutRecord) {
  ScratchFolder folder;
  // Dates run from 2000 01 11 to 2000 01 26, oldest first, so the dates in the report show which
  // records went.
  std::vector<Fields> sixteen;
  for (int i = 1; i <= 16; ++i)
    sixteen.push_back({"2000 01 " + std::to_string(10 + i), "", "", "", "", "", ""});
  WriteBytes(paths::kRecordsFileName, TypedFile(sixteen));
  const ProgramRun list = Program("--list");
  EXPECT_EQ(
      list.err,
      "tarvelin: " + fs::current_path().string() +
          "/UserInfo.dat holds 16 records; as on the screens, only the first 14 are listed\n");
  WriteBytes("one.csv",
             "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\n2024 01 01,,,,,,\n");
  // 16 stored and 1 imported make 17, so three go: 2000 01 11, 12 and 13. Two of them were already
  // over the limit before the import.
  const ProgramRun run = Program("--import one.csv");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("The 14-record rule dropped 3 records, oldest first:\n  2000 01 11"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\n  2000 01 13"), std::string::npos) << run.out;
  // Thirteen old records, from 2000 01 14 on, and the imported one fill the 14 places.
  std::vector<Fields> kept(sixteen.begin() + 3, sixteen.end());
  kept.push_back({"2024 01 01", "", "", "", "", "", ""});
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), TypedFile(kept));

  // The last record stops after two characters of the birth year. The import must keep it as a
  // record of its own, with "19" as the year, and start the new one after a line break.
  WriteBytes(paths::kRecordsFileName, TypedFile({kTable[0]}) + "\r\n2020 05 05 19");
  EXPECT_EQ(Program("--import one.csv").status, 0);
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName),
            TypedFile({kTable[0], {"2020 05 05", "19", "", "", "", "", ""}, kept.back()}));
}

// Row 1 is the newest, as in an export. With the stored record there are 10001, of which 14 stay
// and 9987 are dropped, so rows 1 to 14 remain and the stored record goes.
TEST(ExchangeProgram, TenThousandRowsLeaveTheNewestFourteen) {
  ScratchFolder folder;
  std::string csv = "number,date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\r\n";
  for (int i = 1; i <= 10000; ++i)
    csv += std::to_string(i) + ",row " + std::to_string(i) + ",,,,,,\r\n";
  WriteBytes("many.csv", csv);
  WriteBytes(paths::kRecordsFileName, TypedFile({kTable[0]}));
  const ProgramRun run = Program("--import many.csv");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Added 10000 records"), std::string::npos);
  EXPECT_NE(run.out.find("The 14-record rule dropped 9987 records"), std::string::npos);
  // LoadSpecTable gives 0 when the table has no free row. The records then stand in rows 1 to 14,
  // newest first.
  EXPECT_EQ(LoadSpecTable(), 0);
  EXPECT_STREQ(specTable.rows[1][SpecField::date], "     row 1");
  EXPECT_STREQ(specTable.rows[14][SpecField::date], "    row 14");
  // The report names the first twenty of each list and counts the rest.
  EXPECT_NE(run.out.find("\n  and 9980 more records\n"), std::string::npos) << run.out;
  // 10000 added less the 20 named leaves 9980, and 9987 dropped less 20 leaves 9967.
  EXPECT_NE(run.out.find("\n  and 9967 more records\n"), std::string::npos) << run.out;
  EXPECT_LT(run.out.size(), 8000u);
}

// An import past its size limit is refused whole, saying the limit, from a file or a pipe; one of
// exactly the limit is taken.
TEST(ExchangeProgram, AnImportPastItsLimitIsRefusedSayingIt) {
  // The limit counts bytes. After the heading of 54 bytes, 24964 rows of 42 bytes in UTF-8 bring
  // the text to 1048542, and 34 line feeds fill it to exactly 1048576. The rows must not pass the
  // limit themselves, because the number of line feeds is an unsigned difference.
  ScratchFolder folder;
  constexpr size_t kLimit = size_t{1} << 20;
  std::string csv = "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\n";
  while (csv.size() + 40 < kLimit) csv += "2024 01 01,1990,남자,학사,900,800,100\n";
  csv.append(kLimit - csv.size(), '\n');  // blank lines hold no row
  WriteBytes("limit.csv", csv);
  // One byte more than the limit.
  WriteBytes("past.csv", csv + "\n");
  const std::string before = TypedFile({kTable[0]});
  WriteBytes(paths::kRecordsFileName, before);
  // The empty entry names the file on the command line; the other feeds it to standard input,
  // where the import is given "-".
  for (const char* input : {"", "past.csv"}) {
    SCOPED_TRACE(input);
    const ProgramRun run = *input ? Program("--import -", input) : Program("--import past.csv");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("is larger than the 1 MiB an import takes; nothing was imported"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before);
  }
  const ProgramRun taken = Program("--import limit.csv");
  EXPECT_EQ(taken.status, 0) << taken.err;
  EXPECT_NE(taken.out.find("The 14-record rule dropped"), std::string::npos);
}

// Memory running out is a message and a status, never an abort: at each address-space limit the
// program either does the import or says it ran out.
TEST(ExchangeProgram, RunningOutOfMemoryIsAMessageAndAStatus) {
  if (TARVELIN_SANITIZED) {
    GTEST_SKIP() << "the sanitizers reserve more address space at start than any limit here allows";
  }
  ScratchFolder folder;
  std::string csv = "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\n";
  while (csv.size() + 40 < (size_t{1} << 20)) csv += "2024 01 01,1990,남자,학사,900,800,100\n";
  WriteBytes("many.csv", csv);
  // Limits from tight to roomy, in MiB. Which of them suffice is left open, since that depends on
  // the machine and its libraries.
  for (int megabytes : {24, 32, 40, 48, 64, 96}) {
    SCOPED_TRACE(megabytes);
    // Each limit starts without a records file, whether or not the run before it saved one.
    fs::remove(paths::kRecordsFileName);
    const ProgramRun run = Program("--import many.csv", "/dev/null",
                                   "prlimit --as=" + std::to_string(megabytes << 20) + " ");
    // 128 and above stands for death by a signal; an abort would show as 134.
    EXPECT_LT(run.status, 128) << run.err;
    if (run.status != 0) {
      EXPECT_NE(run.err.find("out of memory"), std::string::npos) << run.err;
    }
  }
}

TEST(ExchangeProgram, ABadRowWritesNothingAndNamesItsLine) {
  ScratchFolder folder;
  const std::string before = TypedFile({kTable[0], kTable[1]});
  WriteBytes(paths::kRecordsFileName, before);
  std::string csv = "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\r\n";
  for (int i = 0; i < 9998; ++i) csv += "2024 01 01,1990,남자,학사,900,800,100\r\n";
  csv += "\"2024\n01\",,,,,,\r\n";
  WriteBytes("bad.csv", csv);
  const ProgramRun run = Program("--import bad.csv");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(
      run.err,
      "tarvelin: bad.csv, line 10000: the date field holds a line break, which no record can store; "
      "nothing was imported\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before);
  // Only UserInfo.dat and bad.csv may be left: the refused import leaves no temporary or lock file
  // behind.
  int files = 0;
  for ([[maybe_unused]] auto& entry : fs::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 2);
}

TEST(ExchangeProgram, ImportTakesTheLockOfEverySaveAndWritesNothingWithoutIt) {
  ScratchFolder folder;
  const std::string before = TypedFile({kTable[0]});
  WriteBytes(paths::kRecordsFileName, before);
  WriteBytes("one.csv",
             "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\n2024 01 01,,,,,,\n");
  {
    // Another copy of the program in the middle of a save.
    files::FileLock lock(paths::kRecordsFileName);
    // Without the lock really held here, the refusal below would prove nothing.
    ASSERT_TRUE(lock.held());
    const ProgramRun run = Program("--import one.csv");
    // Status 1 is a save that failed; input or usage the program refuses gives 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot save"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before);
  }
  // The lock ended with the block above, so the same import now succeeds.
  EXPECT_EQ(Program("--import one.csv").status, 0);
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName),
            TypedFile({kTable[0], {"2024 01 01", "", "", "", "", "", ""}}));
}

TEST(ExchangeProgram, ImportReadsStandardInput) {
  ScratchFolder folder;
  WriteBytes(
      "in.json",
      "[{\"date\": \"2024 01 01\", \"birthYear\": \"1990\", \"gender\": \"남\", \"education\": \"\", "
      "\"toeic\": \"\", \"teps\": \"\", \"toefl\": \"\"}]");
  // The shell opens in.json in the current folder; --records-dir moves only the records, into a
  // folder that is not there yet.
  const ProgramRun run = Program("--records-dir here --import -", "in.json");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes("here/UserInfo.dat"),
            TypedFile({{"2024 01 01", "1990", "남", "", "", "", ""}}));
}

// `message` is only a part of the expected error text. A refused command line must also print
// nothing to standard output, so that a script reading it gets no half result.
TEST(ExchangeProgram, BadUsageEndsWithStatusTwoAndSaysWhy) {
  struct Usage {
    const char* arguments;
    const char* message;
  };
  const Usage kUsages[] = {
      {"--export xml", "--export takes csv or json, not 'xml'"},
      {"--export", "--export needs a format"},
      {"--list --excel", "--excel goes only with --export csv"},
      {"--export json --excel", "--excel goes only with --export csv"},
      {"--list --dry-run", "--dry-run goes only with --import"},
      {"--export csv --replace", "--replace goes only with --import"},
      {"--replace", "--replace goes only with --import"},
      {"--dry-run", "--dry-run goes only with --import"},
      {"--mute --excel", "--excel goes only with --export csv"},
      {"--list --import x.csv", "go one at a time"},
      {"--list --window", "'--window' does not go with --list, --export or --import"},
      {"--import", "--import needs a file"},
      {"--import missing.csv", "cannot read missing.csv: No such file or directory"},
      {"--list --records-dir ''", "--records-dir needs a folder"},
  };
  ScratchFolder folder;
  for (const Usage& usage : kUsages) {
    const ProgramRun run = Program(usage.arguments);
    EXPECT_EQ(run.status, 2) << usage.arguments;
    EXPECT_NE(run.err.find(usage.message), std::string::npos) << usage.arguments << ": " << run.err;
    EXPECT_EQ(run.out, "") << usage.arguments;
  }
  // None of the refused runs may create a records file, not even those that name --import.
  EXPECT_FALSE(fs::exists(paths::kRecordsFileName));
}

TEST(ExchangeProgram, OutputThatCannotBeWrittenIsAFailure) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, TypedFile(kTable));
  // Every write to /dev/full fails for lack of space. Program() cannot be used here because it
  // sends standard output to out.txt.
  const int raw = std::system("'" TARVELIN_EXE "' --export csv > /dev/full 2> err.txt");
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_NE(ReadBytes("err.txt").find("cannot write the output"), std::string::npos);
}

// The status of an import tells what became of the records: saved is 0, whatever becomes of the
// report after.
TEST(ExchangeProgram, AnImportThatSavedEndsWithZeroWhenItsReportCannotBeWritten) {
  // The save comes before the report, so a failed report must not turn the status into a failure:
  // a caller that retried would add the record twice.
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, "");
  WriteBytes("one.csv",
             "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\n2024 01 01,,,,,,\n");
  const int raw = std::system("'" TARVELIN_EXE "' --import one.csv > /dev/full 2> err.txt");
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName),
            TypedFile({{"2024 01 01", "", "", "", "", "", ""}}));
  EXPECT_EQ(
      ReadBytes("err.txt"),
      "tarvelin: the records were saved, but this report could not be written: No space left on device\n");
}

// Runs the program with standard output on a pipe whose reader is gone before it starts, and
// SIGPIPE as the caller left it: by default, or ignored (as some callers leave it).
ProgramRun ProgramIntoClosedPipe(const std::string& arguments, bool sigpipeIgnored) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {-1, "", ""};
  // The read end is closed before the fork, so no process holds it and the program's first write
  // to the pipe fails instead of landing in the pipe's buffer.
  close(pipeEnds[0]);
  // Empties the stdio buffers so that the child does not start with a copy of the test's pending
  // output.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[1]);
    // Both the default and the ignored setting of a signal outlast exec, so the choice made here
    // reaches the program through sh.
    std::signal(SIGPIPE, sigpipeIgnored ? SIG_IGN : SIG_DFL);
    // exec lets the program take the place of sh, so waitpid sees the program's own end, a death
    // by SIGPIPE included.
    const std::string command = "exec '" TARVELIN_EXE "' " + arguments + " < /dev/null 2> err.txt";
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Reached only if sh cannot be started. _exit leaves without running the exit handlers copied
    // from the test process.
    _exit(127);
  }
  close(pipeEnds[1]);
  int raw = 0;
  waitpid(child, &raw, 0);
  ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), "", ReadBytes("err.txt")};
  fs::remove("err.txt");
  return run;
}

// By default SIGPIPE kills the writer, status 128 + 13 = 141. When it is ignored the write fails
// instead, and the program ends with 1 and no message.
TEST(ExchangeProgram, AReaderThatClosedThePipeEndsTheOutputQuietly) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, TypedFile(kTable));
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE by default");
    WriteBytes("one.csv", std::string("date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\n") +
                              (ignored ? "2024 01 02" : "2024 01 01") + ",,,,,,\n");
    // None of these changes the records file, so the size taken below is the one the real import
    // starts from.
    for (const char* output : {"--list", "--export json", "--import one.csv --dry-run"}) {
      const ProgramRun run = ProgramIntoClosedPipe(output, ignored);
      EXPECT_EQ(run.status, ignored ? 1 : 128 + SIGPIPE) << output;
      EXPECT_EQ(run.err, "") << output;
    }
    const std::string before = ReadBytes(paths::kRecordsFileName);
    const ProgramRun import = ProgramIntoClosedPipe("--import one.csv", ignored);
    // Once the records are saved the status is 0 under both settings, so even the default SIGPIPE
    // must not end the program here.
    EXPECT_EQ(import.status, 0);
    EXPECT_EQ(import.err, "");
    // One record of 37 bytes and the CR LF before it. The table grows from 5 to 7 over the two
    // rounds, far from 14, so nothing is dropped to hide the growth.
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName).size(), before.size() + 39)
        << "the record was saved";
  }
}

// The only row has seven empty fields and does not count as a record. The import is refused with
// status 2 before the stored table is touched.
TEST(ExchangeProgram, ReplaceWithAFileOfNoRecordsChangesNothing) {
  ScratchFolder folder;
  const std::string before = TypedFile(kTable);
  WriteBytes(paths::kRecordsFileName, before);
  WriteBytes("none.csv", "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\r\n,,,,,,\r\n");
  const ProgramRun run = Program("--import none.csv --replace");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("none.csv holds no records; --replace would remove every stored record"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before);
}

}  // namespace
