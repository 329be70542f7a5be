#pragma once
// What both floor programs do for sound, as the least program would: SDL_mixer's output opened
// as the program opens it (44.1 kHz, 16-bit stereo, 1024 samples a mix), the silent output when
// no device opens, the music and the two effects loaded from the working folder, the music played
// in a loop.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdio>

namespace floor_program {

inline bool OpenOutput() {
  constexpr int kFlags = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt == 1) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, kFlags) == 0)
      return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return false;
}

// False, with the reason on standard error, when a sound cannot be had.
inline bool PlaySounds() {
  if (!OpenOutput()) {
    std::fprintf(stderr, "floor: no sound output: %s\n", SDL_GetError());
    return false;
  }
  Mix_Music* music = Mix_LoadMUS("BGM.mp3");
  Mix_Chunk* hover = Mix_LoadWAV("keymove.wav");
  Mix_Chunk* key = Mix_LoadWAV("keydown.wav");
  if (!music || !hover || !key || Mix_PlayMusic(music, -1) != 0) {
    std::fprintf(stderr, "floor: the sounds: %s\n", Mix_GetError());
    return false;
  }
  return true;
}

}  // namespace floor_program
