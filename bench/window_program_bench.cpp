// The real program in its window, measured from outside: the time from start to the window's
// first frame and to the first splash frame, the time between those two frames, the splash's length (2660 ms by design: 256 x 10 +
// 100; 2710 ms with start-up's 50 ms pause and the loading before it), the CPU time used while
// the menu waits 10 s for input, and the peak memory. Needs a display: xvfb-run -a build/bench/window_program_bench
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace

int main() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "needs a display: run it under xvfb-run -a\n");
    return 2;
  }
  // The program opens its data files by bare name: run it beside them, where the build put them.
  const fs::path exe = TARVELIN_EXE;
  const fs::path trace = fs::temp_directory_path() / ("tarvelin-trace-" + std::to_string(getpid()));

  const long long start = MonotonicMicroseconds();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(exe.parent_path().c_str()) != 0) _exit(127);
    setenv("TARVELIN_WINDOW_TRACE", trace.c_str(), 1);
    execl(exe.c_str(), "tarvelin", "--window", static_cast<char*>(nullptr));
    _exit(127);
  }

  // The menu's first wait ends start-up and the splash.
  std::vector<TraceLine> lines;
  bool waiting = false;
  for (int i = 0; i < 3000 && !waiting; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lines = ReadTrace(trace);
    for (const TraceLine& l : lines) waiting = waiting || l.event == "wait";
  }
  if (!waiting) {
    std::fprintf(stderr, "the program never waited for input\n");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }

  // The window's first frame (start-up's first pause shows it); the splash's first frame, the
  // last one shown before its first 10 ms pause; the menu's first wait.
  long long firstFrame = -1, firstPause = -1, lastFrame = -1, firstSplashFrame = -1, firstWait = -1;
  for (const TraceLine& l : lines) {
    if (l.event == "frame" && firstFrame < 0) firstFrame = l.us;
    if (l.event == "frame") lastFrame = l.us;
    if (l.event == "pause" && firstPause < 0) firstPause = l.us;
    if (l.event == "pause" && l.value == 10 && firstSplashFrame < 0) firstSplashFrame = lastFrame;
    if (l.event == "wait" && firstWait < 0) firstWait = l.us;
  }
  std::printf("start to the window's first frame: %.1f ms\n", (firstFrame - start) / 1000.0);
  if (firstSplashFrame < 0 || firstPause < 0) {
    std::printf("no splash seen\n");
  } else {
    std::printf("start to the first splash frame: %.1f ms (goal under 150 ms)\n", (firstSplashFrame - start) / 1000.0);
    std::printf("the window's first frame to the first splash frame: %.1f ms (goal under 70 ms)\n",
                (firstSplashFrame - firstFrame) / 1000.0);
    const double splash = (firstWait - firstSplashFrame) / 1000.0;
    std::printf("splash, its first frame to the menu: %.1f ms against 2660 ms by design (%+.2f %%)\n", splash,
                (splash - 2660.0) / 26.60);
    const double all = (firstWait - firstPause) / 1000.0;
    std::printf("start-up pause, loading and splash to the menu: %.1f ms against 2710 ms by design (%+.2f %%, goal "
                "within 2 %%)\n",
                all, (all - 2710.0) / 27.10);
  }
  std::printf("start to the menu's first wait: %.1f ms\n", (firstWait - start) / 1000.0);

  const Cpu before = ProcessCpu(pid);
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const Cpu after = ProcessCpu(pid);
  std::printf("CPU while the menu waits 10 s: %.2f ms in the program's thread (goal under 10 ms), "
              "%.1f ms in all threads (music decoding included)\n",
              after.main - before.main, after.all - before.all);
  std::printf("peak memory: %.1f MB (goal under 30 MB)\n", PeakMemoryMb(pid));

  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  fs::remove(trace);
  return 0;
}
