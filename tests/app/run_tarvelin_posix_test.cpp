// Start-up, the loading splash and the dispatch loop, through the real program run headless.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run_tarvelin.h"
#include "platform/console/console_host.h"
#include "stage/bitmap_catalogue.h"
#include "stage/host_access.h"
#include "stage/sound_effects.h"
#include "tests/platform/console/fake_presenter.h"
#include "tests/platform/sound/sound_test_support.h"
#include "tests/support/headless_run.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using testing_support::HeadlessFolder;
using testing_support::HeadlessResult;
using testing_support::PixelAt;

// The time of `snap NAME` in the transcript; -1 without one.
int SnapTime(const HeadlessResult& result, const std::string& name) {
  const std::string prefix = "snap " + name + " at ";
  for (const std::string& line : result.lines) {
    if (line.starts_with(prefix)) return std::stoi(line.substr(prefix.size()));
  }
  return -1;
}

TEST(StartUp, SplashEndsAndTheMenuWaitsWithTheMusicPlaying) {
  HeadlessFolder folder;
  HeadlessResult result = folder.Run("snap menu\n");
  EXPECT_EQ(result.status, 0) << result.errors;

  // 50 ms before the splash, 256 steps of 10 ms and 100 ms after them.
  const int at = SnapTime(result, "menu");
  EXPECT_GE(at, 2710);
  EXPECT_LE(at, 2800);
  ASSERT_GE(result.lines.size(), 2u);
  EXPECT_EQ(result.lines[0], "play BGM.mp3");
  EXPECT_EQ(result.Count("play BGM.mp3"), 1);
  EXPECT_EQ(result.transcript.find("box "), std::string::npos) << result.transcript;
  EXPECT_THAT(result.SnapRows("menu")[5], HasSubstr("Tarvelin v1.0"));
}

// What the user meets, in order: start-up's pause, the box for a sound file that cannot be
// loaded, the splash with its logo, then the music. The sound library's work, begun before the
// pause, changes none of it.
TEST(StartUp, ABoxForAMissingSoundComesAfterThePauseAndBeforeTheSplash) {
  class Recorder : public testing_support::FakePresenter {
   public:
    std::vector<std::string> events;  // a run of 10 ms pauses counts once
    void Pause(console::ConsoleHost& host, int ms) override {
      FakePresenter::Pause(host, ms);
      std::string event = "pause " + std::to_string(ms);
      if (ms == 10 && !host.Covered(231 + 128, 70 + 128)) event += " without the logo";
      if (events.empty() || events.back() != event) events.push_back(event);
    }
    void MessageBox(console::ConsoleHost& host, const std::string& caption,
                    const std::string& text) override {
      FakePresenter::MessageBox(host, caption, text);
      events.push_back("box " + text.substr(0, text.find(')') + 1));
    }
    void SoundStarted(const std::string& file) override { events.push_back("play " + file); }
  };
  testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  testing_support::ScratchFolder folder;
  folder.Write("BGM.mp3", testing_support::SilentMp3(40));
  folder.Write("keydown.wav", testing_support::ToneWav(40));
  const std::filesystem::path startFolder = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  Recorder recorder;
  console::ConsoleHost host(90, 30);
  host.AttachPresenter(&recorder);
  InstallConsoleHost(&host);

  // The menu's first wait for input ends the run: the recorder has none to give.
  testing_support::ExpectWaitsForInput(RunTarvelin);
  std::filesystem::current_path(startFolder);
  InstallConsoleHost(nullptr);
  if (soundBank.system != nullptr) sound::ReleaseSystem(soundBank.system);
  soundBank = SoundBank{};
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"pause 50", "box FMOD error! (7)",
                                                       "pause 10", "pause 100", "play BGM.mp3"}));
}

