// The real program headless, measured from outside: one run through start-up, the menu and every
// screen (a record added, the company search on its large console, a TOEIC chart), in a scratch
// folder holding copies of the data files. Prints the run's time and its peak memory.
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
    if (fs::is_regular_file(options.runIn / name, ignored)) fs::copy_file(options.runIn / name, folder / name);
  }
  std::ofstream(folder / "run.script") << kScript;
  std::printf("data files from %s\n", options.runIn.c_str());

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
  if (wait4(pid, &status, 0, &usage) != pid) return Fail(folder, "the program could not be waited for");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const std::string transcript = ReadAll(folder / "run.out");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return Fail(folder, WIFEXITED(status) ? "the program ended with status " + std::to_string(WEXITSTATUS(status))
                                          : "the program was ended by a signal");
  }
  if (const size_t box = transcript.find("box "); box != std::string::npos) {
    return Fail(folder, "the program showed a box: " + transcript.substr(box, transcript.find('\n', box) - box));
  }
  if (transcript.find("play keymove.wav") == std::string::npos || ReadAll(folder / "UserInfo.dat").empty()) {
    return Fail(folder, "the script did not go through the screens:\n" + transcript);
  }
  std::printf("a run through every screen: %.2f s\n", seconds);
  std::printf("peak memory: %.1f MB (goal at most 18 MB)\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  fs::remove_all(folder);
  return 0;
}
