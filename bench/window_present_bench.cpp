// How long the window takes to show one pass of the main menu (the clock printed again, the
// nine pictures copied again, the frame presented), at scale 1 and 2, with the clock's second
// unchanged and changed. Needs a display: xvfb-run -a -s "-screen 0 1920x1200x24" ...
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"
#include "platform/window/window_presenter.h"

namespace {

struct Button {
  int x, y, size;
};
// The main menu's nine pictures, where and how large it draws them.
constexpr Button kButtons[] = {{25, 25, 128},   {25, 178, 128},  {25, 331, 128},
                               {567, 25, 128},  {567, 178, 128}, {567, 331, 128},
                               {167, 331, 128}, {425, 331, 128}, {310, 345, 100}};

console::Bitmap Picture(int size, int seed) {
  console::Bitmap b{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 3)};
  for (size_t i = 0; i < b.rgb.size(); ++i) b.rgb[i] = static_cast<uint8_t>(i * 31 + seed);
  return b;
}

void MenuFrame(console::ConsoleHost& host) {
  host.SetAttribute(7);
  host.SetCursorPosition(20, 1);
  host.Write(cp949::FromUtf8("┏━━━━━━━━━━━━━━━━━━━━━━━┓"));
  for (int y = 2; y <= 18; ++y) {
    host.SetCursorPosition(20, y);
    host.Write(cp949::FromUtf8("┃　　　　　　　　　　　　　　　　　　　　　　　┃"));
  }
  host.SetCursorPosition(20, 19);
  host.Write(cp949::FromUtf8("┗━━━━━━━━━━━━━━━━━━━━━━━┛"));
}

void MenuPass(benchmark::State& state, int scale, bool clockTicks) {
  std::string error;
  auto presenter = window::CreateWindowPresenter(&error);
  if (!presenter) {
    state.SkipWithError(error.c_str());
    return;
  }
  console::ConsoleHost host(90, 30);
  host.AttachPresenter(presenter.get());
  host.SetCursorVisible(false);
  std::vector<console::Bitmap> pictures;
  for (int i = 0; i < 9; ++i) pictures.push_back(Picture(kButtons[i].size, i));
  MenuFrame(host);
  host.Present();

  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
  if (window) {
    SDL_SetWindowSize(window, 720 * scale, 480 * scale);
    presenter->Pause(host, 200);  // the desktop's resize arrives and is taken
  }
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->w != 720 * scale) {
    state.SkipWithError(
        "the window did not take the size of that scale (is the screen large enough?)");
    return;
  }

  std::vector<std::string> clocks;
  for (int s = 0; s < 60; ++s)
    clocks.push_back(cp949::FromUtf8("2024년 5월 17일 13시 45분 " + std::to_string(s) + "초\n"));
  int second = 0;
  for (auto _ : state) {
    if (clockTicks) second = (second + 1) % 60;
    host.SetAttribute(15);
    host.SetCursorPosition(30, 3);
    host.Write(clocks[static_cast<size_t>(second)]);
    for (int i = 0; i < 9; ++i)
      host.DrawPicture(pictures[i], kButtons[i].x, kButtons[i].y, kButtons[i].size,
                       kButtons[i].size);
    host.Present();
  }
  host.AttachPresenter(nullptr);
}

BENCHMARK_CAPTURE(MenuPass, scale1_same_second, 1, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuPass, scale1_next_second, 1, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuPass, scale2_same_second, 2, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuPass, scale2_next_second, 2, true)->Unit(benchmark::kMicrosecond);

}  // namespace
