// The real program in a terminal at the end of a slow link: this benchmark is the terminal (a
// pseudo-terminal of 100 x 32 cells that answers as kitty, as xterm with sixel, and as a terminal
// without graphics would, the last with its block symbols and with its pictures turned off) and
// takes the program's output at 56 kbit/s (TERMINAL_BENCH_LINK_BITS=N for another pace). For each:
// the time from start until the menu is usable (its title and all nine buttons shown), the bytes
// it took, and whether the program went over to block symbols by itself and said so.
// Goal: a usable menu within 10 s in every picture mode.
// Run: build/bench/terminal_slow_link_bench [DATA_FOLDER]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/program_data.h"
#include "tests/support/pty_terminal.h"

namespace {

using testing_support::PtyTerminal;
using testing_support::TerminalProfile;

// The title in the menu's box and a cell inside each of the nine buttons show; with the pictures
// turned off, where the buttons show nothing, the title and the box's closing row.
bool MenuUsable(const PtyTerminal& term, bool pictures) {
  if (!term.ShowsAt(29, 5, "Tarvelin v1.0")) return false;
  if (!pictures) return term.ShowsAt(20, 19, "\u2517");
  constexpr int kButtons[9][2] = {{10, 5},  {10, 14}, {10, 24}, {28, 24}, {78, 5},
                                  {78, 14}, {78, 24}, {60, 24}, {44, 24}};
  for (const auto& b : kButtons)
    if (!term.Model().PictureAt(b[0], b[1]) && term.Model().At(b[0], b[1]) == " ") return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const program_bench::Options options = program_bench::ParseOptions(argc, argv);
  const char* bits = std::getenv("TERMINAL_BENCH_LINK_BITS");
  const int bytesPerSecond = (bits ? std::atoi(bits) : 56000) / 8;
  std::printf("the program runs in %s; the link takes %d bytes a second\n", options.runIn.c_str(),
              bytesPerSecond);
  bool measured = true;
  struct Run {
    const char* name;
    TerminalProfile profile;
    std::vector<std::string> environment;
    bool pictures = true;  // the buttons show as something
  };
  const Run runs[] = {{"kitty", TerminalProfile::Kitty(), {}},
                      {"sixel", TerminalProfile::XtermSixel(), {}},
                      {"blocks", TerminalProfile::Plain(), {}},
                      {"none", TerminalProfile::Plain(), {"TARVELIN_GRAPHICS=none"}, false}};
  for (const Run& run : runs) {
    PtyTerminal term(100, 32, run.profile);
    term.SetPace(bytesPerSecond);
    const auto start = std::chrono::steady_clock::now();
    term.Start(options.runIn, run.environment);
    const bool usable =
        term.WaitFor([&] { return MenuUsable(term, run.pictures); }, std::chrono::seconds(180));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t bytes = term.Written().size();
    term.SetPace(0);
    term.Send("\x03");
    term.WaitForExit();
    const bool said = term.Written().find("too slow for pictures") != std::string::npos;
    if (!usable) {
      std::fprintf(stderr, "terminal_slow_link_bench: %s: no usable menu in 180 s\n", run.name);
      measured = false;
      continue;
    }
    std::printf("%s: a usable menu after %.1f s (goal within 10 s), %zu bytes; %s\n", run.name,
                seconds, bytes,
                said ? "went over to block symbols by itself and said so" : "no change of mode");
  }
  return measured ? 0 : 1;
}
