// The real program in a terminal, measured from the terminal's side: this benchmark is the
// terminal (a pseudo-terminal of 100 x 32 cells of 8 x 16 pixels that answers the program's
// queries as xterm would) and times and counts every byte the program writes. For each picture
// mode (TARVELIN_GRAPHICS): start to the first splash frame, the splash's length, the first
// full menu frame, bytes per mouse move in the menu (against the least that makes the same
// change, floors/least_change.h), peak memory; once, the CPU time while the
// menu waits 10 s. Beside each mode its floor (bench/floors/sound_floor): the same menu frame
// written to the terminal and the same sounds on the silent output; the figures are given against
// its. Run: build/bench/terminal_program_bench [--short] [DATA_FOLDER]
// (--short: a smoke run, the waits cut short; TERMINAL_BENCH_MODE=kitty|sixel|blocks|none measures
// one mode; with kitty and blocks both measured, the blocks' processor time to the menu as a share
// of kitty's, all threads counted; TERMINAL_BENCH_VERBOSE=1 shows the bytes of every mouse move
// that wrote any.) It exits with status 1 when a mode cannot be measured.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/floors/least_change.h"
#include "bench/program_data.h"
#include "platform/terminal/cell_glyph.h"
#include "tests/support/terminal_model.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TerminalModel;

constexpr int kColumns = 100;
constexpr int kRows = 32;

long long NowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

struct Chunk {
  long long us;
  std::string bytes;
};

// The program on a pseudo-terminal, and what it wrote, as it arrived.
class Session {
 public:
  // The program in picture mode `mode`; or, with `floorFrame`, the terminal's floor program
  // writing those bytes.
  Session(const char* mode, const fs::path& folder, const fs::path& floorFrame = {}) {
    winsize size{};
    size.ws_col = kColumns;
    size.ws_row = kRows;
    size.ws_xpixel = kColumns * 8;
    size.ws_ypixel = kRows * 16;
    start_ = NowUs();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      setenv("TARVELIN_GRAPHICS", mode, 1);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (!floorFrame.empty()) {
        execl(SOUND_FLOOR_EXE, "sound_floor", "--frame", floorFrame.c_str(),
              static_cast<char*>(nullptr));
      } else {
        execl(TARVELIN_EXE, "tarvelin", "--terminal", static_cast<char*>(nullptr));
      }
      _exit(127);
    }
  }
  ~Session() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    close(master_);
  }

  // Reads for `ms`, answering queries; stops early after `quietMs` without output, if given.
  void Read(int ms, int quietMs = -1) {
    const long long end = NowUs() + ms * 1000LL;
    long long last = NowUs();
    for (;;) {
      const long long now = NowUs();
      if (now >= end || (quietMs >= 0 && now - last >= quietMs * 1000LL)) return;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 5) <= 0) continue;
      char buffer[65536];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      last = NowUs();
      chunks_.push_back({last, std::string(buffer, static_cast<size_t>(n))});
      Answer(chunks_.back().bytes);
    }
  }
  void Send(const std::string& bytes) { (void)!write(master_, bytes.data(), bytes.size()); }

  pid_t Pid() const { return pid_; }
  long long Start() const { return start_; }
  std::vector<Chunk>& Chunks() { return chunks_; }

 private:
  void Answer(const std::string& out) {
    if (out.find("\x1B[6n") != std::string::npos) Send("\x1B[1;2R");
    if (out.find("a=q") != std::string::npos) Send("\x1B_Gi=31;OK\x1B\\");
    if (out.find("\x1B[16t") != std::string::npos) Send("\x1B[6;16;8t");
    if (out.find("\x1B[c") != std::string::npos) Send("\x1B[?62;4;22c");
  }

  int master_ = -1;
  pid_t pid_ = -1;
  long long start_ = 0;
  std::vector<Chunk> chunks_;
};

