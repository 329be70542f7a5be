#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/file_read.h"
#include "platform/sound/audio_drivers.h"
#include "platform/sound/driver_messages.h"
#include "platform/sound/file_stream.h"
#include "platform/sound/sound.h"

namespace sound {

// A WAV file is decoded whole when it is loaded, so that it starts at once. A compressed file (the
// background music) is decoded while it plays, a little ahead of the output, through the mixer's
// one music stream, read from the file as it goes where the platform can (else kept in memory as
// it is); decoded whole it would take ten times the memory.
struct Sound {
  System* system;
  bool loops;
  Mix_Chunk* chunk = nullptr;  // the decoded samples: a WAV file's, or a compressed one's
                               // once it has to play while the stream is taken
  std::string compressed;      // a compressed file's bytes, which `music` reads; or empty and
  std::string streamedFile;    // the file `music` reads as it plays
  Mix_Music* music = nullptr;
};

// A channel plays one sound at a time. `sound` is what it last started; it is still playing
// while the mixer says so: on the mixer's channel of the same index, or on the music stream.
struct Channel {
  System* system;
  int index;
  Sound* sound = nullptr;
  uint64_t startOrder = 0;  // larger = started later
  bool streaming = false;   // its sound plays on the music stream
};

struct System {
  bool initialised = false;
  std::vector<Channel> channels;  // sized once at initialisation, so handles stay put
  std::vector<std::unique_ptr<Sound>> sounds;
  uint64_t plays = 0;
  Channel* streamChannel = nullptr;  // the channel whose sound the music stream plays
};

namespace {

constexpr int kMaxChannels = 4096;
constexpr int kOutputRate = 44100;
constexpr int kOutputChunk = 1024;  // samples per mix: about 23 ms

// SDL_mixer has one output per process.
System* outputOwner = nullptr;

bool TryOpenOutput() {
  // Signals end the program through platform/signals, never through SDL's quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SilenceDriverMessages();
  if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, 2, kOutputChunk, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) ==
      0) {
    return true;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// The device SDL picks, else SDL's silent "dummy" driver, which consumes samples in real time.
bool OpenOutput() {
  const bool named = SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr;  // the user's choice stands
  const std::string drivers = named ? std::string() : DriversToTry();
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
  const bool opened = TryOpenOutput();
  if (!drivers.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (opened) return true;
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool silent = TryOpenOutput();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return silent;
}

void CloseOutput() {
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Playing(const Channel& channel) {
  if (channel.sound == nullptr) return false;
  if (channel.streaming)
    return channel.system->streamChannel == &channel && Mix_PlayingMusic() != 0;
  return Mix_Playing(channel.index) != 0;
}

// Whether the music stream is playing some channel's sound.
bool StreamTaken(const System& system) {
  return system.streamChannel != nullptr && Playing(*system.streamChannel);
}

// Stops what the channel plays, to start something else on it.
void Silence(Channel& channel) {
  if (channel.streaming) {
    if (channel.system->streamChannel == &channel) {
      Mix_HaltMusic();
      channel.system->streamChannel = nullptr;
    }
    channel.streaming = false;
  }
}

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

// The largest sound file taken. The program's own are a looping tune of a few minutes and two
// blips; a compressed file's bytes are kept while it plays and a WAV file is decoded whole, so
// 32 MiB (an hour of MP3 at 64 kbit/s, three minutes of CD-quality WAV) is far past any real one
// and still keeps memory in bounds. A larger file, a pipe or a device is refused like a file that
// cannot be read.
constexpr size_t kMaxSoundFileBytes = size_t{32} << 20;

// The whole file, or the reason it cannot be had. The bytes are read here and handed to SDL from
// memory, so SDL never opens the name itself (a pipe would hold it for ever).
int ReadWholeFile(const char* fileName, std::string& bytes) {
  files::FileBytes file = files::ReadRegularFile(fileName, kMaxSoundFileBytes);
  if (!file.exists && file.outcome.ok()) return kErrFileNotFound;
  if (!file.outcome.ok()) {
    std::fprintf(stderr, "tarvelin: %s\n", file.outcome.detail.c_str());
    return kErrFileUnreadable;
  }
  bytes = std::move(file.bytes);  // not copied: the music's file is kept while it plays
  return kOk;
}

// The whole file decoded to the output's format, or null when it holds no audio it can decode.
Mix_Chunk* Decode(const std::string& bytes) {
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (chunk != nullptr && chunk->alen == 0) {  // a well-formed header around no audio at all
    Mix_FreeChunk(chunk);
    return nullptr;
  }
  return chunk;
}

bool IsWave(const std::string& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// A stream over the file's bytes, which must outlive it; null when no decoder takes the file (a
// decoder reads the header and the first frame, not the whole file).
Mix_Music* OpenStream(const std::string& bytes) {
  return Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

// Starts the sound on the channel: on the music stream when it is compressed and the stream is
// free, else from its samples (decoded now for a compressed file that cannot have the stream).
int Start(Channel& channel, Sound& sound) {
  System& system = *channel.system;
  if (sound.music != nullptr && (!StreamTaken(system) || system.streamChannel == &channel)) {
    Silence(channel);
    Mix_HaltChannel(channel.index);
    if (Mix_PlayMusic(sound.music, sound.loops ? -1 : 0) < 0) return kErrPlayFailed;
    channel.streaming = true;
    system.streamChannel = &channel;
    return kOk;
  }
  if (sound.chunk == nullptr && sound.compressed.empty() && !sound.streamedFile.empty()) {
    std::string bytes;
    if (ReadWholeFile(sound.streamedFile.c_str(), bytes) == kOk) sound.chunk = Decode(bytes);
  } else if (sound.chunk == nullptr) {
    sound.chunk = Decode(sound.compressed);
  }
  if (sound.chunk == nullptr) return kErrFormat;  // the decoder failed past the file's start
  Silence(channel);
  if (Mix_PlayChannel(channel.index, sound.chunk, sound.loops ? -1 : 0) < 0) return kErrPlayFailed;
  return kOk;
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
  if (SDL_RWops* stream = OpenFileStream(fileName, kMaxSoundFileBytes)) {
    char head[12] = {};
    const bool wave = SDL_RWread(stream, head, 1, sizeof head) == sizeof head &&
                      IsWave(std::string(head, sizeof head));
    if (!wave && SDL_RWseek(stream, 0, RW_SEEK_SET) == 0) {
      // Read as it plays: of the file, only what is being decoded is in memory.
      auto made = std::make_unique<Sound>(Sound{system, mode == kModeLoop, nullptr, {}, fileName});
      made->music = Mix_LoadMUS_RW(stream, 1);  // closed with the music, or now if none
      if (made->music == nullptr) return kErrFormat;
      system->sounds.push_back(std::move(made));
      *sound = system->sounds.back().get();
      return kOk;
    }
    SDL_RWclose(stream);  // a WAV file is decoded whole, from its bytes
  }
  std::string bytes;
  if (int result = ReadWholeFile(fileName, bytes); result != kOk) return result;
  if (bytes.empty()) return kErrFormat;
  auto made = std::make_unique<Sound>(Sound{system, mode == kModeLoop, nullptr, {}, {}});
  if (IsWave(bytes)) {
    made->chunk = Decode(bytes);
    if (made->chunk == nullptr) return kErrFormat;
  } else {
    made->compressed = std::move(bytes);
    made->music = OpenStream(made->compressed);
    if (made->music == nullptr) return kErrFormat;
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
  Channel* chosen = PickChannel(*system);
  if (chosen == nullptr) return kErrNoFreeChannel;
  if (int result = Start(*chosen, *sound); result != kOk) {
    chosen->sound = nullptr;
    return result;
  }
  chosen->sound = sound;
  chosen->startOrder = ++system->plays;
  if (channel != nullptr) *channel = chosen;
  return kOk;
}

void ReleaseThreadState() { SDL_TLSCleanup(); }

int ReleaseSystem(System* system) {
  if (system == nullptr) return kErrInvalidHandle;
  if (system->initialised) Mix_HaltMusic();
  for (auto& sound : system->sounds) {
    if (sound->music != nullptr) Mix_FreeMusic(sound->music);
  }
  if (system->initialised) {
    CloseOutput();  // stops the mixer before the samples go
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
