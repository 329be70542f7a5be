// The window's floor: the least program that does what the program's window does at start, to
// measure the program against. An SDL2 window of the console's 720 x 480 pixels with a software
// surface, one frame shown, then SDL_mixer playing the same music; it waits for events until it
// is ended. Run in a folder holding the sound files; TARVELIN_WINDOW_TRACE names a file where it
// writes "US frame" for its first frame and "US wait" once the music plays (US: CLOCK_MONOTONIC
// microseconds), as the program's trace does.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench/floors/floor_sound.h"

namespace {

void Trace(std::FILE* trace, const char* event) {
  if (!trace) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(trace, "%lld %s\n",
               static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000, event);
  std::fflush(trace);
}

}  // namespace

int main() {
  const char* tracePath = std::getenv("TARVELIN_WINDOW_TRACE");
  std::FILE* trace = tracePath ? std::fopen(tracePath, "wb") : nullptr;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The surface in the process's memory, shown with X11's own calls: no OpenGL renderer behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        720, 480, SDL_WINDOW_SHOWN);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  Trace(trace, "frame");
  if (!floor_program::PlaySounds()) return 1;
  Trace(trace, "wait");
  for (SDL_Event event; SDL_WaitEvent(&event);) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
      SDL_UpdateWindowSurface(window);
  }
  return 0;
}
