#pragma once
// Copies of the real program run headless in one folder, and the shape of the UserInfo.dat they
// leave: shared by the save benchmarks.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace save_bench {

namespace fs = std::filesystem;

// A scratch folder holding the program's data files, removed at the end.
class DataFolder : public testing_support::ScratchFolder {
 public:
  DataFolder() : ScratchFolder("tarvelin-bench") {
    for (const auto& entry : fs::directory_iterator(TARVELIN_DATA_DIR))
      fs::copy_file(entry.path(), path() / entry.path().filename());
  }
};

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Starts `tarvelin --headless NAME.script` in `folder`; its transcript goes to NAME.out and its
// standard error to NAME.err.
inline pid_t StartCopy(const fs::path& folder, const std::string& name, const std::string& script) {
  WriteAll(folder / (name + ".script"), script);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    int out = open((name + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((name + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execl(TARVELIN_EXE, TARVELIN_EXE, "--headless", (name + ".script").c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

inline int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// What a UserInfo.dat holds: whole when every record is 37 bytes with CR LF between and none
// after the last, at most 14; glued when some line holds more than one record.
struct FileShape {
  bool whole = true;
  bool glued = false;
  int records = 0;
  std::vector<std::string> lines;
};

inline FileShape ShapeOf(const std::string& bytes) {
  FileShape shape;
  if (bytes.empty()) return shape;
  size_t at = 0;
  for (;;) {
    size_t end = bytes.find("\r\n", at);
    std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.size() != 37 || line.find_first_of("\r\n") != std::string::npos) shape.whole = false;
    if (line.size() >= 74) shape.glued = true;
    shape.lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 2;
  }
  shape.records = static_cast<int>(shape.lines.size());
  if (shape.records > 14) shape.whole = false;
  return shape;
}

inline int Temporaries(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    count += entry.path().filename().string().starts_with(".UserInfo.dat.");
  return count;
}

// Script pieces: the main menu's buttons and each page's answers, as typed lines.
inline std::string AddRecord(const std::string& date, const std::string& toeic) {
  return "click 10 5\nline 1\nline Y\nline " + date + "\nline 1999\nline 여자\nline 석사\nline " +
         toeic + "\nline 870\nline 111\nline 2\n";
}
inline std::string ModifyToeic(int number, const std::string& toeic) {
  return "click 10 14\nline 1\nline Y\nline " + std::to_string(number) + "\nline 5\nline " + toeic +
         "\nline 3\n";
}
inline std::string DeleteRecord(int number) {
  return "click 10 14\nline 2\nline Y\nline " + std::to_string(number) + "\nline 3\n";
}

// The file as NumberedLines of the tests makes it: `count` whole records, told apart by date.
inline std::string Records(int count, const char* tag = "1990") {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "2000 01 %02d %s   ab   cd 700 600  90", i, tag);
    if (i > 1) bytes += "\r\n";
    bytes += line;
  }
  return bytes;
}

}  // namespace save_bench
