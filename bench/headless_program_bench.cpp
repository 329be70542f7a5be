// The real program headless, measured from outside, in a scratch folder holding copies of the data
// files: a run to the menu, and one through every screen (a record added, the company search on
// its large console, a TOEIC chart), each beside its floor (bench/floors/sound_floor); then the
// command-line actions beside cat of the records. Prints each run's time, peak memory and ratio.
// Run: build/bench/headless_program_bench [--short] [DATA_FOLDER]
// It exits with status 1 when it cannot measure (the program failed or showed a box).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/program_data.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Through every screen and back to the menu, where the script ends.
constexpr const char* kScript =
    "move 5 5\n"
    // Spec input: one record added.
    "click 10 5\nline 1\nline Y\nline 2024 03 01\nline 1999\nline 여자\nline 석사\nline 850\nline 400\n"
    "line 100\nline 2\n"
    // Company search: its 130 x 50 console; a picture hovered, then clicked to leave.
    "click 75 5\nmove 30 10\nclick 30 10\n"
    // Score comparison: the TOEIC chart, then back.
    "click 75 14\nline 1\nkey Enter\nline 4\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int Fail(const fs::path& folder, const std::string& why) {
  std::fprintf(stderr, "headless_program_bench: cannot measure: %s\n", why.c_str());
  const std::string said = ReadAll(folder / "run.err");
  if (!said.empty()) std::fprintf(stderr, "the program's standard error:\n%s", said.c_str());
  return 1;
}

struct Run {
  double seconds = 0;
  double peakMb = 0;
  int status = 0;
  std::string transcript;
  std::string failure;  // why it cannot be measured; "" when it can
};

// `args` (the program first) run in `folder` to its end, standard input from `in` and output to
// run.out there, timed, with its peak memory.
Run Spawn(const fs::path& folder, const std::vector<std::string>& args,
          const char* in = "/dev/null") {
  Run run;
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int out = open("run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("run.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int input = open(in, O_RDONLY);
    if (out < 0 || err < 0 || input < 0) _exit(127);
    dup2(input, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  rusage usage{};
  if (wait4(pid, &run.status, 0, &usage) != pid) {
    run.failure = "the program could not be waited for";
    return run;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.transcript = ReadAll(folder / "run.out");
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
    run.failure = WIFEXITED(run.status)
                      ? args[0] + " ended with status " + std::to_string(WEXITSTATUS(run.status))
                      : args[0] + " was ended by a signal";
  }
  return run;
}

// The program headless in `folder` with `script`, to its end.
Run RunScript(const fs::path& folder, const std::string& script) {
  std::ofstream(folder / "run.script") << script;
  fs::remove(folder / "UserInfo.dat");
  Run run = Spawn(folder, {TARVELIN_EXE, "--headless", "run.script"});
  if (!run.failure.empty()) return run;
  if (const size_t box = run.transcript.find("box "); box != std::string::npos) {
    run.failure = "the program showed a box: " +
                  run.transcript.substr(box, run.transcript.find('\n', box) - box);
  } else if (run.transcript.find("play BGM.mp3") == std::string::npos) {
    run.failure = "the program never started its music:\n" + run.transcript;
  }
  return run;
}

// The floor of a headless run: the same sounds loaded and the music played as long as the run.
Run RunFloor(const fs::path& folder, double seconds) {
  return Spawn(folder, {SOUND_FLOOR_EXE, "--for", std::to_string(std::lround(seconds * 1000))});
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A run and its floor's, interleaved `times` times: the medians of their peaks.
struct Peaks {
  double program = 0, floor = 0, seconds = 0;
  std::string failure;
};

// The command-line actions against `cat` of the records, each run interleaved with it. False,
// with the reason, when one fails.
bool MeasureCommandLine(const fs::path& folder, int times) {
  // The records the tour left, in a file of their own for --import.
  Run exported = Spawn(folder, {TARVELIN_EXE, "--export", "csv"});
  if (!exported.failure.empty() || exported.transcript.empty()) {
    std::fprintf(stderr, "headless_program_bench: cannot measure: --export csv: %s\n",
                 exported.failure.c_str());
    return false;
  }
  std::ofstream(folder / "specs.csv") << exported.transcript;
  const std::vector<std::vector<std::string>> actions = {
      {TARVELIN_EXE, "--list"},
      {TARVELIN_EXE, "--export", "csv"},
      {TARVELIN_EXE, "--export", "json"},
      {TARVELIN_EXE, "--import", "specs.csv", "--dry-run"},
      {TARVELIN_EXE, "--import", "specs.csv"},
  };
  std::printf(
      "the command-line actions, peak memory against cat of UserInfo.dat (goal within 2 MB):\n");
  for (const auto& action : actions) {
    std::vector<double> program, floor;
    for (int i = 0; i < times; ++i) {
      const Run run = Spawn(folder, action);
      if (!run.failure.empty()) {
        std::fprintf(stderr, "headless_program_bench: cannot measure %s: %s\n", action[1].c_str(),
                     run.failure.c_str());
        return false;
      }
      program.push_back(run.peakMb);
      floor.push_back(Spawn(folder, {"/bin/cat", "UserInfo.dat"}).peakMb);
    }
    std::string name;
    for (size_t k = 1; k < action.size(); ++k) name += (k > 1 ? " " : "") + action[k];
    const double p = Median(program), f = Median(floor);
    std::printf("  %-26s %.1f MB, cat %.1f MB: %+.1f MB (%.2fx)\n", name.c_str(), p, f, p - f,
                p / f);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const program_bench::Options options = program_bench::ParseOptions(argc, argv);
  const testing_support::ScratchFolder scratch("tarvelin-bench");
  const fs::path& folder = scratch.path();
  // The data files the program would find in the folder chosen; those it finds beside itself it
  // finds there from any folder.
  for (const char* name : program_bench::kDataFiles) {
    std::error_code ignored;
    if (fs::is_regular_file(options.runIn / name, ignored))
      fs::copy_file(options.runIn / name, folder / name);
  }
  std::printf("data files from %s\n", options.runIn.c_str());

  // Each run and its floor interleaved: the program, then the floor for as long as it ran.
  const int times = options.shortRun ? 1 : 5;
  const auto measure = [&](const std::string& script, const char* what, bool* through) {
    std::vector<double> program, floor, seconds;
    for (int i = 0; i < times; ++i) {
      const Run run = RunScript(folder, script);
      if (!run.failure.empty()) return run.failure;
      if (through && (run.transcript.find("play keymove.wav") == std::string::npos ||
                      ReadAll(folder / "UserInfo.dat").empty()))
        return "the script did not go through the screens:\n" + run.transcript;
      const Run base = RunFloor(folder, run.seconds);
      if (!base.failure.empty()) return base.failure + ":\n" + ReadAll(folder / "run.err");
      program.push_back(run.peakMb);
      floor.push_back(base.peakMb);
      seconds.push_back(run.seconds);
    }
    const double p = Median(program), f = Median(floor);
    std::printf(
        "%s: %.2f s, peak memory %.1f MB; floor (the sounds on the silent output) %.1f MB: "
        "%.2fx (goal at most 1.25x)\n",
        what, Median(seconds), p, f, p / f);
    return std::string();
  };
  // Start-up, the splash and the menu's first wait, where the script ends.
  if (std::string why = measure("move 1 1\n", "start-up to the menu", nullptr); !why.empty())
    return Fail(folder, why);
  bool through = true;
  if (std::string why = measure(kScript, "through every screen", &through); !why.empty())
    return Fail(folder, why);
  if (!MeasureCommandLine(folder, times)) return Fail(folder, "a command-line action failed");
  return 0;
}
