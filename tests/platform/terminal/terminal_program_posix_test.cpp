// The real program on a real terminal emulator (tmux): what the user sees, what the mouse and
// the keyboard do, and the terminal put back at the end.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "platform/terminal/input_parser.h"
#include "tests/support/headless_run.h"
#include "tests/support/tmux_terminal.h"

namespace {

using namespace std::chrono_literals;
using testing_support::HeadlessFolder;
using testing_support::SgrMouse;
using testing_support::TmuxTerminal;

constexpr int kColumns = 100;
constexpr int kRows = 32;

// Where the menu's frame and the spec table's separators stand in the console.
constexpr int kFrameRight = 68;
const std::vector<int> kTableSeparators = {5, 11, 23, 31, 41, 51, 61, 71, 83};

// Whether the shell has written a whole line to `name` (it creates the file before it writes).
bool Written(const HeadlessFolder& folder, const std::string& name) {
  return folder.Exists(name) && folder.ReadFile(name).ends_with('\n');
}

bool ShowsBox(const TmuxTerminal& term) {
  for (const std::string& row : term.Rows())
    if (row.find("[  OK  ]") != std::string::npos) return true;
  return false;
}

class TerminalProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxTerminal::Available()) GTEST_SKIP() << "tmux is not installed (tools/setup.sh)";
  }
  // What the program said on standard error, with a failure: a sanitizer's report lands there.
  void TearDown() override {
    if (HasFailure() && folder_.Exists("stderr.txt"))
      std::cerr << "stderr.txt:\n" << folder_.ReadFile("stderr.txt");
  }

  // Runs the program in the folder; its status and the terminal's line settings before and after
  // are left in files beside it.
  void Start(const std::string& environment = "") {
    term_.Run("cd '" + folder_.path().string() + "' && stty -g > stty.before; " + environment +
              " SDL_AUDIODRIVER=dummy '" TARVELIN_EXE
              "' --terminal 2> stderr.txt; echo $? > status.txt; "
              "stty -g > stty.after; exec sleep 600");
  }

  bool ShowsAt(int x, int y, const std::string& text) const {
    return ShownIn(term_.Screen(), x, y, text);
  }
  // The same on a screen already taken, for looking through it cell by cell.
  template <typename Screen>
  static bool ShownIn(const Screen& screen, int x, int y, const std::string& text) {
    std::string shown;
    for (int i = x; i < kColumns && shown.size() < text.size(); ++i)
      shown += screen[static_cast<size_t>(y)][static_cast<size_t>(i)];
    return shown.starts_with(text);
  }
  bool WaitUntilShown(int x, int y, const std::string& text,
                      std::chrono::milliseconds limit = 15s) const {
    return TmuxTerminal::WaitFor([&] { return ShowsAt(x, y, text); }, limit);
  }
  // The status the program ended with, once it has.
  std::string Status() const {
    std::string status;
    TmuxTerminal::WaitFor(
        [&] {
          return (status = folder_.Exists("status.txt") ? folder_.ReadFile("status.txt") : "") !=
                 "";
        },
        10s);
    while (!status.empty() && status.back() == '\n') status.pop_back();
    return status;
  }
  void ExpectRestored() const {
    EXPECT_EQ(
        term_.Format(
            "#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{mouse_button_flag}"),
        "0 1 0 0 0");
    ASSERT_TRUE(TmuxTerminal::WaitFor([&] { return Written(folder_, "stty.after"); }, 5s));
    EXPECT_EQ(folder_.ReadFile("stty.after"), folder_.ReadFile("stty.before"));
  }
  void TypeLine(const std::string& text) const {
    if (!text.empty()) term_.SendText(text);
    term_.SendKey("Enter");
  }

  HeadlessFolder folder_;
  TmuxTerminal term_{kColumns, kRows};
};

