// The real program headless, measured from outside, in a scratch folder holding copies of the data
// files: a run to the menu, and one through every screen (a record added, the company search on
// its large console, a TOEIC chart). Prints each run's time and peak memory.
// Run: build/bench/headless_program_bench [--short] [DATA_FOLDER]
// It exits with status 1 when it cannot measure (the program failed or showed a box).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/program_data.h"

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
  fs::remove_all(folder);
  return 1;
}

struct Run {
  double seconds = 0;
  double peakMb = 0;
  std::string transcript;
  std::string failure;  // why it cannot be measured; "" when it can
};

// The program headless in `folder` with `script`, to its end.
Run RunScript(const fs::path& folder, const std::string& script) {
  Run run;
  std::ofstream(folder / "run.script") << script;
  fs::remove(folder / "UserInfo.dat");
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int out = open("run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("run.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execl(TARVELIN_EXE, "tarvelin", "--headless", "run.script", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) {
    run.failure = "the program could not be waited for";
    return run;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.transcript = ReadAll(folder / "run.out");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.failure = WIFEXITED(status)
                      ? "the program ended with status " + std::to_string(WEXITSTATUS(status))
                      : "the program was ended by a signal";
  } else if (const size_t box = run.transcript.find("box "); box != std::string::npos) {
    run.failure = "the program showed a box: " +
                  run.transcript.substr(box, run.transcript.find('\n', box) - box);
  } else if (run.transcript.find("play BGM.mp3") == std::string::npos) {
    run.failure = "the program never started its music:\n" + run.transcript;
  }
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const program_bench::Options options = program_bench::ParseOptions(argc, argv);
  std::string pattern = (fs::temp_directory_path() / "tarvelin-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("headless_program_bench: mkdtemp");
    return 1;
  }
  const fs::path folder = pattern;
  // The data files the program would find in the folder chosen; those it finds beside itself it
  // finds there from any folder.
  for (const char* name : program_bench::kDataFiles) {
    std::error_code ignored;
    if (fs::is_regular_file(options.runIn / name, ignored))
      fs::copy_file(options.runIn / name, folder / name);
  }
  std::printf("data files from %s\n", options.runIn.c_str());

  // Start-up, the splash and the menu's first wait, where the script ends.
  const Run menu = RunScript(folder, "move 1 1\n");
  if (!menu.failure.empty()) return Fail(folder, menu.failure);
  std::printf("start-up to the menu: %.2f s, peak memory %.1f MB (goal at most 18 MB)\n",
              menu.seconds, menu.peakMb);

  const Run all = RunScript(folder, kScript);
  if (!all.failure.empty()) return Fail(folder, all.failure);
  if (all.transcript.find("play keymove.wav") == std::string::npos ||
      ReadAll(folder / "UserInfo.dat").empty()) {
    return Fail(folder, "the script did not go through the screens:\n" + all.transcript);
  }
  std::printf("through every screen: %.2f s, peak memory %.1f MB\n", all.seconds, all.peakMb);
  fs::remove_all(folder);
  return 0;
}
