#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "platform/sound/driver_messages.h"
#include "platform/sound/sound.h"

namespace sound {

struct Sound {
  System* system;
  Mix_Chunk* chunk;  // decoded to the output's format; null until `decoding` is taken
  bool loops;
  std::future<Mix_Chunk*> decoding;  // a compressed file still being decoded
};

// A channel plays one sound at a time. `sound` is what it last started; it is still playing
// while the mixer says so.
struct Channel {
  System* system;
  int index;
  Sound* sound = nullptr;
  uint64_t startOrder = 0;  // larger = started later
};

struct System {
  bool initialised = false;
  std::vector<Channel> channels;  // sized once at initialisation, so handles stay put
  std::vector<std::unique_ptr<Sound>> sounds;
  uint64_t plays = 0;
};

namespace {

constexpr int kMaxChannels = 4096;
constexpr int kOutputRate = 44100;
constexpr int kOutputChunk = 1024;  // samples per mix: about 23 ms

// SDL_mixer has one output per process.
System* outputOwner = nullptr;

bool TryOpenOutput() {
  // Signals end the program through platform/ending, never through SDL's quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SilenceDriverMessages();
  if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, 2, kOutputChunk, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0) {
    return true;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// The device SDL picks, else SDL's silent "dummy" driver, which consumes samples in real time.
bool OpenOutput() {
  if (TryOpenOutput()) return true;
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  bool opened = TryOpenOutput();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return opened;
}

void CloseOutput() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Playing(const Channel& channel) { return channel.sound != nullptr && Mix_Playing(channel.index) != 0; }

// A silent channel if there is one, else the one-shot sound that started first.
Channel* PickChannel(System& system) {
  Channel* oldest = nullptr;
  for (Channel& channel : system.channels) {
    if (!Playing(channel)) return &channel;
    if (channel.sound->loops) continue;
    if (oldest == nullptr || channel.startOrder < oldest->startOrder) oldest = &channel;
  }
  return oldest;
}

// The whole file, or the reason it cannot be had.
int ReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(fileName, "rb");
  if (file == nullptr) return errno == ENOENT || errno == ENOTDIR ? kErrFileNotFound : kErrFileUnreadable;
  uint8_t buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? kErrFileUnreadable : kOk;
}

// The whole file decoded to the output's format, or null when it holds no audio it can decode.
Mix_Chunk* Decode(const std::vector<uint8_t>& bytes) {
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (chunk != nullptr && chunk->alen == 0) {  // a well-formed header around no audio at all
    Mix_FreeChunk(chunk);
    return nullptr;
  }
  return chunk;
}

bool IsWave(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// Whether a decoder takes the file: it reads the header and the first frame, not the whole file.
bool DecoderAccepts(const std::vector<uint8_t>& bytes) {
  Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (music == nullptr) return false;
  Mix_FreeMusic(music);
  return true;
}

// The sound's samples, once its decoding has ended.
Mix_Chunk* Samples(Sound& sound) {
  if (sound.decoding.valid()) sound.chunk = sound.decoding.get();
  return sound.chunk;
}

}  // namespace

int CreateSystem(System** system) {
  if (system == nullptr) return kErrInvalidParameter;
  *system = new System;
  return kOk;
}

int InitSystem(System* system, int channels, unsigned flags) {
  if (system == nullptr) return kErrInvalidHandle;
  if (channels < 1 || channels > kMaxChannels || flags != kInitNormal) return kErrInvalidParameter;
  if (system->initialised) return kErrAlreadyInitialised;
  if (outputOwner != nullptr) return kErrOutputInUse;
  if (!OpenOutput()) return kErrOutputFailed;
  Mix_AllocateChannels(channels);
  system->channels.reserve(channels);
  for (int i = 0; i < channels; ++i) system->channels.push_back(Channel{system, i});
  system->initialised = true;
  outputOwner = system;
  return kOk;
}

int CreateSound(System* system, const char* fileName, unsigned mode, Sound** sound) {
  if (system == nullptr) return kErrInvalidHandle;
  if (fileName == nullptr || sound == nullptr || (mode != kModeOnce && mode != kModeLoop)) {
    return kErrInvalidParameter;
  }
  *sound = nullptr;
  if (!system->initialised) return kErrNotInitialised;
  std::vector<uint8_t> bytes;
  if (int result = ReadWholeFile(fileName, bytes); result != kOk) return result;
  if (bytes.empty()) return kErrFormat;
  auto made = std::make_unique<Sound>(Sound{system, nullptr, mode == kModeLoop, {}});
  if (IsWave(bytes)) {
    made->chunk = Decode(bytes);
    if (made->chunk == nullptr) return kErrFormat;
  } else {
    // A compressed file (the background music: about 50 ms of decoding) is checked now and
    // decoded meanwhile on a thread of its own; its first play waits for the samples.
    if (!DecoderAccepts(bytes)) return kErrFormat;
    made->decoding = std::async(std::launch::async, [bytes = std::move(bytes)] { return Decode(bytes); });
  }
  system->sounds.push_back(std::move(made));
  *sound = system->sounds.back().get();
  return kOk;
}

int PlaySound(System* system, Sound* sound, Channel** channel) {
  if (channel != nullptr) *channel = nullptr;
  if (system == nullptr || sound == nullptr) return kErrInvalidHandle;
  if (!system->initialised) return kErrNotInitialised;
  if (sound->system != system) return kErrInvalidHandle;
  if (Samples(*sound) == nullptr) return kErrFormat;  // the decoder failed past the file's start
  Channel* chosen = PickChannel(*system);
  if (chosen == nullptr) return kErrNoFreeChannel;
  if (Mix_PlayChannel(chosen->index, sound->chunk, sound->loops ? -1 : 0) < 0) {
    chosen->sound = nullptr;
    return kErrPlayFailed;
  }
  chosen->sound = sound;
  chosen->startOrder = ++system->plays;
  if (channel != nullptr) *channel = chosen;
  return kOk;
}

int ReleaseSystem(System* system) {
  if (system == nullptr) return kErrInvalidHandle;
  for (auto& sound : system->sounds) Samples(*sound);  // decoding needs the output open
  if (system->initialised) {
    CloseOutput();  // stops the mixer before the chunks go
    outputOwner = nullptr;
  }
  for (auto& sound : system->sounds) {
    if (sound->chunk != nullptr) Mix_FreeChunk(sound->chunk);
  }
  delete system;
  return kOk;
}

int CountPlayingChannels(System* system, int* count) {
  if (system == nullptr) return kErrInvalidHandle;
  if (count == nullptr) return kErrInvalidParameter;
  *count = 0;
  for (const Channel& channel : system->channels) *count += Playing(channel) ? 1 : 0;
  return kOk;
}

int GetChannelIndex(Channel* channel, int* index) {
  if (channel == nullptr) return kErrInvalidHandle;
  if (index == nullptr) return kErrInvalidParameter;
  *index = channel->index;
  return kOk;
}

int GetChannelSound(Channel* channel, Sound** sound) {
  if (channel == nullptr) return kErrInvalidHandle;
  if (sound == nullptr) return kErrInvalidParameter;
  *sound = Playing(*channel) ? channel->sound : nullptr;
  return kOk;
}

}  // namespace sound
