#include "stage/sound_effects.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <optional>
#include <system_error>

#include "platform/paths/arriving_files.h"
#include "platform/paths/paths.h"
#include "platform/sound/background_loading.h"
#include "stage/console_stage.h"
#include "stage/host_access.h"

SoundBank soundBank;
bool backgroundMusicOn = true;

namespace {

constexpr int kChannels = 32;
constexpr size_t kMaxMessageChars = 255;  // the box's text buffer holds 256 with its end

const char* const kSoundFiles[] = {"BGM.mp3", "keymove.wav", "keydown.wav"};

// What the sound library answered at each step of start-up, in the order the steps are taken.
struct StartUpResults {
  int create = sound::kOk;
  int init = sound::kOk;
  int loads[3] = {};
  bool soundsLoaded = false;
};

// Start-up's work with the sound library, begun early (see PrepareSounds); its results are
// reported at the steps where the boxes belong.
std::future<StartUpResults> preparing;

// A failure never stops the later calls: initialisation runs even without a system, and every
// sound is tried.
StartUpResults OpenSystem() {
  StartUpResults results;
  results.create = sound::CreateSystem(&soundBank.system);
  results.init = sound::InitSystem(soundBank.system, kChannels, sound::kInitNormal);
  return results;
}

// Whether the music is still to be loaded, where it is first played
// (sound::MusicLoadsWhenFirstPlayed).
bool musicLoadsLater = sound::MusicLoadsWhenFirstPlayed();

int LoadSound(int id) {
  const unsigned mode = id == kSoundBackgroundMusic ? sound::kModeLoop : sound::kModeOnce;
  const std::string file = paths::DataFilePath(kSoundFiles[id]);
  paths::WaitUntilArrived(file);
  return sound::CreateSound(soundBank.system, file.c_str(), mode, &soundBank.sounds[id]);
}

void LoadEverySound(StartUpResults& results) {
  for (int id = kSoundBackgroundMusic; id <= kSoundKey; ++id) {
    if (id == kSoundBackgroundMusic && musicLoadsLater) continue;
    results.loads[id] = LoadSound(id);
  }
  results.soundsLoaded = true;
}

// Start-up's sound work on a thread of its own.
StartUpResults OpenSystemAndLoadEverySound() {
  StartUpResults results = OpenSystem();
  LoadEverySound(results);
  sound::ReleaseThreadState();
  return results;
}

// The results of the early work when it was done at once, before start-up's pause.
std::optional<StartUpResults> prepared;

// The results of the steps taken so far, from the early work when it was begun.
StartUpResults startUp;

bool KnownSound(int soundId) { return soundId >= kSoundBackgroundMusic && soundId <= kSoundKey; }

// Where the first `chars` characters of UTF-8 `text` end, in bytes.
size_t Utf8Prefix(const std::string& text, size_t chars) {
  size_t at = 0;
  for (size_t n = 0; n < chars && at < text.size(); ++n) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

}  // namespace

std::string SoundErrorText(int result, const std::string& resultText) {
  char head[32];
  std::snprintf(head, sizeof head, "FMOD error! (%d) ", result);
  std::string body = head + resultText;
  body.resize(Utf8Prefix(body, kMaxMessageChars - 1));
  return body + "\n";
}

void CheckSound(int result) {
  if (result == sound::kOk) return;
  ShowMessageBox("Test", SoundErrorText(result, sound::ResultText(result)));
}

int PrepareSounds() {
  if (sound::LoadsBeforeThePause()) {
    const auto begun = std::chrono::steady_clock::now();
    prepared = OpenSystem();
    LoadEverySound(*prepared);
    const auto took = std::chrono::steady_clock::now() - begun;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count());
  }
  if (!sound::LoadsInBackground()) return 0;
  try {
    preparing = std::async(std::launch::async, OpenSystemAndLoadEverySound);
  } catch (const std::system_error&) {
    // No thread to be had: the steps do their own work when they come.
  }
  return 0;
}

void InitSoundSystem() {
  if (preparing.valid()) {
    startUp = preparing.get();
  } else if (prepared) {
    startUp = *prepared;
    prepared.reset();
  } else {
    startUp = OpenSystem();
  }
  CheckSound(startUp.create);
  CheckSound(startUp.init);
}

void LoadSounds() {
  if (!startUp.soundsLoaded) LoadEverySound(startUp);
  for (int result : startUp.loads) CheckSound(result);
  startUp = StartUpResults{};
}

void PlaySfx(int soundId) {
  if (soundId == kSoundBackgroundMusic && musicLoadsLater) {
    musicLoadsLater = false;
    CheckSound(LoadSound(kSoundBackgroundMusic));  // loaded and reported even with the music off
  }
  if (soundId == kSoundBackgroundMusic && !backgroundMusicOn) return;
  sound::Sound* chosen = KnownSound(soundId) ? soundBank.sounds[soundId] : nullptr;
  const int result = sound::PlaySound(soundBank.system, chosen, &soundBank.channel);
  if (result == sound::kOk) Host().ReportSoundStarted(kSoundFiles[soundId]);
  CheckSound(result);
}
