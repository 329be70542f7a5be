#pragma once
// Where a program benchmark starts the real program: in a folder from which it finds its data files
// (music, sounds, help texts), so that the figures are those of a real start. Shared by the program
// benchmarks, which take the same command line: [--short] [DATA_FOLDER].
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace program_bench {

namespace fs = std::filesystem;

// The files the program opens by bare name.
inline const char* const kDataFiles[] = {"BGM.mp3", "keymove.wav", "keydown.wav", "menuinfo.dat"};

struct Options {
  bool shortRun = false;  // a smoke run: every figure once, the long waits cut short
  fs::path runIn;         // the program's working folder
};

// The data files the program would not find when started in `folder`: it looks in its working
// folder, then in its installed data folder (../share/tarvelin beside its executable).
inline std::vector<std::string> MissingFrom(const fs::path& folder) {
  const fs::path installed =
      (fs::path(TARVELIN_EXE).parent_path() / "../share/tarvelin").lexically_normal();
  std::vector<std::string> missing;
  std::error_code ignored;
  for (const char* name : kDataFiles) {
    if (!fs::is_regular_file(folder / name, ignored) &&
        !fs::is_regular_file(installed / name, ignored))
      missing.push_back(name);
  }
  return missing;
}

inline std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The command line, and the folder to run the program in: the one named, else the working folder
// when the program finds its data from there, else the data folder of the sources it was built
// from. Exits with status 2 and the reason when the data files are nowhere to be had.
inline Options ParseOptions(int argc, char** argv, const char* usageExtra = "") {
  Options options;
  const char* name = argc > 0 ? argv[0] : "benchmark";
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--short") == 0) {
      options.shortRun = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || argv[i][0] == '-' || !folders.empty()) {
      std::fprintf(stderr, "usage: %s [--short] [DATA_FOLDER]%s\n", name, usageExtra);
      std::exit(2);
    } else {
      folders.push_back(argv[i]);
    }
  }
  std::error_code ignored;
  if (!folders.empty()) {
    options.runIn = fs::absolute(folders.front(), ignored);
    if (const auto missing = MissingFrom(options.runIn); !missing.empty()) {
      std::fprintf(stderr, "%s: cannot measure: the program would not find %s in %s\n", name,
                   Joined(missing).c_str(), options.runIn.c_str());
      std::exit(2);
    }
    return options;
  }
  options.runIn = fs::current_path(ignored);
  const auto missingHere = MissingFrom(options.runIn);
  if (missingHere.empty()) return options;
  options.runIn = TARVELIN_DATA_DIR;
  if (const auto missing = MissingFrom(options.runIn); !missing.empty()) {
    std::fprintf(
        stderr,
        "%s: cannot measure: the program would not find %s here (%s) nor beside it, and %s lacks %s; "
        "name a folder that holds them: %s DATA_FOLDER\n",
        name, Joined(missingHere).c_str(), fs::current_path(ignored).c_str(), TARVELIN_DATA_DIR,
        Joined(missing).c_str(), name);
    std::exit(2);
  }
  return options;
}

// Why a started program is not there to measure, if it has ended: its status or signal; "" while
// it runs. The ended program is left to be reaped by whoever started it.
inline std::string Ended(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
      info.si_pid != pid)
    return "";
  if (info.si_code == CLD_EXITED)
    return "the program ended with status " + std::to_string(info.si_status);
  return std::string("the program was ended by signal ") + strsignal(info.si_status);
}

}  // namespace program_bench