// The splash's closing repaint removes the logo, which lay over the menu's description box.
TEST(StartUp, LogoIsGoneOnceTheMenuShows) {
  HeadlessFolder folder;
  console::Bitmap png = folder.Run("snap menu\n").SnapPng("menu");
  if (!bitmapCatalogue.Has(106)) LoadBitmapCatalogue();
  const console::Bitmap& logo = bitmapCatalogue[106];
  // Blank rows 4, 6 and 8 of the box, columns 30 to 59: inside the logo (pixels 231-486, 70-325),
  // but for row 4's first six pixel rows, which lie above the logo's top.
  constexpr int kLogoX = 231, kLogoY = 70;
  int logoPixels = 0;
  int black = 0;
  for (int row : {4, 6, 8}) {
    for (int y = std::max(row * 16, kLogoY); y < row * 16 + 16; ++y) {
      for (int x = 30 * 8; x < 60 * 8; ++x) {
        const uint8_t* p = logo.Pixel(x - kLogoX, y - kLogoY);
        if (p[0] + p[1] + p[2] == 0) continue;
        ++logoPixels;
        black += PixelAt(png, x, y) == raster::Rgb{0, 0, 0};
      }
    }
  }
  ASSERT_GT(logoPixels, 0);
  EXPECT_EQ(black, logoPixels);
}

// Choices without a screen bring the menu back at once, without "cls": a help text long enough to
// run below the box keeps its last rows there, while the box itself is drawn afresh.
TEST(DispatchLoop, ChoicesWithoutAScreenShowTheMenuAgainWithoutClearing) {
  HeadlessFolder folder;
  std::string texts;
  for (int slot = 0; slot < 9; ++slot)
    texts += "#\r\n" + std::string(7 * 42, static_cast<char>('A' + slot)) + "\r\n";
  folder.WriteFile("menuinfo.dat", texts);
  struct Choice {
    int x, y;
    char letter;
  };
  for (Choice c :
       {Choice{10, 24, 'C'}, Choice{28, 24, 'D'}, Choice{78, 24, 'G'}, Choice{60, 24, 'H'}}) {
    const std::string at = std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
    HeadlessResult result = folder.Run("move " + at + "press " + at + "snap again\n");
    EXPECT_EQ(result.status, 0) << result.errors;
    std::vector<std::string> rows = result.SnapRows("again");
    EXPECT_THAT(rows[21], HasSubstr(std::string(42, c.letter))) << c.letter;
    EXPECT_THAT(rows[9], HasSubstr("각 버튼 위에 마우스를 올려 보세요")) << c.letter;
  }
}

// Each screen's choice runs that screen; when it returns the console is cleared before the menu
// comes back, so nothing of the screen stays behind the menu's own drawing.
TEST(DispatchLoop, EachScreenRunsAndIsFollowedByAClearedConsole) {
  struct Screen {
    const char* enter;  // the menu click, and what it takes to show the screen's text
    const char* shows;  // a text of that screen
    const char* leave;
  };
  const Screen screens[] = {
      {"press 10 5\n", "1. 스펙 입력   2. 나가기", "line 2\n"},
      {"press 10 14\n", "1. 스펙 수정   2. 스펙 삭제   3. 나가기", "line 3\n"},
      {"press 78 5\nmove 0 0\n", "전문·과학기술서비스업", "press 30 10\n"},
      {"press 78 14\n", "1. 토익 비교   2. 텝스 비교   3. 토플 비교   4. 나가기", "line 4\n"},
  };
  HeadlessFolder folder;
  for (const Screen& screen : screens) {
    HeadlessResult result =
        folder.Run(std::string(screen.enter) + "snap in\n" + screen.leave + "snap back\n");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_THAT(result.SnapRows("in"), Contains(HasSubstr(screen.shows)));
    std::vector<std::string> rows = result.SnapRows("back");
    ASSERT_EQ(rows.size(), 30u) << screen.shows;
    EXPECT_THAT(rows[9], HasSubstr("각 버튼 위에 마우스를 올려 보세요")) << screen.shows;
    for (int row = 20; row < 30; ++row) EXPECT_EQ(rows[row], "") << screen.shows << ", row " << row;
  }
}

}  // namespace
