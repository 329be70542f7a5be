#pragma once
#include <string>

#include "platform/sound/sound.h"

// The program's sounds: background music, hover sound, key sound.
enum SoundId : int {
  kSoundBackgroundMusic = 0,  // BGM.mp3, loops
  kSoundHover = 1,            // keymove.wav
  kSoundKey = 2,              // keydown.wav (loaded, never played)
};

// The sound handles, taken at start-up and kept until the process ends.
struct SoundBank {
  sound::System* system = nullptr;
  sound::Sound* sounds[3] = {};       // by SoundId; null where loading failed
  sound::Channel* channel = nullptr;  // the channel of the latest play; nothing reads it
};
extern SoundBank soundBank;

// Whether starting the background music plays it; the command line's --no-music clears it. The
// music is loaded either way, so a missing file is still reported.
extern bool backgroundMusicOn;

// Begins start-up's work with the sound library in the background: creating and initialising the
// system (which opens the audio output) and loading the three sounds, so that it is done while
// start-up pauses and draws. Its results wait for the two steps below, which report them where
// the design has them; without a thread, those steps do the work themselves, or it is done here
// at once (sound::LoadsBeforeThePause). The milliseconds the work took here, 0 when none was done.
int PrepareSounds();
// Creates and initialises the sound system (32 channels).
void InitSoundSystem();
// Loads the three sound files from the working folder, else from the installed data folder (on
// the page, the music only where it is first played: sound::MusicLoadsWhenFirstPlayed).
void LoadSounds();
// Plays a sound on a free channel.
void PlaySfx(int soundId);
// Shows a box for every result but 0 and goes on.
void CheckSound(int result);

// The text of the box for a failing result: "FMOD error! (code) text" and a line break, cut to at
// most 255 characters so that it still ends in the line break and in a whole character.
std::string SoundErrorText(int result, const std::string& resultText);
