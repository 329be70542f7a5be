#pragma once

// The program's sounds: background music, hover sound, key sound.
enum SoundId : int {
  kSoundBackgroundMusic = 0,  // BGM.mp3, loops
  kSoundHover = 1,            // keymove.wav
  kSoundKey = 2,              // keydown.wav (loaded, never played)
};

// Creates and initialises the sound system (32 channels).
void InitSoundSystem();
// Loads the three sound files from the current directory.
void LoadSounds();
// Plays a sound on a free channel.
void PlaySfx(int soundId);
// Shows a box for every result but 0 and goes on.
void CheckSound(int result);