double CpuMs(pid_t pid, bool mainThreadOnly) {
  double total = 0;
  const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
  std::error_code ignored;
  for (const auto& task : fs::directory_iterator(tasks, ignored)) {
    if (mainThreadOnly && task.path().filename() != std::to_string(pid)) continue;
    std::ifstream in(task.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15; ++i) {
      fields >> field;
      if (i == 14) utime = std::stoull(field);
      if (i == 15) stime = std::stoull(field);
    }
    total +=
        static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return total;
}

double PeakMemoryMb(pid_t pid) {
  std::ifstream in(fs::path("/proc") / std::to_string(pid) / "status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The picture bytes that mark the first splash frame in each mode. Without pictures the splash
// writes nothing: its mark is the first cleared frame, which comes before start-up's pause.
bool HasPicture(const std::string& mode, const std::string& bytes) {
  if (mode == "kitty") return bytes.find("\x1B_Ga=p") != std::string::npos;
  if (mode == "sixel") return bytes.find("\x1BP0;1;0q") != std::string::npos;
  if (mode == "blocks")
    return bytes.find("48;5;") != std::string::npos || bytes.find("48;2;") != std::string::npos;
  return bytes.find("\x1B[2J") != std::string::npos;  // none: the first cleared frame
}

// Moves the pointer about the menu's margins (outside every button), one move every 100 ms,
// and compares the bytes of each move that wrote any (the clock's second changed) with the floor:
// the least bytes that make the same change from the same cursor and colours (floors/
// least_change.h). The UTF-8 bytes of the characters that changed are shown beside them.
void MouseMoves(Session& session, TerminalModel& model, int seconds) {
  int moves = 0, silent = 0, ticks = 0;
  size_t tickBytes = 0, floorBytes = 0, changedBytes = 0, worst = 0;
  // The first change: the cursor comes from where the menu's frame ended.
  size_t firstBytes = 0, firstFloor = 0;
  for (int i = 0; i < seconds * 10; ++i) {
    const TerminalModel before = model;
    const size_t first = session.Chunks().size();
    const int x = 1 + i % 80, y = 0;
    session.Send("\x1B[<35;" + std::to_string(x + 1) + ";" + std::to_string(y + 1) + "M");
    session.Read(100);
    std::string written;
    for (size_t c = first; c < session.Chunks().size(); ++c) written += session.Chunks()[c].bytes;
    model.Feed(written);
    ++moves;
    if (written.empty()) {
      ++silent;
      continue;
    }
    size_t changed = 0;
    for (int row = 0; row < model.Rows(); ++row)
      for (int column = 0; column < model.Columns(); ++column)
        if (model.At(column, row) != before.At(column, row))
          changed += model.At(column, row).size();
    const size_t least = floor_program::LeastChangeBytes(before, model);
    if (std::getenv("TERMINAL_BENCH_VERBOSE")) {
      std::string shown;
      for (char c : written)
        shown += c == 0x1B   ? std::string("\\e")
                 : c == '\b' ? std::string("\\b")
                             : std::string(1, c);
      std::printf("    tick: %zu bytes, floor %zu, changed characters %zu: %s\n", written.size(),
                  least, changed, shown.c_str());
    }
    if (ticks == 0) {
      firstBytes = written.size();
      firstFloor = least;
    }
    ++ticks;
    tickBytes += written.size();
    floorBytes += least;
    changedBytes += changed;
    worst = std::max(worst, written.size());
  }
  std::printf("  mouse moves in the menu: %d, %d wrote nothing (the second had not changed)\n",
              moves, silent);
  if (ticks) {
    auto ratio = [](size_t a, size_t b) {
      return b ? static_cast<double>(a) / static_cast<double>(b) : 0.0;
    };
    std::printf(
        "  moves with a new second: %d, %.1f bytes each; floor (the least writer from the same "
        "cursor and colours) %.1f: %.2fx (goal at most 1.5x); most %zu bytes; the changed "
        "characters alone %.1f bytes\n",
        ticks, static_cast<double>(tickBytes) / ticks, static_cast<double>(floorBytes) / ticks,
        ratio(tickBytes, floorBytes), worst, static_cast<double>(changedBytes) / ticks);
    std::printf(
        "  the first, after the menu's frame: %zu bytes, floor %zu; the others: %.2fx their "
        "floor\n",
        firstBytes, firstFloor, ratio(tickBytes - firstBytes, floorBytes - firstFloor));
  }
}

// Each mode's processor time from start to the menu, for the comparison at the end.
std::map<std::string, double> startCpuMs;

// False, with the reason on standard error, when the mode cannot be measured.
bool Measure(const std::string& mode, bool idleCpu, const program_bench::Options& options) {
  std::printf("%s:\n", mode.c_str());
  Session session(mode.c_str(), options.runIn);
  // Start-up, splash and the menu's first frame; the menu then waits in silence.
  session.Read(3500);  // the splash writes nothing without pictures: no quiet rule while it runs
  session.Read(5000, 600);
  const auto& chunks = session.Chunks();
  long long firstTitle = -1, firstPicture = -1;
  for (const Chunk& c : chunks) {
    if (firstTitle < 0 && c.bytes.find("\x1B]2;") != std::string::npos) firstTitle = c.us;
    if (firstPicture < 0 && HasPicture(mode, c.bytes)) firstPicture = c.us;
  }
  // The menu's first frame: the burst after the splash's last pause of 100 ms.
  size_t menuStart = chunks.empty() ? 0 : chunks.size() - 1;
  while (menuStart > 0 && chunks[menuStart].us - chunks[menuStart - 1].us < 60000) --menuStart;
  if (menuStart == 0 || firstPicture < 0) {
    const std::string ended = program_bench::Ended(session.Pid());
    std::fprintf(stderr, "terminal_program_bench: cannot measure %s: the menu never showed%s%s\n",
                 mode.c_str(), ended.empty() ? "" : "; ", ended.c_str());
    return false;
  }
  // The processor time the program took from its start until the menu shows (it is quiet now).
  const double startCpu = CpuMs(session.Pid(), true), startCpuAll = CpuMs(session.Pid(), false);
  startCpuMs[mode] = startCpuAll;
  size_t menuBytes = 0;
  for (size_t i = menuStart; i < chunks.size(); ++i) menuBytes += chunks[i].bytes.size();
  std::printf(
      "  start to the terminal taken (first bytes): %.1f ms; to the first frame: %.1f ms; then start-up's "
      "50 ms pause (the sounds load meanwhile)\n",
      (chunks.front().us - session.Start()) / 1000.0, (firstTitle - session.Start()) / 1000.0);
  if (mode == "none") {
    std::printf("  no pictures: the splash shows nothing; start to the first frame: %.1f ms\n",
                (firstPicture - session.Start()) / 1000.0);
  } else {
    std::printf("  start to the first splash frame: %.1f ms (goal under 100 ms)\n",
                (firstPicture - session.Start()) / 1000.0);
  }
  const double splash = (chunks[menuStart].us - firstPicture) / 1000.0;
  std::printf(
      "  splash, its first frame to the menu: %.1f ms against 2660 ms by design (%+.2f %%)\n",
      splash, (splash - 2660.0) / 26.60);
  const double all = (chunks[menuStart].us - firstTitle) / 1000.0;
  std::printf(
      "  start-up pause, loading and splash to the menu: %.1f ms against 2710 ms (%+.2f %%, goal within 2 %%)\n",
      all, (all - 2710.0) / 27.10);
  std::printf(
      "  CPU from start to the menu: %.1f ms in the program's thread, %.1f ms in all threads (music "
      "included)\n",
      startCpu, startCpuAll);
  std::printf("  first full menu frame: %zu bytes, written in %.1f ms\n", menuBytes,
              (chunks.back().us - chunks[menuStart].us) / 1000.0);

  TerminalModel model(kColumns, kRows, terminal::AmbiguousWidth::Narrow);
  for (const Chunk& c : chunks) model.Feed(c.bytes);
  MouseMoves(session, model, options.shortRun ? 2 : 12);

  if (idleCpu) {
    const int seconds = options.shortRun ? 1 : 10;
    const double mainBefore = CpuMs(session.Pid(), true), allBefore = CpuMs(session.Pid(), false);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::printf(
        "  CPU while the menu waits %d s: %.1f ms in the program's thread (goal under %d ms), %.1f ms in all "
        "threads (music included)\n",
        seconds, CpuMs(session.Pid(), true) - mainBefore, seconds,
        CpuMs(session.Pid(), false) - allBefore);
  }
  const double peak = PeakMemoryMb(session.Pid());
  if (const std::string ended = program_bench::Ended(session.Pid()); !ended.empty()) {
    std::fprintf(stderr, "terminal_program_bench: cannot measure %s: %s in the menu\n",
                 mode.c_str(), ended.c_str());
    return false;
  }
  // The floor: the same menu frame written to the terminal, the same sounds on the silent output.
  const fs::path frame = fs::temp_directory_path() / ("tarvelin-frame-" + std::to_string(getpid()));
  {
    std::ofstream out(frame, std::ios::binary);
    for (size_t i = menuStart; i < chunks.size(); ++i) out << chunks[i].bytes;
  }
  Session floor(mode.c_str(), options.runIn, frame);
  floor.Read(5000, 600);
  fs::remove(frame);
  const double floorPeak = PeakMemoryMb(floor.Pid());
  if (floor.Chunks().empty() || !program_bench::Ended(floor.Pid()).empty()) {
    std::fprintf(stderr, "terminal_program_bench: cannot measure %s: the floor program failed\n",
                 mode.c_str());
    return false;
  }
  const double toFrame = (firstTitle - session.Start()) / 1000.0;
  const double floorToFrame = (floor.Chunks().front().us - floor.Start()) / 1000.0;
  std::printf(
      "  start to the first frame: %.1f ms; floor (the menu's frame written, then the sounds) %.1f "
      "ms: %.2fx (goal at most 1.15x)\n",
      toFrame, floorToFrame, toFrame / floorToFrame);
  std::printf(
      "  peak memory: %.1f MB; floor (the same frame, SDL_mixer on the silent output) %.1f MB: "
      "%.2fx (goal at most 1.25x)\n",
      peak, floorPeak, peak / floorPeak);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const program_bench::Options options = program_bench::ParseOptions(argc, argv);
  std::printf("the program runs in %s\n", options.runIn.c_str());
  const char* only = std::getenv("TERMINAL_BENCH_MODE");
  bool measured = true;
  for (const char* mode : {"kitty", "sixel", "blocks", "none"})
    if (!only || std::string(only) == mode)
      measured = Measure(mode, std::string(mode) == "kitty", options) && measured;
  if (startCpuMs.count("kitty") && startCpuMs.count("blocks") && startCpuMs["kitty"] > 0)
    std::printf("block symbols' CPU from start to the menu: %.2fx kitty's (goal at most 2x)\n",
                startCpuMs["blocks"] / startCpuMs["kitty"]);
  return measured ? 0 : 1;
}
