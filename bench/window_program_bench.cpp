// The real program in its window, measured from outside. Over ten starts (the median, and the
// range): the time from start to the window's first frame and to the first splash frame, the time
// between those two frames, the splash's length (2660 ms by design: 256 x 10 + 100; 2710 ms with
// start-up's 50 ms pause and the loading before it). On the last start: the CPU time used while the
// menu waits 10 s for input, and the peak memory. Each start runs beside one of the window's floor
// (bench/floors/window_floor: an SDL window and the music), and the figures are given against its.
// Needs a display:
//   xvfb-run -a build/bench/window_program_bench [--short] [DATA_FOLDER]
// (--short: one start and a 1 s wait, a smoke run). It exits with status 1 when it cannot measure.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/program_data.h"

namespace {

namespace fs = std::filesystem;

long long MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

struct TraceLine {
  long long us;
  std::string event;
  int value;
};

std::vector<TraceLine> ReadTrace(const fs::path& path) {
  std::vector<TraceLine> lines;
  std::ifstream in(path);
  for (std::string text; std::getline(in, text);) {
    std::istringstream fields(text);
    TraceLine line{0, "", 0};
    fields >> line.us >> line.event >> line.value;
    if (!line.event.empty()) lines.push_back(line);
  }
  return lines;
}

// CPU time (ms) of one thread: the first field of its schedstat, in nanoseconds.
double ThreadCpuMs(const fs::path& task) {
  std::ifstream in(task / "schedstat");
  unsigned long long ns = 0;
  in >> ns;
  return static_cast<double>(ns) / 1e6;
}

struct Cpu {
  double main = 0;
  double all = 0;
};
Cpu ProcessCpu(pid_t pid) {
  Cpu cpu;
  const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
  std::error_code ignored;
  for (const auto& task : fs::directory_iterator(tasks, ignored)) {
    const double ms = ThreadCpuMs(task.path());
    cpu.all += ms;
    if (task.path().filename() == std::to_string(pid)) cpu.main = ms;
  }
  return cpu;
}

double PeakMemoryMb(pid_t pid) {
  std::ifstream in(fs::path("/proc") / std::to_string(pid) / "status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// One start of the program in its window, traced.
struct Run {
  pid_t pid = -1;
  long long start = 0;
  fs::path trace;
  fs::path errors;  // the program's standard error
};

// The program (or, with `floor`, the window's floor program, which writes the same trace).
Run Start(const fs::path& folder, bool floor = false) {
  Run run;
  const std::string tag = std::to_string(getpid());
  run.trace = fs::temp_directory_path() / ("tarvelin-trace-" + tag);
  run.errors = fs::temp_directory_path() / ("tarvelin-errors-" + tag);
  fs::remove(run.trace);
  std::fflush(nullptr);
  run.start = MonotonicMicroseconds();
  run.pid = fork();
  if (run.pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    if (!std::freopen(run.errors.c_str(), "w", stderr)) _exit(127);
    setenv("TARVELIN_WINDOW_TRACE", run.trace.c_str(), 1);
    if (floor) {
      execl(WINDOW_FLOOR_EXE, "window_floor", static_cast<char*>(nullptr));
    } else {
      execl(TARVELIN_EXE, "tarvelin", "--window", static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  return run;
}

void Stop(Run& run) {
  if (run.pid > 0) {
    kill(run.pid, SIGTERM);
    waitpid(run.pid, nullptr, 0);
    run.pid = -1;
  }
  fs::remove(run.trace);
  fs::remove(run.errors);
}

// Why the run cannot be measured, with what the program said; the program is stopped.
int Fail(Run& run, const std::string& why) {
  std::ifstream errors(run.errors);
  const std::string said((std::istreambuf_iterator<char>(errors)),
                         std::istreambuf_iterator<char>());
  std::fprintf(stderr, "window_program_bench: cannot measure: %s\n", why.c_str());
  if (!said.empty()) std::fprintf(stderr, "the program's standard error:\n%s", said.c_str());
  Stop(run);
  return 1;
}

// The trace up to the menu's first wait, which ends start-up and the splash; empty with the reason
// when it never comes (within 30 s).
std::vector<TraceLine> AwaitMenu(Run& run, std::string* why) {
  for (int i = 0; i < 3000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<TraceLine> lines = ReadTrace(run.trace);
    for (const TraceLine& l : lines)
      if (l.event == "wait") return lines;
    if (std::string ended = program_bench::Ended(run.pid); !ended.empty()) {
      *why = ended + " before the menu waited for input";
      return {};
    }
  }
  *why = "the program never waited for input (30 s)";
  return {};
}

// One start's figures, in ms from the start of the process.
struct Startup {
  double firstFrame = -1;        // the window's first frame (start-up's first pause shows it)
  double firstSplashFrame = -1;  // the first frame shown once the splash's first 10 ms pause began
  double firstPause = -1;
  double firstWait = -1;  // the menu's first wait
};

Startup Figures(const std::vector<TraceLine>& lines, long long start) {
  // A pause shows the program's drawing inside it: the splash's first frame is the one that
  // follows the beginning of its first 10 ms pause.
  long long firstFrame = -1, firstPause = -1, splashPause = -1, firstSplashFrame = -1,
            firstWait = -1;
  for (const TraceLine& l : lines) {
    if (l.event == "frame" && firstFrame < 0) firstFrame = l.us;
    if (l.event == "frame" && splashPause >= 0 && firstSplashFrame < 0) firstSplashFrame = l.us;
    if (l.event == "pause" && firstPause < 0) firstPause = l.us;
    if (l.event == "pause" && l.value == 10 && splashPause < 0) splashPause = l.us;
    if (l.event == "wait" && firstWait < 0) firstWait = l.us;
  }
  auto ms = [start](long long us) { return us < 0 ? -1.0 : (us - start) / 1000.0; };
  return {ms(firstFrame), ms(firstSplashFrame), ms(firstPause), ms(firstWait)};
}

struct Spread {
  double median, low, high;
};
Spread Of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

void Print(const char* what, const std::vector<double>& values, const char* tail) {
  const Spread s = Of(values);
  if (values.size() == 1) {
    std::printf("%s: %.1f ms%s\n", what, s.median, tail);
  } else {
    std::printf("%s: median %.1f ms (%.1f to %.1f)%s\n", what, s.median, s.low, s.high, tail);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const program_bench::Options options = program_bench::ParseOptions(argc, argv);
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(
        stderr,
        "window_program_bench: cannot measure: it needs a display: run it under xvfb-run -a\n");
    return 2;
  }
  std::printf("the program runs in %s\n", options.runIn.c_str());
  const int starts = options.shortRun ? 1 : 10;
  std::vector<double> toFrame, toSplash, frameToSplash, splash, all, toMenu, floorToFrame;
  Run run;
  for (int i = 0; i < starts; ++i) {
    if (i > 0) Stop(run);
    // The floor first, then the program: each start beside one of the floor's.
    Run floor = Start(options.runIn, true);
    std::string why;
    const std::vector<TraceLine> floorLines = AwaitMenu(floor, &why);
    if (floorLines.empty()) return Fail(floor, "the floor program: " + why);
    floorToFrame.push_back(Figures(floorLines, floor.start).firstFrame);
    Stop(floor);
    run = Start(options.runIn);
    const std::vector<TraceLine> lines = AwaitMenu(run, &why);
    if (lines.empty()) return Fail(run, why);
    const Startup f = Figures(lines, run.start);
    if (f.firstFrame < 0 || f.firstSplashFrame < 0 || f.firstPause < 0)
      return Fail(run, "no splash seen");
    toFrame.push_back(f.firstFrame);
    toSplash.push_back(f.firstSplashFrame);
    frameToSplash.push_back(f.firstSplashFrame - f.firstFrame);
    splash.push_back(f.firstWait - f.firstSplashFrame);
    all.push_back(f.firstWait - f.firstPause);
    toMenu.push_back(f.firstWait);
  }
  std::printf("over %d start%s:\n", starts, starts == 1 ? "" : "s");
  Print("start to the window's first frame", toFrame, "");
  Print("  floor (an SDL window with a software surface): start to its first frame", floorToFrame,
        "");
  std::printf("  ratio at the medians: %.2fx (goal at most 1.15x)\n",
              Of(toFrame).median / Of(floorToFrame).median);
  Print("start to the first splash frame", toSplash, " (goal under 150 ms)");
  Print("the window's first frame to the first splash frame", frameToSplash,
        " (goal at most 50 ms at the median)");
  const double splashMs = Of(splash).median, allMs = Of(all).median;
  std::printf("splash, its first frame to the menu: %.1f ms against 2660 ms by design (%+.2f %%)\n",
              splashMs, (splashMs - 2660.0) / 26.60);
  std::printf(
      "start-up pause, loading and splash to the menu: %.1f ms against 2710 ms by design (%+.2f %%, goal "
      "within 2 %%)\n",
      allMs, (allMs - 2710.0) / 27.10);
  Print("start to the menu's first wait", toMenu, "");

  const int idleSeconds = options.shortRun ? 1 : 10;
  const Cpu before = ProcessCpu(run.pid);
  std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
  const Cpu after = ProcessCpu(run.pid);
  const double peak = PeakMemoryMb(run.pid);
  if (std::string ended = program_bench::Ended(run.pid); !ended.empty()) {
    return Fail(run, ended + " while the menu waited");
  }
  std::printf(
      "CPU while the menu waits %d s: %.2f ms in the program's thread (goal under %d ms), "
      "%.1f ms in all threads (music decoding included)\n",
      idleSeconds, after.main - before.main, idleSeconds, after.all - before.all);
  Stop(run);
  // The floor through the same wait: its window shown and the music playing as long.
  Run floor = Start(options.runIn, true);
  std::string why;
  if (AwaitMenu(floor, &why).empty()) return Fail(floor, "the floor program: " + why);
  std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
  const double floorPeak = PeakMemoryMb(floor.pid);
  Stop(floor);
  std::printf(
      "peak memory: %.1f MB; floor (the window, SDL_mixer playing the music) %.1f MB: %.2fx (goal "
      "at most 1.25x)\n",
      peak, floorPeak, peak / floorPeak);
  return 0;
}
