// The floor of the terminal and of headless runs: the least program that does their job for
// sound and screen, to measure the program against. It writes the frame it is given to standard
// output (the terminal's floor: the same bytes the program wrote for its menu), then has
// SDL_mixer play the same music on the silent output and loads the same effects, as the program
// does there. Run in a folder holding the sound files:
//   sound_floor [--frame FILE] [--for MS]
// With --for it ends after MS milliseconds of music (a headless run's length), else when ended.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/floors/floor_sound.h"

int main(int argc, char** argv) {
  const char* frame = nullptr;
  int forMs = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--frame") == 0) frame = argv[i + 1];
    if (std::strcmp(argv[i], "--for") == 0) forMs = std::atoi(argv[i + 1]);
  }
  if (frame) {
    std::FILE* in = std::fopen(frame, "rb");
    if (!in) {
      std::perror(frame);
      return 1;
    }
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
      std::fwrite(buffer, 1, n, stdout);
    std::fclose(in);
    std::fflush(stdout);
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (!floor_program::PlaySounds()) return 1;
  if (forMs >= 0) {
    SDL_Delay(static_cast<Uint32>(forMs));
    return 0;
  }
  for (;;) pause();
}