TEST_F(TerminalProgramTest, MenuMouseKeyboardAndExit) {
  Start();
  // After the splash: the menu, its frame in place, its title line in bright green.
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0")) << testing::PrintToString(term_.Rows());
  auto screen = term_.Screen();
  EXPECT_EQ(screen[1][20], "┏");
  EXPECT_EQ(screen[1][21], "━");
  EXPECT_EQ(screen[1][kFrameRight], "┓");
  for (int y = 2; y <= 18; ++y) {
    EXPECT_EQ(screen[static_cast<size_t>(y)][20], "┃") << "row " << y;
    EXPECT_EQ(screen[static_cast<size_t>(y)][kFrameRight], "┃") << "row " << y;
  }
  EXPECT_EQ(screen[19][20], "┗");
  EXPECT_EQ(term_.Format("#{pane_title}"), "Tarvelin v1.0");
  EXPECT_EQ(term_.Format("#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag}"),
            "1 0 1 1");

  // Resting on the spec input button shows its help text; a click opens the screen.
  term_.SendBytes(SgrMouse(35, 10, 5));
  term_.SendBytes(SgrMouse(0, 10, 5));
  term_.SendBytes(SgrMouse(0, 10, 5, false));
  ASSERT_TRUE(WaitUntilShown(7, 26, "메뉴 선택 :")) << testing::PrintToString(term_.Rows());
  screen = term_.Screen();
  for (int y = 7; y <= 22; ++y)
    for (int x : kTableSeparators)
      if (y != 8) {
        EXPECT_EQ(screen[static_cast<size_t>(y)][static_cast<size_t>(x)], "┃") << x << "," << y;
      }

  // A record typed through the terminal (Hangul as an input method sends it, in UTF-8; "ㅛ" is
  // the Y key in Hangul mode).
  // Each answer waits for its prompt: what is typed ahead of a question is dropped by design.
  const struct {
    int y;
    const char* prompt;
    const char* answer;
  } answers[] = {
      {26, "메뉴 선택 :", "1"},    {8, "계속 하시겠습니까", "ㅛ"}, {11, "날짜를", "2024 02 29"},
      {13, "생년를", "1999"},      {15, "성별을", "여자"},         {17, "최종학력을", "석사"},
      {19, "TOEIC 점수를", "955"}, {21, "TEPS  점수를", "870"},    {23, "TOPLE iBT", "111"}};
  for (const auto& a : answers) {
    ASSERT_TRUE(WaitUntilShown(7, a.y, a.prompt))
        << a.prompt << testing::PrintToString(term_.Rows());
    TypeLine(a.answer);
  }
  ASSERT_TRUE(TmuxTerminal::WaitFor(
      [&] {
        return folder_.Exists("UserInfo.dat") && folder_.ReadFile("UserInfo.dat").size() == 37;
      },
      10s));
  EXPECT_EQ(folder_.ReadFile("UserInfo.dat"),
            cp949::FromUtf8("2024 02 29 1999 여자 석사 955 870 111"));
  ASSERT_TRUE(WaitUntilShown(11, 9, "┃ 2024 02 29┃  1999 ┃   여자  ┃"))
      << testing::PrintToString(term_.Rows());

  // Back to the menu, and out through the exit button.
  TypeLine("2");
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0"));
  term_.SendBytes(SgrMouse(0, 44, 24));
  EXPECT_EQ(Status(), "1");
  ExpectRestored();
  EXPECT_EQ(folder_.ReadFile("stderr.txt"), "");
}

