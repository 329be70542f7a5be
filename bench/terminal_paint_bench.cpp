// How much work the terminal presenter does for the splash's first frame (the logo and the empty
// bar, what the user waits for at start-up) in each picture mode, by a fresh writer and painter as
// at start-up: processor time, so that the figure holds on a busy machine too.
#include <benchmark/benchmark.h>

#include <string>

#include "assets/embedded_pictures.h"
#include "platform/console/bmp.h"
#include "platform/console/console_host.h"
#include "platform/terminal/picture_painter.h"
#include "platform/terminal/screen_writer.h"

namespace {

using terminal::PictureMode;

void SplashFirstFrame(benchmark::State& state, PictureMode mode, bool trueColour) {
  const console::Bitmap logo = *console::DecodeBmp(EmbeddedPicture(106));
  const console::Bitmap bar = *console::DecodeBmp(EmbeddedPicture(107));
  console::ConsoleHost host(90, 30);
  host.DrawPicture(bar, 231, 340, 256, 30);
  host.DrawPicture(logo, 231, 70, 256, 256);
  console::Damage everything;
  everything.full = true;
  size_t bytes = 0;
  for (auto _ : state) {
    terminal::TerminalTraits traits;
    traits.pictures = mode;
    traits.trueColour = trueColour;
    terminal::ScreenWriter writer(terminal::AmbiguousWidth::Narrow, mode);
    writer.SetTerminalSize(100, 32);
    const auto painter = terminal::MakePicturePainter(traits);
    std::string out;
    writer.ClearScreen(out);
    painter->Reset(out);
    painter->Paint(host, writer.Draw(host, everything, out), writer, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(SplashFirstFrame, kitty, PictureMode::Kitty, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SplashFirstFrame, sixel, PictureMode::Sixel, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SplashFirstFrame, blocks_true_colour, PictureMode::Blocks, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SplashFirstFrame, blocks_256_colours, PictureMode::Blocks, false)
    ->Unit(benchmark::kMillisecond);

}  // namespace
