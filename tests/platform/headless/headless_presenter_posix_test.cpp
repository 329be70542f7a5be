/*
 * These tests cover headless runs at three levels: script text parsed into commands, a presenter
 * feeding those commands to a console host in the same process, and the whole program run as a
 * separate process. In the middle group a script is parsed, handed to a presenter and attached to
 * the host; waits for input then deliver records, pauses move a virtual clock, and sounds, boxes
 * and the exit become transcript lines. The program tests judge a run from outside, by its exit
 * status, error text, transcript and snapshot files, or by the signal that ended it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/console/console_host.h"
#include "platform/headless/headless_presenter.h"
#include "platform/headless/script.h"
#include "tests/support/headless_run.h"

namespace {

using console::InputRecord;
using headless::Command;
using headless::HeadlessPresenter;
using headless::ParseScript;

// ---- Script lines ---------------------------------------------------------------------------

TEST(HeadlessScript, EveryCommandParses) {
  // The comment, blank and whitespace-only lines, one ending in a carriage return, give no
  // command, so the clock line is command 0 and "snap menu" is command 13.
  const auto script = ParseScript(
      "# comment\n\n  \t \n   # indented comment\t\n \r\nclock 2026-12-15 09:05:07\nmove 1 2\npress 3 4\nrelease 5 6\nclick 7 8\nrpress 9 10\n"
      "key a\nkey Enter\nkey 가\ntype hello world\nline 1993 01 30\nline\nfocus\nsnap menu\n");
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.commands.size(), 14u);
  EXPECT_EQ(script.commands[1].type, Command::Type::Move);
  EXPECT_EQ(script.commands[3].y, 6);
  EXPECT_EQ(script.commands[9].text, "hello world");
  EXPECT_EQ(script.commands[11].text, "");
  EXPECT_EQ(script.commands[13].text, "menu");
}

TEST(HeadlessScript, BadLinesAreNamed) {
  // Among these, "key Return" fails although "key Enter" parses, and " move 1 2" fails for its
  // leading space, which is accepted only before a comment.
  const char* bad[] = {"jump 1 2",       "move 1", "move a b",
                       "click 1 2 3",    "key",    "key ab",
                       "key Return",     "type",   "clock 2026-13-01 00:00:00",
                       "clock tomorrow", "snap",   "focus now",
                       " move 1 2"};
  for (const char* line : bad) {
    // A good line comes first, so the error has to count lines, and the empty command list shows
    // that one bad line discards the good ones too.
    const auto script = ParseScript(std::string("move 0 0\n") + line + "\n");
    EXPECT_NE(script.error.find("line 2"), std::string::npos) << line << " -> " << script.error;
    EXPECT_TRUE(script.commands.empty()) << line;
  }
}

// ---- Records, transcript, clock ------------------------------------------------------------

struct PresenterRun : ::testing::Test {
  // The fixture owns this stream: presenters only write to it, and TearDown closes it after the
  // test body's presenters are gone.
  std::FILE* transcript = std::tmpfile();
  console::ConsoleHost host{90, 30};

  // The host gets a bare pointer while the caller gets the ownership, so the returned presenter
  // must be kept for as long as the host is used with it.
  std::unique_ptr<HeadlessPresenter> Make(const std::string& script) {
    auto parsed = ParseScript(script);
    EXPECT_EQ(parsed.error, "");
    auto presenter = std::make_unique<HeadlessPresenter>(parsed.commands, transcript);
    host.AttachPresenter(presenter.get());
    return presenter;
  }
  // Reads only while records are queued, so draining takes what earlier waits delivered and asks
  // for nothing more.
  std::vector<InputRecord> Drain() {
    std::vector<InputRecord> records;
    while (host.QueuedRecords()) records.push_back(host.ReadRecord());
    return records;
  }
  // The transcript is written and read through one stream, so it is flushed and rewound first.
  // Reading leaves the position at the end of the text.
  std::string Transcript() {
    std::fflush(transcript);
    std::rewind(transcript);
    std::string text;
    // The character stays an int until after the EOF test; as a char, a 0xFF byte could be
    // mistaken for the end.
    for (int c; (c = std::fgetc(transcript)) != EOF;) text += static_cast<char>(c);
    return text;
  }
  void TearDown() override { std::fclose(transcript); }
};

TEST_F(PresenterRun, MouseCommandsGiveTheirRecords) {
  auto presenter = Make("move 3 4\nclick 5 6\nrpress 7 8\npress 1 1\nrelease 1 1\nfocus\n");
  // Six commands give seven records, because click yields a press and then a release with no
  // buttons. The buttons are those of the command itself: the left press at 1,1 does not still
  // carry the right button from rpress.
  struct Expect {
    InputRecord::Kind kind;
    int x, y;
    uint32_t buttons;
  } expected[] = {{InputRecord::Kind::Mouse, 3, 4, 0},
                  {InputRecord::Kind::Mouse, 5, 6, InputRecord::kLeftButton},
                  {InputRecord::Kind::Mouse, 5, 6, 0},
                  {InputRecord::Kind::Mouse, 7, 8, InputRecord::kRightButton},
                  {InputRecord::Kind::Mouse, 1, 1, InputRecord::kLeftButton},
                  {InputRecord::Kind::Mouse, 1, 1, 0},
                  {InputRecord::Kind::Focus, 0, 0, 0}};
  std::vector<InputRecord> records;
  for (int i = 0; i < 6; ++i) {
    presenter->WaitForInput(host);
    for (auto& r : Drain()) records.push_back(r);
  }
  ASSERT_EQ(records.size(), std::size(expected));
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].kind, expected[i].kind) << i;
    EXPECT_EQ(records[i].x, expected[i].x) << i;
    EXPECT_EQ(records[i].y, expected[i].y) << i;
    EXPECT_EQ(records[i].buttons, expected[i].buttons) << i;
  }
  EXPECT_TRUE(records[0].flags & InputRecord::kMoved);
}

TEST_F(PresenterRun, KeyboardCommandsTypeLines) {
  // Backspace removes the 2, and "line" appends its text to what is already typed before ending
  // the line: "1" plus "가 b". The Hangul syllable arrives as its two CP949 bytes, B0 A1. The last
  // "line" has no text and just ends the line holding the typed space.
  auto presenter = Make("type 12\nkey Backspace\nline 가 b\nkey Space\nline\n");
  EXPECT_EQ(host.ReadLine(), "1" + std::string("\xb0\xa1") + " b");
  EXPECT_EQ(host.ReadLine(), " ");
}

TEST_F(PresenterRun, VirtualClockAdvancesWithPausesOnly) {
  // The pauses add up to 2200 ms, so 09:05:07 becomes 09:05:09 and the remaining 200 ms show only
  // in ElapsedMs.
  auto presenter = Make("clock 2026-12-15 09:05:07\nsnap never\n");
  host.Pause(1500);
  host.Pause(700);
  const std::tm now = presenter->LocalTime();
  EXPECT_EQ(now.tm_year + 1900, 2026);
  EXPECT_EQ(now.tm_hour, 9);
  EXPECT_EQ(now.tm_min, 5);
  EXPECT_EQ(now.tm_sec, 9);
  EXPECT_EQ(presenter->ElapsedMs(), 2200);
}

TEST_F(PresenterRun, LaterClockLinesSetTheTimeAtThatWait) {
  // Clock lines at the head of a script take effect before any wait, and the last of them wins.
  auto presenter = Make("clock 2020-01-01 00:00:00\nclock 2030-06-01 12:00:00\nmove 1 1\n");
  EXPECT_EQ(presenter->LocalTime().tm_year + 1900, 2030);

  // A clock line after another command waits its turn: the first wait delivers "move 1 1" and
  // leaves 2031 unset. The second wait sets the time outright, so the seconds read 6, not 9,
  // despite the 3000 ms pause before it.
  auto later = Make("move 1 1\nclock 2031-02-03 04:05:06\nmove 2 2\n");
  later->WaitForInput(host);
  Drain();
  EXPECT_NE(later->LocalTime().tm_year + 1900, 2031);
  host.Pause(3000);
  later->WaitForInput(host);
  const std::tm now = later->LocalTime();
  EXPECT_EQ(now.tm_year + 1900, 2031);
  EXPECT_EQ(now.tm_sec, 6);
}

// The pause leaves no line, nor does the move, which no wait has reached. The box text's own
// newline is not doubled.
TEST_F(PresenterRun, TranscriptLines) {
  auto presenter = Make("move 1 1\n");
  host.Pause(40);
  presenter->SoundStarted("keymove.wav");
  presenter->MessageBox(host, "Test", "FMOD error! (3) File not found.\n");
  presenter->Shutdown(1);
  EXPECT_EQ(Transcript(), "play keymove.wav\nbox Test: FMOD error! (3) File not found.\nexit 1\n");
}

// ---- Through the program --------------------------------------------------------------------

TEST(HeadlessProgram, BadLineStopsBeforeAnythingRuns) {
  testing_support::HeadlessFolder folder;
  const auto result = folder.Run("snap first\nwiggle 3\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.errors.find("line 2"), std::string::npos) << result.errors;
  EXPECT_EQ(result.transcript, "");
  EXPECT_FALSE(folder.Exists("first.txt"));
}

TEST(HeadlessProgram, ASnapshotThatCannotBeWrittenEndsTheRunWithAStatus) {
  testing_support::HeadlessFolder folder;
  // A folder where the snapshot's text would go: refused for root too.
  std::filesystem::create_directory(folder.path() / "first.txt");
  const auto result = folder.Run("snap first\nclick 10 5\n");
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.errors.find("tarvelin: cannot write the snapshot first"), std::string::npos)
      << result.errors;
  ASSERT_FALSE(result.lines.empty());
  EXPECT_EQ(result.lines.back(), "exit 3");
}

TEST(HeadlessProgram, EndOfScriptEndsWithStatusZero) {
  testing_support::HeadlessFolder folder;
  const auto result = folder.Run("snap first\n");
  EXPECT_EQ(result.status, 0);
  ASSERT_FALSE(result.lines.empty());
  EXPECT_EQ(result.lines.back(), "exit 0");
  EXPECT_TRUE(folder.Exists("first.txt"));
  const auto png = result.SnapPng("first");
  // The window is 90 columns of 8 pixels by 30 rows of 16.
  EXPECT_EQ(png.width, 720);
  EXPECT_EQ(png.height, 480);
  ASSERT_GE(result.lines.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves what follows "at " open.
  EXPECT_EQ(result.lines[result.lines.size() - 2].rfind("snap first at ", 0), 0u)
      << result.transcript;
}

// A request to end ends a headless run at once, even deep in a chart whose one bar would take a
// week of virtual pauses ("1e9" as a score is drawn unclamped, as designed).
TEST(HeadlessProgram, SignalsEndARunAtOnce) {
  using namespace std::chrono_literals;
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    testing_support::HeadlessFolder folder;
    folder.WriteFile("UserInfo.dat", "2024 02 29 1993    M  BSc 1e9 500 100");
    folder.WriteFile("script.txt", "click 78 14\nline 1\n");
    const std::string transcript = (folder.path() / "transcript.txt").string();
    // The test forks by itself because it needs the process id while the program is still running.
    const pid_t pid = fork();
    if (pid == 0) {
      // A failed child leaves through _exit, so it never returns into the test runner's code or
      // flushes buffers copied from the parent.
      if (chdir(folder.path().c_str()) != 0 || !freopen(transcript.c_str(), "w", stdout))
        _exit(127);
      execl(TARVELIN_EXE, "tarvelin", "--headless", "script.txt", static_cast<char*>(nullptr));
      _exit(127);
    }
    // The bar grows: one hover sound a step.
    bool growing = false;
    // Two hover sounds in a row prove that the bar is being drawn, so the signal lands in the
    // middle of the pauses and not during start-up.
    for (auto until = std::chrono::steady_clock::now() + 20s;
         !growing && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(20ms);
      growing = folder.Exists("transcript.txt") &&
                folder.ReadFile("transcript.txt").find("play keymove.wav\nplay keymove.wav\n") !=
                    std::string::npos;
    }
    EXPECT_TRUE(growing);
    kill(pid, sig);
    int status = 0;
    pid_t ended = 0;
    for (auto until = std::chrono::steady_clock::now() + 10s;
         ended == 0 && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(10ms);
      // WNOHANG makes waitpid return 0 while the child still runs, which keeps the loop going
      // until its 10 s limit.
      ended = waitpid(pid, &status, WNOHANG);
    }
    if (ended == 0) {
      // SIGKILL cannot be caught, so the blocking wait after it returns and leaves no process
      // behind. The status then tells of SIGKILL, hence the skip of the check below.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "still running 10 s after the signal";
      continue;
    }
    // The process must die of the signal itself; a handler that exits with a code such as 143
    // would not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
  }
}

TEST(HeadlessProgram, HelpAndVersion) {
  // A pipeline's status is that of grep, so the first two lines check the printed text, and the
  // third, without a pipe, checks the program's own status. The bare -- stops grep from reading
  // the pattern as an option.
  EXPECT_EQ(std::system("'" TARVELIN_EXE "' --version | grep -q 'Tarvelin 1.0'"), 0);
  EXPECT_EQ(std::system("'" TARVELIN_EXE "' --help | grep -q -- '--headless SCRIPT'"), 0);
  EXPECT_NE(std::system("'" TARVELIN_EXE "' --bogus 2>/dev/null"), 0);
}

}  // namespace
