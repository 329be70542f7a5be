// The program's own messages in the user's language, through the real program: Korean under a
// ko_KR locale (UTF-8, or EUC-KR converted), English under C.UTF-8 and the POSIX locale, and what
// other programs read (exports, the list) the same bytes under every locale.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/console/cp949.h"
#include "platform/paths/paths.h"
#include "tests/records/spec_scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using spec_testing::ReadBytes;
using spec_testing::ScratchFolder;
using spec_testing::WriteBytes;

// One language setting to run the program under. `environment` is pasted unquoted into a shell
// command and is not owned, so the string it points to must outlive the run.
struct Locale {
  const char* name;
  const char* environment;  // for env(1)
  bool korean;
};
// The locale's variables are all unset first, as CI runs the tests.
// And no display: the runs start no window.
constexpr const char* kUnset =
    "env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE -u DISPLAY -u WAYLAND_DISPLAY ";
// The order matters: tests take entry 0 as the Korean UTF-8 reference and entry 2 as the English
// one. The empty environment of the last entry leaves every locale variable unset, which means the
// POSIX locale.
const Locale kLocales[] = {
    {"ko_KR.UTF-8", "LANG=ko_KR.UTF-8", true},
    {"C.UTF-8", "LANG=C.UTF-8", false},
    {"POSIX", "", false},
};

// How one run ended and what it wrote, with the two streams kept apart so that a test can require
// one of them to be empty. `status` is -1 when the program did not exit normally, for example when
// a signal ended it.
struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the program in the current folder and leaves its two output files there for a moment, so
// each test makes a ScratchFolder first.
ProgramRun Program(const Locale& locale, const std::string& arguments) {
  // The variables are unset before the locale's own is set: LC_ALL and LC_MESSAGES outrank LANG,
  // so a leftover value would decide the language instead.
  const std::string command = std::string(kUnset) + locale.environment + " '" TARVELIN_EXE "' " +
                              arguments + " < /dev/null > out.txt 2> err.txt";
  const int raw = std::system(command.c_str());
  // system() returns a wait status, not an exit code, so it has to be unpacked. Both files are
  // read here, before they are removed below.
  ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes("out.txt"),
                 ReadBytes("err.txt")};
  fs::remove("out.txt");
  fs::remove("err.txt");
  return run;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One stored record, as the input screen writes it.
std::string OneRecord() {
  return SpecRecordLine(
      spec_testing::MakeRecord({"2024 01 02", "1999", "남자", "학사", "850", "400", "100"}));
}

TEST(ProgramLanguage, HelpIsInTheLocalesLanguage) {
  ScratchFolder folder;
  for (const Locale& locale : kLocales) {
    // The folder is given as a relative path and the help must show it in full: started in /t,
    // `mine` is reported as /t/mine.
    const ProgramRun help = Program(locale, "--help --records-dir mine");
    EXPECT_EQ(help.status, 0) << locale.name;
    const std::string where = (fs::current_path() / "mine").string();
    if (locale.korean) {
      EXPECT_TRUE(help.out.starts_with("사용법: tarvelin [--window")) << help.out;
      EXPECT_TRUE(Has(help.out, "토익, 텝스, 토플 iBT")) << help.out;
      EXPECT_TRUE(Has(help.out, "여기에서 실행하면 기록을 " + where + "에 둡니다\n")) << help.out;
      // The checks above would also pass on a help text that is only partly translated; this one
      // catches an English sentence left in it.
      EXPECT_FALSE(Has(help.out, "Keeps your history")) << help.out;
    } else {
      EXPECT_TRUE(help.out.starts_with("Usage: tarvelin [--window")) << locale.name << help.out;
      EXPECT_TRUE(Has(help.out, "Started here, it keeps your records in " + where + "\n"));
    }
    // An unknown format is a usage error with status 2, and its message is compared whole.
    const ProgramRun wrong = Program(locale, "--export xml");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err,
              locale.korean
                  ? "tarvelin: --export에는 csv나 json만 쓸 수 있습니다: 'xml' (--help 참고)\n"
                  : "tarvelin: --export takes csv or json, not 'xml' (try --help)\n")
        << locale.name;
  }
}

// Where the locale's encoding is EUC-KR the Korean is written in it, never as UTF-8 bytes that
// such a terminal shows as mojibake; an encoding without Korean gets English.
TEST(ProgramLanguage, KoreanInEucKrIsTheSameTextInThatEncoding) {
  ScratchFolder folder;
  const std::string utf8 = Program(kLocales[0], "--help").out;
  for (const char* name : {"ko_KR.eucKR", "ko_KR"}) {
    // Only names the locale in failure messages. Its environment stays empty because the one used
    // for the run is built in the call below.
    const Locale euckr{name, "", true};
    // The "LANG=" string is a temporary that lives until the end of this statement, which is long
    // enough for the run. A Locale stored in a variable would keep a dangling pointer.
    const std::string bytes =
        Program(Locale{name, (std::string("LANG=") + name).c_str(), true}, "--help").out;
    // Different bytes show that the encoding changed; equal text after decoding shows that no
    // character was lost on the way. Code page 949 contains EUC-KR, so its decoder can read both.
    EXPECT_NE(bytes, utf8) << euckr.name;
    EXPECT_EQ(cp949::ToUtf8(bytes), utf8) << euckr.name;
  }
  EXPECT_TRUE(Program(Locale{"", "LANG=ko_KR.ISO-8859-1", false}, "--help")
                  .out.starts_with("Usage: tarvelin"));
}

