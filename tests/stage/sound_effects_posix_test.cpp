#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/console_host.h"
#include "stage/host_access.h"
#include "stage/sound_effects.h"
#include "tests/platform/console/fake_presenter.h"
#include "tests/platform/sound/sound_test_support.h"
#include "tests/support/headless_run.h"

namespace {

using testing_support::ScratchFolder;
using testing_support::SilentMp3;
using testing_support::ToneWav;

// The program's sound state from a clean start, in a folder holding the three sound files; the
// start-up work begun early (the parameter) or done by the steps themselves.
class SoundEffectsTest : public testing::TestWithParam<bool> {
 protected:
  SoundEffectsTest() {
    host_.AttachPresenter(&presenter_);
    InstallConsoleHost(&host_);
    folder_.Write("BGM.mp3", SilentMp3(40));
    folder_.Write("keymove.wav", ToneWav(80));
    folder_.Write("keydown.wav", ToneWav(40));
    std::filesystem::current_path(folder_.path());
  }
  ~SoundEffectsTest() override {
    std::filesystem::current_path(startFolder_);
    if (soundBank.system != nullptr) sound::ReleaseSystem(soundBank.system);
    soundBank = SoundBank{};
    InstallConsoleHost(nullptr);
  }

  void StartUp() {
    if (GetParam()) PrepareSounds();
    InitSoundSystem();
    LoadSounds();
  }

  // A box as the presenter records it: "caption: text".
  static std::string Box(int result) {
    return "Test: " + SoundErrorText(result, sound::ResultText(result));
  }

  testing_support::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  const std::filesystem::path startFolder_ = std::filesystem::current_path();
  ScratchFolder folder_;
  testing_support::FakePresenter presenter_;
  console::ConsoleHost host_;
};

TEST_P(SoundEffectsTest, StartUpWithEveryFileShowsNoBoxAndPlaysReportTheirFiles) {
  StartUp();
  PlaySfx(kSoundBackgroundMusic);
  PlaySfx(kSoundHover);
  PlaySfx(kSoundHover);
  EXPECT_TRUE(presenter_.boxes.empty());
  EXPECT_EQ(presenter_.sounds, (std::vector<std::string>{"BGM.mp3", "keymove.wav", "keymove.wav"}));
  for (sound::Sound* loaded : soundBank.sounds) EXPECT_NE(loaded, nullptr);
  EXPECT_NE(soundBank.channel, nullptr);
}

TEST_P(SoundEffectsTest, MissingHoverSoundShowsABoxAtStartUpAndAtEveryHover) {
  std::filesystem::remove(folder_.path() / "keymove.wav");
  StartUp();
  ASSERT_EQ(presenter_.boxes.size(), 1u);
  EXPECT_EQ(presenter_.boxes[0], "Test: FMOD error! (7) The sound file does not exist.\n");
  EXPECT_NE(soundBank.sounds[kSoundKey], nullptr)
      << "the sound after the missing one is still loaded";

  PlaySfx(kSoundBackgroundMusic);
  for (int hover = 0; hover < 3; ++hover) PlaySfx(kSoundHover);
  ASSERT_EQ(presenter_.boxes.size(), 4u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(presenter_.boxes[i], Box(sound::kErrInvalidHandle));
  EXPECT_EQ(presenter_.sounds, std::vector<std::string>{"BGM.mp3"})
      << "a failed play is not reported as started";
}

TEST_P(SoundEffectsTest, FailedInitialisationStillTriesEverySound) {
  // Another system holding the output makes the program's own initialisation fail.
  sound::System* other = nullptr;
  ASSERT_EQ(sound::CreateSystem(&other), sound::kOk);
  ASSERT_EQ(sound::InitSystem(other, 1, sound::kInitNormal), sound::kOk);
  StartUp();
  PlaySfx(kSoundHover);
  sound::ReleaseSystem(other);
  EXPECT_EQ(presenter_.boxes, (std::vector<std::string>{
                                  Box(sound::kErrOutputInUse), Box(sound::kErrNotInitialised),
                                  Box(sound::kErrNotInitialised), Box(sound::kErrNotInitialised),
                                  Box(sound::kErrInvalidHandle)}));
}

INSTANTIATE_TEST_SUITE_P(BegunEarlyOrNot, SoundEffectsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "BegunEarly" : "InPlace";
                         });

TEST(SoundErrorText, FormatsCodeAndTextAndCutsAt255Characters) {
  const std::string hangul254 = [] {
    std::string s;
    for (int i = 0; i < 254; ++i) s += "가";
    return s;
  }();
  struct Case {
    int code;
    std::string text;
    std::string expected;
  } cases[] = {
      {9, "Short.", "FMOD error! (9) Short.\n"},
      {-3, "Negative.", "FMOD error! (-3) Negative.\n"},
      // 16 characters of head + 238 = 254, then the line break: nothing to cut.
      {5, std::string(238, 'a'), "FMOD error! (5) " + std::string(238, 'a') + "\n"},
      {5, std::string(239, 'a'), "FMOD error! (5) " + std::string(238, 'a') + "\n"},
      {5, std::string(300, 'a'), "FMOD error! (5) " + std::string(238, 'a') + "\n"},
      // Three bytes a character: the cut counts characters and never splits one.
      {5, hangul254, "FMOD error! (5) " + hangul254.substr(0, 238 * 3) + "\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoundErrorText(c.code, c.text), c.expected) << c.text.size();
}

// The real program, headless: the music starts after the splash, and every hover over a button
// plays the hover sound, or shows its box when the file is missing. The program goes on either way.
class SoundEffectsProgramTest : public testing::Test {
 protected:
  SoundEffectsProgramTest() {
    folder_.WriteFile("BGM.mp3", SilentMp3(40));
    folder_.WriteFile("keymove.wav", ToneWav(80));
    folder_.WriteFile("keydown.wav", ToneWav(40));
  }

  // Over spec input, out to the description box, over company search.
  static constexpr const char* kTwoHovers = "move 10 5\nmove 45 10\nmove 80 5\n";

  testing_support::HeadlessFolder folder_;
};

TEST_F(SoundEffectsProgramTest, HoversPlayTheHoverSound) {
  const testing_support::HeadlessResult result = folder_.Run(kTwoHovers);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.lines, (std::vector<std::string>{"play BGM.mp3", "play keymove.wav",
                                                    "play keymove.wav", "exit 0"}));
}

TEST_F(SoundEffectsProgramTest, MissingHoverSoundShowsItsBoxAtStartAndAtEveryHover) {
  folder_.Remove("keymove.wav");
  const testing_support::HeadlessResult result = folder_.Run(kTwoHovers);
  EXPECT_EQ(result.status, 0) << result.errors;
  const std::string handleBox =
      "box Test: FMOD error! (1) " + std::string(sound::ResultText(sound::kErrInvalidHandle));
  EXPECT_EQ(result.lines,
            (std::vector<std::string>{"box Test: FMOD error! (7) The sound file does not exist.",
                                      "play BGM.mp3", handleBox, handleBox, "exit 0"}));
}

}  // namespace
