#pragma once

// Tarvelin's small sound engine: a system with a fixed number of channels, sounds decoded from
// MP3 or WAV files, and plays on a free channel. Every call returns a result code, 0 on success;
// `ResultText` gives each code's English text.
//
// One system at a time holds the audio output. Calls come from one thread; mixing runs on the
// audio thread underneath. Without an audio device the system plays to a silent output that keeps
// real time, so sounds start, last as long as they would, and end.
//
// Where the functions are defined: sound_system.cpp on Windows and the web page, and in the SDL
// module (tarvelin-sdl.so) on Linux, where the program itself links the ones of
// platform/sdl_module/sound_from_module.cpp, which call the module's (sdl_module.h).
// `ResultText` and background_loading.h are the same everywhere (library sound_without_sdl).
namespace sound {

enum Result : int {
  kOk = 0,
  kErrInvalidHandle = 1,
  kErrInvalidParameter = 2,
  kErrNotInitialised = 3,
  kErrAlreadyInitialised = 4,
  kErrOutputInUse = 5,
  kErrOutputFailed = 6,
  kErrFileNotFound = 7,
  kErrFileUnreadable = 8,
  kErrFormat = 9,
  kErrNoFreeChannel = 10,
  kErrPlayFailed = 11,
};

// Flags of InitSystem.
constexpr unsigned kInitNormal = 0;

// Modes of CreateSound.
constexpr unsigned kModeOnce = 0;  // plays once
constexpr unsigned kModeLoop = 2;  // repeats without end and keeps its channel

struct System;
struct Sound;
struct Channel;

// A new system, not yet playing anything.
int CreateSystem(System** system);
// Opens the audio output with `channels` channels. The output is the device SDL chooses (its
// SDL_AUDIODRIVER setting is respected); when that cannot be opened, a silent output.
int InitSystem(System* system, int channels, unsigned flags);
// Reads a whole MP3 or WAV file (a bare name is looked up in the current directory). A WAV file is
// decoded at once; an MP3 file is checked at once (its decoder reads the start) and kept
// compressed: it is decoded as it plays, so that long music takes little memory.
int CreateSound(System* system, const char* fileName, unsigned mode, Sound** sound);
// Starts `sound` at once on a free channel, mixed with whatever else plays. When every channel
// is busy it takes the one whose sound has played longest; a looping sound is never taken.
// `channel` (may be null) receives the channel it plays on. One MP3 sound at a time is decoded as
// it plays; another that plays meanwhile is decoded whole first, and fails here if its decoder
// fails past the file's start.
int PlaySound(System* system, Sound* sound, Channel** channel);

// The English text of a result code; "Unknown error." for a code that is not ours.
const char* ResultText(int result);

// For a thread of the program's own that called into the sound library: frees what the library
// keeps for that thread (its error text, for one), which it would otherwise keep after the thread
// ends. Called by that thread as its last step.
void ReleaseThreadState();

// Not used by the program, which keeps its system until the process ends: for tests and tools.
// Stops every channel, frees every sound of the system and closes the output.
int ReleaseSystem(System* system);
// How many channels are playing a sound right now.
int CountPlayingChannels(System* system, int* count);
// The number of the channel, 0 to channels - 1. Channel handles live as long as their system.
int GetChannelIndex(Channel* channel, int* index);
// The sound the channel is playing now, or null when it is silent.
int GetChannelSound(Channel* channel, Sound** sound);

}  // namespace sound