TEST(ProgramLanguage, ImportReportsAndRefusalsAreInTheLocalesLanguage) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, OneRecord());
  // Compared again after each pair of runs, to show that neither a dry run nor a refused import
  // touches the records.
  const std::string before = ReadBytes(paths::kRecordsFileName);
  // Two trailing commas leave TEPS and TOEFL iBT empty, but the row still has its seven fields.
  WriteBytes("new.csv",
             "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\n"
             "2024 03 04,1999,여자,석사,900,,\n");
  WriteBytes("bad.csv",
             "date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT\n"
             "2024 03 04,1999,여자\n");
  const std::string file = (fs::current_path() / paths::kRecordsFileName).string();
  for (const Locale& locale : kLocales) {
    const ProgramRun dry = Program(locale, "--import new.csv --dry-run");
    EXPECT_EQ(dry.status, 0) << locale.name << dry.err;
    const ProgramRun refused = Program(locale, "--import bad.csv");
    EXPECT_EQ(refused.status, 2) << locale.name;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before) << locale.name;
    if (locale.korean) {
      // Takes the first line with its line feed. Without any line feed, npos + 1 wraps to 0 and
      // the empty result fails the comparison.
      EXPECT_EQ(dry.out.substr(0, dry.out.find('\n') + 1),
                "new.csv 파일을 읽었습니다(UTF-8, 쉼표 구분): 1행.\n");
      EXPECT_TRUE(Has(dry.out, file + "에 다음 기록 1개를 추가하게 됩니다(오래된 기록부터):\n"))
          << dry.out;
      // One stored record and one new one make two, and the count stays the same for every locale
      // because nothing is written.
      EXPECT_TRUE(Has(dry.out, file + "에 기록 2개가 있게 됩니다.\n")) << dry.out;
      EXPECT_EQ(refused.err,
                "tarvelin: bad.csv, 2행: 머리글의 칸은 7개인데 이 행의 칸은 3개입니다. 아무것도 "
                "가져오지 않았습니다\n");
    } else {
      EXPECT_EQ(dry.out.substr(0, dry.out.find('\n') + 1),
                "Read new.csv as UTF-8, separated by commas: 1 row.\n")
          << locale.name;
      EXPECT_TRUE(Has(dry.out, "Would add 1 record to " + file + ", oldest first:\n"));
      EXPECT_TRUE(Has(dry.out, file + " would hold 2 records.\n"));
      EXPECT_EQ(refused.err,
                "tarvelin: bad.csv, line 2: 3 fields where the header has 7; nothing was "
                "imported\n");
    }
  }
}

// A data file found nowhere is named on standard error before the program starts.
TEST(ProgramLanguage, AMissingDataFileIsToldInTheLocalesLanguage) {
  ScratchFolder folder;
  // An empty script gives the program no input, and the scratch folder has no data files, so the
  // sounds are missing.
  WriteBytes("empty.txt", "");
  for (const Locale& locale : kLocales) {
    const ProgramRun run = Program(locale, "--headless empty.txt");
    EXPECT_EQ(run.status, 0) << locale.name << run.err;
    // The transcript is for other programs: the same words under every locale.
    EXPECT_TRUE(Has(run.out, "box Test: ")) << run.out;
    EXPECT_TRUE(run.out.ends_with("exit 0\n")) << run.out;
    // Only the first folder searched is checked, since the message may go on to name others.
    const std::string searched = fs::current_path().string();
    EXPECT_TRUE(Has(run.err, locale.korean ? "tarvelin: BGM.mp3 파일을 찾을 수 없습니다(찾아본 "
                                             "폴더: " +
                                                 searched
                                           : "tarvelin: BGM.mp3 not found (searched " + searched))
        << locale.name << "\n"
        << run.err;
  }
}

TEST(ProgramLanguage, ExportsAndTheListAreTheSameBytesUnderEveryLocale) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, OneRecord());
  for (const char* arguments :
       {"--export csv", "--export csv --excel", "--export json", "--list"}) {
    const ProgramRun english = Program(kLocales[2], arguments);
    ASSERT_EQ(english.status, 0) << arguments << english.err;
    // Guards against outputs that are equal only because they lack the record: 850 is the TOEIC
    // score stored above.
    ASSERT_TRUE(Has(english.out, "850")) << english.out;
    // The loop includes the reference locale itself, so two runs under the same locale must agree
    // as well.
    for (const Locale& locale : kLocales) {
      const ProgramRun run = Program(locale, arguments);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, english.out) << arguments << " under " << locale.name;
    }
  }
}

}  // namespace
