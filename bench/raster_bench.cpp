// How long the host takes to draw to pixels: a full 90 x 30 frame of text with a picture over it,
// and the few cells a menu pass changes (the clock).
#include <benchmark/benchmark.h>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"
#include "platform/raster/render.h"

namespace {

console::ConsoleHost FilledHost() {
  console::ConsoleHost host(90, 30);
  const std::string row =
      cp949::FromUtf8("┃번호┃　 날짜 　┃ 생년 ┃　성별　┃ Tarvelin v1.0 abcdefghij");
  for (int y = 0; y < 29; ++y) {
    host.SetCursorPosition(0, y);
    host.SetAttribute(static_cast<uint8_t>(7 + y % 9));
    host.Write(row);
  }
  console::Bitmap picture{128, 128, std::vector<uint8_t>(128 * 128 * 3, 200)};
  host.DrawPicture(picture, 25, 25, 128, 128);
  return host;
}

void FullFrame(benchmark::State& state) {
  const console::ConsoleHost host = FilledHost();
  console::Bitmap image;
  for (auto _ : state) {
    raster::RenderCells(host, image, 0, 0, host.Width(), host.Height());
    benchmark::DoNotOptimize(image.rgb.data());
  }
}
BENCHMARK(FullFrame)->Unit(benchmark::kMicrosecond);

void ClockRow(benchmark::State& state) {
  const console::ConsoleHost host = FilledHost();
  console::Bitmap image = raster::RenderFrame(host);
  for (auto _ : state) {
    raster::RenderCells(host, image, 30, 3, 61, 4);
    benchmark::DoNotOptimize(image.rgb.data());
  }
}
BENCHMARK(ClockRow)->Unit(benchmark::kMicrosecond);

}  // namespace
