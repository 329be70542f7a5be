/*
 * Drives the sound system through its public calls: create a system, initialise it, load sounds,
 * play them on channels and ask what each channel holds. The fixture selects SDL's dummy driver,
 * keeps the sound files in a scratch folder and releases the systems the tests create. Playback
 * goes on by itself in the background, so tests that need a sound to end poll for it instead of
 * sleeping a fixed time. Only one system at a time can hold the output, which is why each test
 * must give its own back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/sound.h"
#include "tests/platform/sound/sound_test_support.h"

namespace {

using namespace sound;
using testing_support::ScopedEnv;
using testing_support::ScratchFolder;

class SoundSystemTest : public testing::Test {
 protected:
  // Runs before the members are destroyed, so the scratch folder and the driver setting still
  // exist while the systems are released. A system left initialised would make the next test's
  // InitSystem fail with kErrOutputInUse.
  ~SoundSystemTest() override {
    for (System* system : systems_) ReleaseSystem(system);
  }

  // The system is recorded before it is initialised, so it is released even when InitSystem fails.
  System* NewSystem(int channels = 32) {
    System* system = nullptr;
    EXPECT_EQ(CreateSystem(&system), kOk);
    systems_.push_back(system);
    EXPECT_EQ(InitSystem(system, channels, kInitNormal), kOk);
    return system;
  }

  Sound* Load(System* system, const std::string& path, unsigned mode = kModeOnce) {
    Sound* sound = nullptr;
    EXPECT_EQ(CreateSound(system, path.c_str(), mode, &sound), kOk) << path;
    return sound;
  }

  // Starts at -1, so a call that fails without setting the count cannot pass for "nothing is
  // playing".
  static int Playing(System* system) {
    int count = -1;
    EXPECT_EQ(CountPlayingChannels(system, &count), kOk);
    return count;
  }

  static int IndexOf(Channel* channel) {
    int index = -1;
    EXPECT_EQ(GetChannelIndex(channel, &index), kOk);
    return index;
  }

  // Null once the channel's sound has ended, which is what the tests wait for.
  static Sound* SoundOn(Channel* channel) {
    Sound* sound = nullptr;
    EXPECT_EQ(GetChannelSound(channel, &sound), kOk);
    return sound;
  }

  // Polls (the silent output keeps real time) until `done` holds or a generous deadline passes.
  template <typename Done>
  static bool WaitFor(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // Lets the output play `ms` milliseconds of its own time: a one-shot tone that long played on a
  // free channel and waited out. The mixer's time, not the clock's: on a busy machine a sleep may
  // pass while the audio thread has mixed nothing.
  void LetPlay(System* system, int ms) {
    // The witness needs a free channel: with all of them busy it would take one from a sound under
    // test, or be refused if they all loop.
    Sound* witness = Load(system, folder_.Write("witness.wav", testing_support::ToneWav(ms)));
    Channel* channel = nullptr;
    ASSERT_EQ(PlaySound(system, witness, &channel), kOk);
    ASSERT_TRUE(WaitFor([&] { return SoundOn(channel) == nullptr; })) << "the output never played";
  }

  // Declared first, so the driver is chosen before a test can create a system and is put back
  // last.
  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  ScratchFolder folder_;
  std::vector<System*> systems_;
};

TEST(SoundResultText, EveryCodeHasItsOwnText) {
  EXPECT_STREQ(ResultText(kOk), "No errors.");
  // The numbers tried here lie outside the known codes; the loop below expects each number from
  // the first error to the last to have a text of its own.
  EXPECT_STREQ(ResultText(-1), "Unknown error.");
  EXPECT_STREQ(ResultText(12), "Unknown error.");
  EXPECT_STREQ(ResultText(96), "Unknown error.");
  std::set<std::string> texts;
  for (int code = kErrInvalidHandle; code <= kErrPlayFailed; ++code) {
    std::string text = ResultText(code);
    EXPECT_NE(text, "Unknown error.") << code;
    EXPECT_TRUE(texts.insert(text).second) << "text shared by code " << code;
  }
}

// The tone lasts three seconds so that the early plays are still sounding when the later ones
// start. Play 32 fills the last channel; from play 33 on the count stays at 32 and each play
// replaces the oldest.
TEST_F(SoundSystemTest, FortyQuickPlaysOverlapUpToThirtyTwoAndThenTakeTheOldest) {
  System* system = NewSystem(32);
  Sound* blip = Load(system, folder_.Write("blip.wav", testing_support::ToneWav(3000)));
  std::vector<int> channelOfPlay;
  for (int play = 1; play <= 40; ++play) {
    Channel* channel = nullptr;
    ASSERT_EQ(PlaySound(system, blip, &channel), kOk) << "play " << play;
    channelOfPlay.push_back(IndexOf(channel));
    EXPECT_EQ(Playing(system), std::min(play, 32)) << "after play " << play;
  }
  // A set drops duplicates, so 32 entries mean that the first 32 plays each had a channel to
  // themselves.
  EXPECT_EQ(std::set<int>(channelOfPlay.begin(), channelOfPlay.begin() + 32).size(), 32u);
  // Plays 33 to 40 take the channels of plays 1 to 8, the ones that have played longest.
  for (int i = 32; i < 40; ++i)
    EXPECT_EQ(channelOfPlay[i], channelOfPlay[i - 32]) << "play " << i + 1;
}

TEST_F(SoundSystemTest, LoopingMusicKeepsItsChannelWhileEffectsCrowdIn) {
  System* system = NewSystem(32);
  Sound* music = Load(system, folder_.Write("music.wav", testing_support::ToneWav(200)), kModeLoop);
  Sound* blip = Load(system, folder_.Write("blip.wav", testing_support::ToneWav(3000)));
  Channel* musicChannel = nullptr;
  ASSERT_EQ(PlaySound(system, blip, nullptr), kOk);  // the music need not be on channel 0
  ASSERT_EQ(PlaySound(system, music, &musicChannel), kOk);
  const int musicIndex = IndexOf(musicChannel);
  // One effect and the music leave 30 free channels, filled by plays 0 to 29. Play 30 takes the
  // first effect's channel, and by age alone play 31 would take the music's; a looping sound has
  // to be passed over.
  for (int play = 0; play < 100; ++play) {
    Channel* channel = nullptr;
    ASSERT_EQ(PlaySound(system, blip, &channel), kOk);
    ASSERT_NE(IndexOf(channel), musicIndex) << "play " << play;
  }
  EXPECT_EQ(SoundOn(musicChannel), music);
  EXPECT_EQ(Playing(system), 32);
}

TEST_F(SoundSystemTest, LoopingSoundRepeatsWhileAOneShotOfTheSameLengthEnds) {
  // Four channels leave one free for the witness tone that LetPlay uses.
  System* system = NewSystem(4);
  const std::string tone = folder_.Write("short.wav", testing_support::ToneWav(60));
  Sound* loop = Load(system, tone, kModeLoop);
  Sound* once = Load(system, tone, kModeOnce);
  Channel* loopChannel = nullptr;
  Channel* onceChannel = nullptr;
  ASSERT_EQ(PlaySound(system, loop, &loopChannel), kOk);
  ASSERT_EQ(PlaySound(system, once, &onceChannel), kOk);
  ASSERT_TRUE(WaitFor([&] { return SoundOn(onceChannel) == nullptr; }))
      << "a one-shot sound never ended";
  LetPlay(system, 150);  // more than two lengths of the loop
  EXPECT_EQ(SoundOn(loopChannel), loop);
  // The one-shot and the witness are both over by now, so the one sound left is the loop.
  EXPECT_EQ(Playing(system), 1);
}

TEST_F(SoundSystemTest, EveryChannelHeldByALoopLeavesNoneForAnEffect) {
  System* system = NewSystem(1);
  Sound* music = Load(system, folder_.Write("music.wav", testing_support::ToneWav(200)), kModeLoop);
  Sound* blip = Load(system, folder_.Write("blip.wav", testing_support::ToneWav(200)));
  ASSERT_EQ(PlaySound(system, music, nullptr), kOk);
  // A made-up pointer that is never followed: it shows that a refused play sets the caller's
  // channel to null and does not just leave it alone.
  Channel* channel = reinterpret_cast<Channel*>(1);
  EXPECT_EQ(PlaySound(system, blip, &channel), kErrNoFreeChannel);
  EXPECT_EQ(channel, nullptr);
}

TEST_F(SoundSystemTest, FilesThatCannotBeHadFailEachWithItsOwnCode) {
  System* system = NewSystem();
  std::filesystem::create_directory(folder_.path() / "folder.wav");
  // No milliseconds means no samples, so this is a well-formed header with a data chunk of length
  // 0.
  std::string headerOnly = testing_support::ToneWav(0);
  struct Case {
    const char* name;
    std::string path;
    Result expected;
  } cases[] = {
      {"missing", (folder_.path() / "absent.wav").string(), kErrFileNotFound},
      {"under a missing folder", (folder_.path() / "absent" / "keymove.wav").string(),
       kErrFileNotFound},
      {"a folder", (folder_.path() / "folder.wav").string(), kErrFileUnreadable},
      {"empty", folder_.Write("empty.wav", ""), kErrFormat},
      {"text", folder_.Write("text.wav", "this is not a sound at all, just a line of text\n"),
       kErrFormat},
      {"zero bytes", folder_.Write("zeros.mp3", std::string(4096, '\0')), kErrFormat},
      {"WAV without samples", folder_.Write("nosamples.wav", headerOnly), kErrFormat},
  };
  for (const Case& c : cases) {
    // Starts as a non-null value, so the null check below proves that a failed load clears it.
    Sound* sound = reinterpret_cast<Sound*>(1);
    EXPECT_EQ(CreateSound(system, c.path.c_str(), kModeOnce, &sound), c.expected) << c.name;
    EXPECT_EQ(sound, nullptr) << c.name;
  }
  // One side is a std::string so that the texts are compared, not their addresses.
  EXPECT_NE(std::string(ResultText(kErrFileNotFound)), ResultText(kErrFileUnreadable));
  EXPECT_NE(std::string(ResultText(kErrFileUnreadable)), ResultText(kErrFormat));
}

TEST_F(SoundSystemTest, BareNamesAreOpenedInTheCurrentFolder) {
  System* system = NewSystem();
  folder_.Write("keymove.wav", testing_support::ToneWav(100));
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  Sound* sound = nullptr;
  // An EXPECT, not an ASSERT: the test must go on after a failure to put the working folder back,
  // as later tests share it.
  EXPECT_EQ(CreateSound(system, "keymove.wav", kModeOnce, &sound), kOk);
  std::filesystem::current_path(before);
  EXPECT_NE(sound, nullptr);
}

TEST_F(SoundSystemTest, WithoutAnAudioDeviceEverythingPlaysSilently) {
  // Overrides the fixture's dummy driver with a name SDL does not know. It has to be set before
  // the system is initialised.
  ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-audio-driver");
  System* system = NewSystem(32);
  Sound* blip = Load(system, folder_.Write("blip.wav", testing_support::ToneWav(60)));
  ASSERT_EQ(PlaySound(system, blip, nullptr), kOk);
  EXPECT_EQ(Playing(system), 1);
  EXPECT_TRUE(WaitFor([&] { return Playing(system) == 0; }))
      << "the silent output does not keep time";
}

// Twenty frames of 1152 samples at 44.1 kHz last about 522 ms; the loop mode keeps the sound on
// its channel however late the check comes.
TEST_F(SoundSystemTest, Mp3IsDecoded) {
  System* system = NewSystem();
  Sound* sound =
      Load(system, folder_.Write("silence.mp3", testing_support::SilentMp3(20)), kModeLoop);
  Channel* channel = nullptr;
  ASSERT_EQ(PlaySound(system, sound, &channel), kOk);
  EXPECT_EQ(SoundOn(channel), sound);
}

// MP3 sounds are decoded as they play, one at a time; another played meanwhile still plays, and
// each ends or loops as its mode says.
TEST_F(SoundSystemTest, Mp3SoundsPlayTogetherAndEndAsTheirModesSay) {
  System* system = NewSystem();
  // Eight frames last about 209 ms, so the 500 ms played later covers more than two rounds; the
  // five-frame one-shots last about 131 ms.
  Sound* music = Load(system, folder_.Write("music.mp3", testing_support::SilentMp3(8)), kModeLoop);
  Sound* first = Load(system, folder_.Write("first.mp3", testing_support::SilentMp3(5)));
  Sound* second = Load(system, folder_.Write("second.mp3", testing_support::SilentMp3(5)));
  Channel* musicChannel = nullptr;
  Channel* firstChannel = nullptr;
  Channel* secondChannel = nullptr;
  ASSERT_EQ(PlaySound(system, first, &firstChannel), kOk);
  ASSERT_EQ(PlaySound(system, music, &musicChannel), kOk);
  ASSERT_EQ(PlaySound(system, second, &secondChannel), kOk);
  EXPECT_EQ(SoundOn(firstChannel), first);
  EXPECT_EQ(SoundOn(musicChannel), music);
  EXPECT_EQ(SoundOn(secondChannel), second);
  EXPECT_EQ(Playing(system), 3);
  // Both one-shots have to end, and the looping music is the one left.
  ASSERT_TRUE(WaitFor([&] { return Playing(system) == 1; })) << "a one-shot MP3 never ended";
  LetPlay(system, 500);  // more than two lengths of the music
  EXPECT_EQ(SoundOn(musicChannel), music);
  // With the music done, the next MP3 plays as it did at first.
  ASSERT_EQ(PlaySound(system, first, &firstChannel), kOk);
  EXPECT_EQ(SoundOn(firstChannel), first);
  EXPECT_EQ(Playing(system), 2);
}

TEST_F(SoundSystemTest, ShippedSoundFilesDecodeAndTheMusicLoops) {
  const std::filesystem::path data = TARVELIN_DATA_DIR;
  // Looked for before a system is created; GTEST_SKIP leaves the test at the first file that is
  // absent.
  for (const char* name : {"BGM.mp3", "keymove.wav", "keydown.wav"}) {
    if (!std::filesystem::exists(data / name))
      GTEST_SKIP() << name << " is not in " << data << " yet";
  }
  System* system = NewSystem();
  Sound* music = Load(system, (data / "BGM.mp3").string(), kModeLoop);
  Sound* hover = Load(system, (data / "keymove.wav").string());
  Sound* key = Load(system, (data / "keydown.wav").string());
  Channel* musicChannel = nullptr;
  Channel* hoverChannel = nullptr;
  ASSERT_EQ(PlaySound(system, music, &musicChannel), kOk);
  ASSERT_EQ(PlaySound(system, hover, &hoverChannel), kOk);
  ASSERT_EQ(PlaySound(system, key, nullptr), kOk);
  // The hover sound is short; once it is over, the music still plays.
  ASSERT_TRUE(WaitFor([&] { return SoundOn(hoverChannel) == nullptr; }))
      << "keymove.wav never ended";
  EXPECT_EQ(SoundOn(musicChannel), music);
}

TEST_F(SoundSystemTest, MisuseIsRefused) {
  System* fresh = nullptr;
  ASSERT_EQ(CreateSystem(&fresh), kOk);
  systems_.push_back(fresh);
  Sound* sound = nullptr;
  // The system exists but is not initialised, and that is reported before the file is looked at.
  EXPECT_EQ(CreateSound(fresh, "x.wav", kModeOnce, &sound), kErrNotInitialised);
  // Refused settings leave the system as it was, so the valid InitSystem further down still
  // succeeds.
  EXPECT_EQ(InitSystem(fresh, 0, kInitNormal), kErrInvalidParameter);
  EXPECT_EQ(InitSystem(fresh, 32, 0x40), kErrInvalidParameter);
  EXPECT_EQ(InitSystem(nullptr, 32, kInitNormal), kErrInvalidHandle);
  EXPECT_EQ(PlaySound(fresh, nullptr, nullptr), kErrInvalidHandle);
  ASSERT_EQ(InitSystem(fresh, 32, kInitNormal), kOk);
  EXPECT_EQ(InitSystem(fresh, 32, kInitNormal), kErrAlreadyInitialised);
  // The mode is checked before the file: x.wav was never written, yet the answer is not
  // kErrFileNotFound.
  EXPECT_EQ(CreateSound(fresh, "x.wav", 7, &sound), kErrInvalidParameter);

  System* second = nullptr;
  ASSERT_EQ(CreateSystem(&second), kOk);
  systems_.push_back(second);
  // The first system still holds the output, so a second can be created but not initialised.
  EXPECT_EQ(InitSystem(second, 32, kInitNormal), kErrOutputInUse);
}

}  // namespace
