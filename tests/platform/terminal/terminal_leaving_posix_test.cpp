// The way out of the program in the user's terminal: nothing it sent is left for the shell, the
// program's screen is erased, and a terminal that stops reading cannot keep it from ending.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/pty_terminal.h"
#include "tests/support/tmux_terminal.h"

namespace {

using namespace std::chrono_literals;
using testing_support::HeadlessFolder;
using testing_support::PtyTerminal;
using testing_support::SgrMouse;
using testing_support::TerminalProfile;

bool MenuShown(const PtyTerminal& term) { return term.ShowsAt(29, 5, "Tarvelin v1.0"); }

// A quick click on the exit button: the terminal sent the button-up just before it took in that
// the reports are off. The program reads it away before it hands the terminal back, and erases
// its screen before it leaves it.
TEST(LeavingTest, AQuickClickOnExitLeavesNothingForTheShell) {
  for (const TerminalProfile& profile : {TerminalProfile::Plain(), TerminalProfile::Kitty()}) {
    SCOPED_TRACE(profile.name);
    HeadlessFolder folder;
    PtyTerminal term(100, 32, profile);
    term.Start(folder.path());
    ASSERT_TRUE(term.WaitFor([&] { return MenuShown(term); }));
    term.SendWhenReportsGoOff(SgrMouse(0, 45, 24, false));
    term.Send(SgrMouse(0, 45, 24));
    ASSERT_EQ(term.WaitForExit(), 1);
    EXPECT_EQ(testing::PrintToString(term.LeftUnread()), testing::PrintToString(std::string()));
    const std::string& written = term.Written();
    const size_t off = written.rfind("\x1B[?1003l");
    ASSERT_NE(off, std::string::npos);
    const size_t erased = written.find("\x1B[2J", off);
    const size_t left = written.find("\x1B[?1049l", off);
    EXPECT_TRUE(erased != std::string::npos && left != std::string::npos && erased < left)
        << testing::PrintToString(written.substr(off));
  }
}

// A terminal that stops taking output (a frozen link): the program waits in its writes, and
// SIGTERM still ends it, the terminal left as well as it can be.
TEST(LeavingTest, SigtermEndsTheProgramWhenTheTerminalStopsReading) {
  HeadlessFolder folder;
  PtyTerminal term(100, 32, TerminalProfile::XtermSixel());
  term.Start(folder.path());
  ASSERT_TRUE(term.WaitFor([&] { return MenuShown(term); }));
  term.StopTakingOutput();
  ASSERT_EQ(::kill(term.Pid(), SIGTERM), 0);
  EXPECT_EQ(term.WaitForExit(10s), 128 + SIGTERM);
}

// An unknown picture mode is named on standard error (once the terminal is put back) with the
// values it takes; the program runs with the terminal's own.
TEST(LeavingTest, AnUnknownGraphicsValueIsNamed) {
  HeadlessFolder folder;
  PtyTerminal term(100, 32, TerminalProfile::Plain());
  term.Start(folder.path(), {"TARVELIN_GRAPHICS=pictures\x1B[2J"});
  ASSERT_TRUE(term.WaitFor([&] { return MenuShown(term); }));
  term.Send("\x03");
  ASSERT_EQ(term.WaitForExit(), 130);
  const std::string& written = term.Written();
  const size_t said = written.find(
      "TARVELIN_GRAPHICS=pictures?[2J is not known; it takes kitty, sixel, blocks or none");
  ASSERT_NE(said, std::string::npos)
      << testing::PrintToString(written.substr(written.size() - 400));
  EXPECT_GT(said, written.rfind("\x1B[?1049l"));
}

// A link that slows down after the start (to 96 kbit/s here, less than the pictures need): the
// program finds the pace from how long the terminal takes to answer after a large frame, goes on
// in block symbols, and says so once, after the terminal is put back.
TEST(SlowLinkTest, PicturesFallBackToBlockSymbols) {
  for (const TerminalProfile& profile : {TerminalProfile::XtermSixel(), TerminalProfile::Kitty()}) {
    SCOPED_TRACE(profile.name);
    HeadlessFolder folder;
    PtyTerminal term(100, 32, profile);
    term.Start(folder.path());
    // The title comes with the first frame, after the check of the link at start.
    ASSERT_TRUE(term.WaitFor([&] { return term.Model().Title() == "Tarvelin v1.0"; }));
    term.SetPace(12000);
    // The menu, its buttons in block symbols (coloured text, no picture).
    ASSERT_TRUE(term.WaitFor(
        [&] {
          return MenuShown(term) && !term.Model().PictureAt(10, 5) && term.Model().At(10, 5) != " ";
        },
        60s));
    term.SetPace(0);
    term.Send("\x03");
    ASSERT_EQ(term.WaitForExit(), 130);
    const std::string said = "too slow for pictures: they went as block symbols";
    const size_t at = term.Written().find(said);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(term.Written().find(said, at + 1), std::string::npos);
  }
}

// A slow link is known before the splash: not one picture goes, the splash's first frame is
// already in block symbols, and it is said once. The relay takes 4000 bytes a second (32 kbit/s)
// and never more than a tenth of a second's worth at once, so what the program sends to measure
// the link takes seconds to pass however busy the machine: the outcome does not hang on timing.
TEST(SlowLinkTest, KnownBeforeTheFirstPicture) {
  auto picturesSent = [](const std::string& written) {
    return written.find("\x1BP") != std::string::npos ||      // a sixel image
           written.find("\x1B_Ga=t") != std::string::npos ||  // a kitty image
           written.find("\x1B_Ga=T") != std::string::npos;
  };
  auto showsText = [](const PtyTerminal& term) {
    for (int y = 0; y < term.Model().Rows(); ++y)
      if (term.Model().Row(y).find_first_not_of(' ') != std::string::npos) return true;
    return false;
  };
  for (const TerminalProfile& profile : {TerminalProfile::XtermSixel(), TerminalProfile::Kitty()}) {
    SCOPED_TRACE(profile.name);
    HeadlessFolder folder;
    PtyTerminal term(100, 32, profile);
    term.SetPace(4000);
    term.Start(folder.path());
    // The first thing on the screen: the splash in block symbols, or a picture.
    ASSERT_TRUE(term.WaitFor([&] { return picturesSent(term.Written()) || showsText(term); }, 60s));
    EXPECT_FALSE(picturesSent(term.Written()));
    term.SetPace(0);
    ASSERT_TRUE(term.WaitFor([&] {
      return MenuShown(term) && !term.Model().PictureAt(10, 5) && term.Model().At(10, 5) != " ";
    }));
    term.Send("\x03");
    ASSERT_EQ(term.WaitForExit(), 130);
    EXPECT_FALSE(picturesSent(term.Written()));
    const std::string said = "too slow for pictures: they went as block symbols";
    const size_t at = term.Written().find(said);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(term.Written().find(said, at + 1), std::string::npos);
  }
}

}  // namespace