// Ctrl+C is the terminal's interrupt even in raw mode; signals end the program as they would any
// other, a crash included, also while a message box waits; every way out puts the terminal back.
TEST_F(TerminalProgramTest, InterruptAndSignalsPutTheTerminalBack) {
  struct Way {
    const char* name;
    const char* signal;  // sent with kill; none: Ctrl+C typed
    const char* status;
    bool overBox = false;  // sent while a message box waits to be closed
  };
  const Way ways[] = {
      {"ctrl c", nullptr, "130"},
      {"sigterm", "TERM", "143"},
      {"sighup", "HUP", "129"},
      {"sigint", "INT", "130"},
      {"a crash", "SEGV", "139"},
      {"ctrl c over a box", nullptr, "130", true},
      {"sigterm over a box", "TERM", "143", true},
      {"sigint over a box", "INT", "130", true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    TmuxTerminal term(kColumns, kRows);
    HeadlessFolder folder;
    if (way.overBox) folder.Remove("keydown.wav");
    term.Run("cd '" + folder.path().string() +
             "' && stty -g > stty.before; SDL_AUDIODRIVER=dummy sh -c "
             "'echo $$ > pid.txt; exec \"$0\" --terminal' '" TARVELIN_EXE
             "'; echo $? > status.txt; stty -g > stty.after; "
             "exec sleep 600");
    ASSERT_TRUE(TmuxTerminal::WaitFor([&] { return term.Format("#{alternate_on}") == "1"; }, 10s));
    if (way.overBox) {
      ASSERT_TRUE(TmuxTerminal::WaitFor([&] { return ShowsBox(term); }, 10s));
    }
    if (way.signal) {
      const std::string pid = folder.ReadFile("pid.txt");
      ASSERT_EQ(std::system(("kill -" + std::string(way.signal) + " " + pid).c_str()), 0);
    } else {
      term.SendKey("C-c");
    }
    ASSERT_TRUE(TmuxTerminal::WaitFor([&] { return Written(folder, "stty.after"); }, 10s));
    const std::string status = folder.ReadFile("status.txt");
    EXPECT_EQ(status.substr(0, status.find('\n')), way.status);
    EXPECT_EQ(term.Format("#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag}"),
              "0 1 0 0");
    EXPECT_EQ(folder.ReadFile("stty.after"), folder.ReadFile("stty.before"));
  }
}

// Ctrl+Z stops the program under a job-control shell with the terminal put back; "fg" brings it
// back drawn whole, and a stopped program killed stays put back.
TEST_F(TerminalProgramTest, SuspendAndContinue) {
  term_.Run("cd '" + folder_.path().string() + "' && exec bash --norc --noprofile -i");
  term_.SendText("SDL_AUDIODRIVER=dummy '" TARVELIN_EXE "' --terminal");
  term_.SendKey("Enter");
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0"));
  term_.SendKey("C-z");
  ASSERT_TRUE(TmuxTerminal::WaitFor(
      [&] {
        for (const std::string& row : term_.Rows())
          if (row.find("Stopped") != std::string::npos) return true;
        return false;
      },
      5s))
      << testing::PrintToString(term_.Rows());
  EXPECT_EQ(term_.Format("#{alternate_on} #{mouse_any_flag}"), "0 0");
  term_.SendText("fg");
  term_.SendKey("Enter");
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0"));
  EXPECT_EQ(term_.Format("#{alternate_on} #{mouse_any_flag}"), "1 1");
  term_.SendKey("C-c");
  ASSERT_TRUE(TmuxTerminal::WaitFor([&] { return term_.Format("#{alternate_on}") == "0"; }, 5s));
  term_.SendText("echo status=$?");
  term_.SendKey("Enter");
  EXPECT_TRUE(TmuxTerminal::WaitFor(
      [&] {
        for (const std::string& row : term_.Rows())
          if (row.find("status=130") != std::string::npos) return true;
        return false;
      },
      5s))
      << testing::PrintToString(term_.Rows());

  // Killed while stopped (the shell sends SIGTERM and SIGCONT together), or after "bg" sent it on
  // in the background: it ends (the process is gone, not only the shell's wait over), the
  // terminal put back and the shell's line settings as they were.
  for (const std::string continued : {"", "bg; ", "", "bg; "}) {
    SCOPED_TRACE(continued.empty() ? "stopped" : "in the background");
    for (const char* name : {"stty.before", "stty.after", "pid.txt"})
      if (folder_.Exists(name)) folder_.Remove(name);
    term_.SendText("stty -g > stty.before; SDL_AUDIODRIVER=dummy '" TARVELIN_EXE "' --terminal");
    term_.SendKey("Enter");
    ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0"));
    term_.SendKey("C-z");
    ASSERT_TRUE(TmuxTerminal::WaitFor([&] { return term_.Format("#{alternate_on}") == "0"; }, 5s));
    term_.SendText("jobs -p > pid.txt; " + continued + "kill %1; wait; stty -g > stty.after");
    term_.SendKey("Enter");
    ASSERT_TRUE(TmuxTerminal::WaitFor([&] { return Written(folder_, "stty.after"); }, 5s))
        << testing::PrintToString(term_.Rows());
    const pid_t pid = static_cast<pid_t>(std::stol(folder_.ReadFile("pid.txt")));
    EXPECT_TRUE(TmuxTerminal::WaitFor([&] { return ::kill(pid, 0) != 0 && errno == ESRCH; }, 5s))
        << "process " << pid << " still there";
    EXPECT_EQ(term_.Format("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");
    EXPECT_EQ(folder_.ReadFile("stty.after"), folder_.ReadFile("stty.before"));
    if (HasFailure()) {
      ::kill(pid, SIGKILL);
      break;
    }
  }
}

// Ctrl+Z stops the program while a message box waits too, and "fg" brings the box back.
TEST_F(TerminalProgramTest, SuspendOverABox) {
  folder_.Remove("keydown.wav");
  term_.Run("cd '" + folder_.path().string() + "' && exec bash --norc --noprofile -i");
  term_.SendText("SDL_AUDIODRIVER=dummy '" TARVELIN_EXE "' --terminal 2> stderr.txt");
  term_.SendKey("Enter");
  ASSERT_TRUE(TmuxTerminal::WaitFor([&] { return ShowsBox(term_); }, 10s))
      << testing::PrintToString(term_.Rows());
  term_.SendKey("C-z");
  ASSERT_TRUE(TmuxTerminal::WaitFor([&] { return term_.Format("#{alternate_on}") == "0"; }, 5s))
      << testing::PrintToString(term_.Rows());
  term_.SendText("fg");
  term_.SendKey("Enter");
  ASSERT_TRUE(TmuxTerminal::WaitFor(
      [&] { return term_.Format("#{alternate_on}") == "1" && ShowsBox(term_); }, 5s))
      << testing::PrintToString(term_.Rows());
  term_.SendKey("Enter");
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0")) << testing::PrintToString(term_.Rows());
  term_.SendKey("C-c");
  EXPECT_TRUE(TmuxTerminal::WaitFor([&] { return term_.Format("#{alternate_on}") == "0"; }, 5s));
}

// Bytes from the data files are shown as harmless characters: no title change, no bell, no
// leaving the alternate screen, no colours or clearing from the file.
TEST_F(TerminalProgramTest, HostileBytesInDataFilesStayText) {
  const std::string hostile =
      "\x1B]2;pwned\x07\x1B[?1049l\x1B[2J\x9B"
      "31m\x9D"
      "0;x\x9C\x07";
  // Pairs of lines: the first is dropped, the second is the button's help text.
  std::string help = "-\r\n" + hostile + "\r\n";
  std::string menuinfo;
  for (int i = 0; i < 9; ++i) menuinfo += help;
  folder_.WriteFile("menuinfo.dat", menuinfo);
  std::string record = "2024 02 29 1999 " + hostile;
  record.resize(37, ' ');
  folder_.WriteFile("UserInfo.dat", record);
  Start();
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0"));
  term_.SendBytes(SgrMouse(35, 10, 5));
  ASSERT_TRUE(WaitUntilShown(24, 9, "?]2;pwned??[?1049l")) << testing::PrintToString(term_.Rows());
  term_.SendBytes(SgrMouse(0, 10, 5));
  ASSERT_TRUE(WaitUntilShown(7, 26, "메뉴 선택 :"));
  ASSERT_TRUE(WaitUntilShown(11, 9, "┃ 2024 02 29┃  1999 ┃"));
  EXPECT_EQ(term_.Format("#{pane_title}|#{alternate_on}|#{window_bell_flag}"), "Tarvelin v1.0|1|0");
  const auto rows = term_.Rows();
  EXPECT_NE(rows[9].find("┃   ?]2;  ┃   wned  ┃    ?[?  ┃"), std::string::npos) << rows[9];
  term_.SendKey("C-c");
  EXPECT_EQ(Status(), "130");
  ExpectRestored();
}

// A sound that cannot be loaded is reported in a box drawn over the screen. Enter, Space, Escape
// and a click on its button each close it, and the screen under it shows whole again.
TEST_F(TerminalProgramTest, MessageBoxOverTheScreen) {
  folder_.Remove("keymove.wav");
  Start();
  auto boxShown = [&] { return TmuxTerminal::WaitFor([&] { return ShowsBox(term_); }, 10s); };
  auto boxClosed = [&] {
    return TmuxTerminal::WaitFor(
        [&] { return !ShowsBox(term_) && ShowsAt(29, 5, "Tarvelin v1.0"); }, 10s);
  };
  // Loading the hover sound failed.
  ASSERT_TRUE(boxShown()) << testing::PrintToString(term_.Rows());
  bool caption = false;
  for (const std::string& row : term_.Rows())
    caption = caption || row.find(" Test") != std::string::npos;
  EXPECT_TRUE(caption);
  term_.SendKey("Enter");
  ASSERT_TRUE(boxClosed()) << "Enter";

  // Each rest on a menu button plays the missing sound: a box again.
  for (const std::string key : {"Space", "Escape", "click"}) {
    SCOPED_TRACE(key);
    term_.SendBytes(SgrMouse(35, 45, 10));  // off the buttons
    term_.SendBytes(SgrMouse(35, 10, 5));
    ASSERT_TRUE(boxShown());
    if (key == "click") {
      int column = -1, row = -1;
      const auto screen = term_.Screen();
      for (int y = 0; y < kRows && row < 0; ++y)
        for (int x = 0; x < kColumns && row < 0; ++x)
          if (ShownIn(screen, x, y, "[  OK  ]")) column = x, row = y;
      term_.SendBytes(SgrMouse(0, column + 3, row));
      term_.SendBytes(SgrMouse(0, column + 3, row, false));
    } else {
      term_.SendKey(key);
    }
    ASSERT_TRUE(boxClosed()) << testing::PrintToString(term_.Rows());
  }
  term_.SendKey("C-c");
  EXPECT_EQ(Status(), "130");
}

// A save that fails is told in a box and in a line on standard error. When standard error is the
// terminal itself, the line waits until the terminal is put back: on the program's screen it would
// stand over the next frames, which know nothing of it.
TEST_F(TerminalProgramTest, SaveFailureLineWaitsForTheTerminalToBePutBack) {
  folder_.WriteFile("UserInfo.dat", cp949::FromUtf8("2024 02 29 1999 여자 석사 955 870 111"));
  std::filesystem::permissions(folder_.path() / "UserInfo.dat", std::filesystem::perms(0444));
  term_.Run("cd '" + folder_.path().string() +
            "' && SDL_AUDIODRIVER=dummy '" TARVELIN_EXE
            "' --terminal; "
            "echo $? > status.txt; exec sleep 600");
  auto strayLine = [&] {
    for (const std::string& row : term_.Rows())
      if (row.find("tarvelin:") != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0"));
  term_.SendBytes(SgrMouse(0, 10, 14));
  term_.SendBytes(SgrMouse(0, 10, 14, false));
  ASSERT_TRUE(WaitUntilShown(7, 26, "메뉴 선택 :"));
  TypeLine("2");
  ASSERT_TRUE(WaitUntilShown(7, 8, "계속 하시겠습니까"));
  TypeLine("Y");
  ASSERT_TRUE(WaitUntilShown(7, 10, "몇 번의 스펙을 삭제"));
  TypeLine("1");
  ASSERT_TRUE(TmuxTerminal::WaitFor([&] { return ShowsBox(term_); }, 10s))
      << testing::PrintToString(term_.Rows());
  EXPECT_FALSE(strayLine()) << testing::PrintToString(term_.Rows());
  term_.SendKey("Enter");
  ASSERT_TRUE(TmuxTerminal::WaitFor(
      [&] { return !ShowsBox(term_) && ShowsAt(7, 26, "메뉴 선택 :"); }, 10s));
  EXPECT_FALSE(strayLine()) << testing::PrintToString(term_.Rows());

  TypeLine("3");
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0"));
  term_.SendBytes(SgrMouse(0, 44, 24));
  EXPECT_EQ(Status(), "1");
  EXPECT_EQ(term_.Format("#{alternate_on}"), "0");
  bool told = false;
  for (const std::string& row : term_.Rows())
    told = told || row.find("UserInfo.dat not stored") != std::string::npos;
  EXPECT_TRUE(told) << testing::PrintToString(term_.Rows());
}

// Input that used to land wrong or be lost: a mouse column far beyond what a console cell holds
// (65547, which is 10 once cut to 16 bits) hits no button; a paste whose end never comes stops
// swallowing input once the terminal has gone quiet, and never swallows Ctrl+C.
TEST_F(TerminalProgramTest, FarMouseCellsAndUnendedPastesLoseNothing) {
  Start();
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0"));
  term_.SendBytes(SgrMouse(0, 65546, 5));
  term_.SendBytes(SgrMouse(0, 65546, 5, false));
  term_.SendBytes("\x1B[200~pasted, never ended");
  // Once the terminal has gone quiet the paste is over, and resting on the spec input button shows
  // its help text. The rest is sent after a quiet spell of ten times the parser's patience, and
  // again after each further one until the text shows: on a busy machine the program may read a
  // rest together with the paste. While the paste swallowed input, the text would never show.
  const auto helpShown = [&] {
    for (const std::string& row : term_.Rows())
      if (row.find("새 스펙 기록을 추가합니다.") != std::string::npos) return true;
    return false;
  };
  auto lastSent = std::chrono::steady_clock::now();
  ASSERT_TRUE(TmuxTerminal::WaitFor(
      [&] {
        if (helpShown()) return true;
        if (std::chrono::steady_clock::now() - lastSent >= 10 * terminal::kLoneEscapeWait) {
          term_.SendBytes(SgrMouse(35, 10, 5));
          lastSent = std::chrono::steady_clock::now();
        }
        return false;
      },
      10s))
      << testing::PrintToString(term_.Rows());
  EXPECT_TRUE(ShowsAt(29, 5, "Tarvelin v1.0"));
  term_.SendBytes("\x1B[200~again");
  term_.SendKey("C-c");
  EXPECT_EQ(Status(), "130");
  ExpectRestored();
}

// A pseudo-terminal that reports 65535 x 65535 cells (no emulator lays out that many, so none of
// tmux) gets the console at its top-left like any large terminal, and Ctrl+C ends it as usual.
TEST(TerminalProgramOnAPty, AnAbsurdTerminalSizeShowsTheMenu) {
  HeadlessFolder folder;
  winsize size{};
  size.ws_row = 65535;
  size.ws_col = 65535;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(folder.path().c_str()) != 0) _exit(127);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(TARVELIN_EXE, "tarvelin", "--terminal", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Everything the program writes, until `text` is among it (or 20 s pass).
  std::string shown;
  auto waitFor = [&](const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (shown.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd fd{master, POLLIN, 0};
      if (poll(&fd, 1, 100) <= 0) continue;
      char buffer[65536];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      shown.append(buffer, static_cast<size_t>(n));
    }
    return shown.find(text) != std::string::npos;
  };
  EXPECT_TRUE(waitFor("<설명>")) << shown.size() << " bytes written";
  ASSERT_EQ(write(master, "\x03", 1), 1);
  EXPECT_TRUE(waitFor("\x1B[?1049l"));  // the main screen back
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
}

// Too small a terminal shows a request to enlarge it; once it is big enough, the program shows
// again, having gone on underneath.
TEST_F(TerminalProgramTest, TooSmallTerminalAsksToBeEnlarged) {
  term_.Resize(80, 24);
  Start();
  ASSERT_TRUE(TmuxTerminal::WaitFor(
      [&] {
        for (const std::string& row : term_.Rows())
          if (row.find("Please make this terminal at least 90 x 30.") != std::string::npos)
            return true;
        return false;
      },
      10s))
      << testing::PrintToString(term_.Rows());
  bool korean = false;
  for (const std::string& row : term_.Rows())
    korean = korean || row.find("터미널 창을 90 x 30 이상으로 키워 주세요.") != std::string::npos;
  EXPECT_TRUE(korean);
  term_.Resize(kColumns, kRows);
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0")) << testing::PrintToString(term_.Rows());
  EXPECT_EQ(term_.Screen()[1][20], "┏");
  term_.SendKey("C-c");
  EXPECT_EQ(Status(), "130");
  ExpectRestored();
}

// Company search needs 130 x 50 cells, more than many screens hold: its request to enlarge the
// terminal says that Escape or a click goes back, and each does, as a click on a picture would.
TEST_F(TerminalProgramTest, TooSmallForCompanySearchEscapeOrClickGoesBack) {
  Start();
  auto askedToEnlarge = [&] {
    bool size = false, wayBack = false;
    for (const std::string& row : term_.Rows()) {
      size = size || row.find("Please make this terminal at least 130 x 50.") != std::string::npos;
      wayBack = wayBack || row.find("Press Escape or click to go back.") != std::string::npos;
    }
    return size && wayBack;
  };
  for (const std::string way : {"Escape", "click"}) {
    SCOPED_TRACE(way);
    ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0")) << testing::PrintToString(term_.Rows());
    term_.SendBytes(SgrMouse(0, 78, 5));
    term_.SendBytes(SgrMouse(0, 78, 5, false));
    ASSERT_TRUE(TmuxTerminal::WaitFor(askedToEnlarge, 10s)) << testing::PrintToString(term_.Rows());
    if (way == "Escape") {
      term_.SendKey("Escape");
    } else {
      term_.SendBytes(SgrMouse(0, 3, 3));
      term_.SendBytes(SgrMouse(0, 3, 3, false));
    }
  }
  ASSERT_TRUE(WaitUntilShown(29, 5, "Tarvelin v1.0")) << testing::PrintToString(term_.Rows());
  term_.SendKey("C-c");
  EXPECT_EQ(Status(), "130");
  ExpectRestored();
}

// Inside tmux the pictures go in true colour where tmux passes it on to the terminal that shows it
// (a client in a terminal that takes RGB, here another tmux), and in the program's own
// 256-colour mapping where it does not (no such client: tmux would map them itself).
TEST(TerminalProgramInTmux, TrueColourWhereTmuxPassesItOn) {
  if (!TmuxTerminal::Available()) GTEST_SKIP() << "tmux is not installed (tools/setup.sh)";
  for (const bool attached : {false, true}) {
    SCOPED_TRACE(attached ? "a client that takes RGB" : "no client");
    HeadlessFolder folder;
    TmuxTerminal inner(kColumns, kRows);
    const std::string waitForClient =
        "until [ \"$(tmux display -p '#{session_attached}')\" != 0 ]; do sleep 0.1; done; ";
    inner.Run("cd '" + folder.path().string() + "' && " + (attached ? waitForClient : "") +
              "SDL_AUDIODRIVER=dummy '" TARVELIN_EXE "' --terminal; exec sleep 600");
    std::unique_ptr<TmuxTerminal> outer;
    if (attached) {
      outer = std::make_unique<TmuxTerminal>(kColumns + 2, kRows + 2);
      outer->Run("unset TMUX; TERM=xterm-256color tmux -u -f /dev/null -L " + inner.Socket() +
                 " attach");
    }
    ASSERT_TRUE(TmuxTerminal::WaitFor(
        [&] {
          const auto rows = inner.Rows();
          return rows.size() > 5 && rows[5].find("Tarvelin v1.0") != std::string::npos;
        },
        20s))
        << testing::PrintToString(inner.Rows());
    // Row 3 crosses the spec input and company search buttons.
    const std::string row = inner.RowsWithColours()[3];
    EXPECT_EQ(row.find("48;2;") != std::string::npos, attached) << row;
    EXPECT_EQ(row.find("48;5;") != std::string::npos, !attached) << row;
    inner.SendKey("C-c");
  }
}

}  // namespace
