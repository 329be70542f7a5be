// A long random run: copies of the program run headless on one folder at once, each driven by
// random mouse records, keys and lines that wander over every screen, one script after another,
// until the time is up. After every change of UserInfo.dat the file is checked (37-byte records,
// CR LF between them, none after the last, at most 14), and every copy must end as the program
// ends (status 0 when its script runs out, 1 by the exit button) within a minute. The run stops at
// the first fault, names it and keeps the folder.
//
//   headless_stress [--seconds N] [--copies N] [--seed N] [--folder DIR]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "records/spec_table.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kRecordBytes = 37;
// The spaces between the fields of a record line, as the writers put them.
constexpr size_t kSeparators[] = {10, 15, 20, 25, 29, 33};
constexpr int kCommandsPerScript = 150;
constexpr auto kHangAfter = std::chrono::seconds(60);

// What is wrong with UserInfo.dat's bytes; empty when they are a valid file.
std::string RecordsFileProblem(const std::string& bytes) {
  if (bytes.empty()) return {};
  size_t records = 0;
  for (size_t at = 0;; at += kRecordBytes + 2) {
    const std::string line = bytes.substr(at, bytes.find("\r\n", at) - at);
    ++records;
    if (line.size() != kRecordBytes)
      return "record " + std::to_string(records) + " is " + std::to_string(line.size()) + " bytes";
    if (line.find_first_of("\r\n") != std::string::npos)
      return "a line break inside record " + std::to_string(records);
    for (size_t s : kSeparators)
      if (line[s] != ' ')
        return "record " + std::to_string(records) + " has no space at offset " + std::to_string(s);
    if (at + kRecordBytes == bytes.size()) break;
    if (bytes.compare(at + kRecordBytes, 2, "\r\n") != 0)
      return "no CR LF after record " + std::to_string(records);
    if (at + kRecordBytes + 2 == bytes.size()) return "a line break after the last record";
  }
  if (records > static_cast<size_t>(kMaxSpecRecords)) return std::to_string(records) + " records";
  return {};
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Random scripts: raw commands of every kind, and now and then the steps that add, change or
// delete a record or show the chart or the company search, so that writes happen often.
class ScriptMaker {
 public:
  explicit ScriptMaker(uint64_t seed) : rng_(seed) {}

  std::string Make(int commands) {
    std::string script;
    for (int n = 0; n < commands;) {
      std::vector<std::string> steps =
          Pick(100) < 30 ? Scenario() : std::vector<std::string>{RawCommand()};
      for (const std::string& step : steps) script += step + "\n";
      n += static_cast<int>(steps.size());
    }
    return script;
  }

 private:
  int Pick(int below) { return static_cast<int>(rng_() % static_cast<uint64_t>(below)); }
  template <typename T>
  const T& OneOf(const std::vector<T>& items) {
    return items[static_cast<size_t>(Pick(static_cast<int>(items.size())))];
  }

  std::string Cell() {
    int x, y;
    const int kind = Pick(100);
    if (kind < 60) {  // on the menu: a button's zone, or around it
      static const std::vector<std::pair<int, int>> kButtons = {
          {10, 5}, {10, 14}, {10, 24}, {28, 24}, {78, 5}, {78, 14}, {78, 24}, {60, 24}, {44, 24}};
      auto [bx, by] = OneOf(kButtons);
      x = bx + Pick(17) - 8;
      y = by + Pick(9) - 4;
      // The exit button ends the copy: rarely, so that copies live long enough to meet.
      if (bx == 44 && Pick(10) != 0) y = 0;
    } else if (kind < 95) {  // anywhere on the largest console, company search's 130 x 50
      x = Pick(130);
      y = Pick(50);
    } else {  // far outside it
      x = Pick(65536) - 32768;
      y = Pick(65536) - 32768;
    }
    return std::to_string(x) + " " + std::to_string(y);
  }

  std::string Text() {
    static const std::vector<std::string> kPieces = {"1",
                                                     "2",
                                                     "3",
                                                     "4",
                                                     "Y",
                                                     "n",
                                                     "0",
                                                     "15",
                                                     "-3",
                                                     "990",
                                                     "남자",
                                                     "여자",
                                                     "학사",
                                                     "석사",
                                                     "가나다라마",
                                                     " ",
                                                     "1993 01 30",
                                                     "x",
                                                     "이름이 아주 긴 값입니다",
                                                     "+7",
                                                     "9999999999999"};
    std::string text;
    for (int k = Pick(3) + 1; k > 0; --k) text += OneOf(kPieces);
    return text;
  }

  std::string RawCommand() {
    static const std::vector<std::string> kMouse = {"move", "press", "release", "click", "rpress"};
    static const std::vector<std::string> kKeys = {"Enter", "Escape", "Backspace", "Tab", "Space",
                                                   "1",     "2",      "3",         "4",   "Y",
                                                   "N",     "가",     "z",         "0"};
    const int kind = Pick(100);
    if (kind < 45) return OneOf(kMouse) + " " + Cell();
    if (kind < 60) return "key " + OneOf(kKeys);
    if (kind < 95) return "line " + Text();
    if (kind < 98) return "type " + Text();
    return "focus";
  }

  std::string Digit(int from, int to) { return std::to_string(from + Pick(to - from + 1)); }

  std::string FieldValue() {
    static const std::vector<std::string> kValues = {"2024 05 01",
                                                     "1993",
                                                     "남자",
                                                     "여",
                                                     "박사",
                                                     "990",
                                                     "120",
                                                     "",
                                                     "7",
                                                     "가나다라마바사",
                                                     "12345678901234567890"};
    return OneOf(kValues);
  }

  std::vector<std::string> Scenario() {
    std::vector<std::string> steps;
    switch (Pick(5)) {
      case 0:  // add a record
        steps = {"click 10 5", "line 1", "line Y"};
        for (int f = 0; f < kSpecFieldCount; ++f) steps.push_back("line " + FieldValue());
        steps.push_back("line 2");
        break;
      case 1:  // change one field of a record
        steps = {"click 10 14",
                 "line 1",
                 "line Y",
                 "line " + Digit(0, 15),
                 "line " + Digit(1, 8),
                 "line " + FieldValue(),
                 "line 3"};
        break;
      case 2:  // delete a record
        steps = {"click 10 14", "line 2", "line Y", "line " + Digit(0, 15), "line 3"};
        break;
      case 3:  // the chart of one test
        steps = {"click 78 14", "line " + Digit(1, 3), "key Enter", "line 4"};
        break;
      default:  // company search, left by a click on an industry
        steps = {"click 78 5", "move " + Cell(), "press " + Cell(), "press 30 10"};
        break;
    }
    return steps;
  }

  std::mt19937_64 rng_;
};

struct Options {
  int seconds = 60;
  int copies = 3;
  uint64_t seed = 0;
  fs::path folder;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr,
                   "usage: headless_stress [--seconds N] [--copies N] [--seed N] [--folder DIR]\n");
      std::exit(2);
    }
    const char* value = argv[++i];
    if (arg == "--seconds")
      options.seconds = std::atoi(value);
    else if (arg == "--copies")
      options.copies = std::atoi(value);
    else if (arg == "--seed")
      options.seed = std::strtoull(value, nullptr, 10);
    else if (arg == "--folder")
      options.folder = value;
    else {
      std::fprintf(stderr, "headless_stress: unknown option %s\n", arg.c_str());
      std::exit(2);
    }
  }
  if (options.seconds < 1 || options.copies < 1) {
    std::fprintf(stderr, "headless_stress: --seconds and --copies take a number from 1 on\n");
    std::exit(2);
  }
  return options;
}

// One copy of the program running one script.
struct Copy {
  pid_t pid = 0;
  Clock::time_point started;
  fs::path script, transcript, errors;
};

class StressRun {
 public:
  StressRun(const Options& options, fs::path records, fs::path logs)
      : options_(options),
        records_(std::move(records)),
        logs_(std::move(logs)),
        maker_(options.seed),
        copies_(static_cast<size_t>(options.copies)) {}

  // Runs until the time is up or a fault; returns the fault, empty when there was none.
  std::string Run() {
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, records_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
      return "cannot watch " + records_.string() + ": " + std::strerror(errno);
    }
    const Clock::time_point end = Clock::now() + std::chrono::seconds(options_.seconds);
    std::string fault;
    while (fault.empty()) {
      const bool more = Clock::now() < end;
      bool running = false;
      for (size_t i = 0; i < copies_.size() && fault.empty(); ++i) {
        if (copies_[i].pid == 0 && more) Start(i);
        if (copies_[i].pid != 0) fault = Reap(i);
        running = running || copies_[i].pid != 0;
      }
      if ((!running && !more) || !fault.empty()) break;
      if (WaitForChange(watch)) fault = CheckFile();
    }
    if (fault.empty()) fault = CheckFile();
    for (Copy& copy : copies_) {
      if (copy.pid == 0) continue;
      kill(copy.pid, SIGKILL);
      waitpid(copy.pid, nullptr, 0);
    }
    close(watch);
    return fault;
  }

  void PrintFigures() const {
    std::printf("runs %d, commands %d, file checks %d, most records seen %zu, message boxes %d\n",
                runs_, runs_ * kCommandsPerScript, checks_, mostRecords_, boxes_);
    for (const auto& [status, count] : statuses_)
      std::printf("  status %d: %d runs\n", status, count);
  }

 private:
  void Start(size_t i) {
    Copy& copy = copies_[i];
    const std::string name = "copy" + std::to_string(i);
    copy.script = logs_ / (name + ".script");
    copy.transcript = logs_ / (name + ".out");
    copy.errors = logs_ / (name + ".err");
    std::ofstream(copy.script) << maker_.Make(kCommandsPerScript);
    copy.started = Clock::now();
    copy.pid = fork();
    if (copy.pid == 0) {
      const int out = open(copy.transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(copy.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
          chdir(records_.c_str()) != 0)
        _exit(127);
      execl(TARVELIN_EXE, TARVELIN_EXE, "--headless", copy.script.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // A finished copy is judged by how it ended; one that runs too long counts as hung.
  std::string Reap(size_t i) {
    Copy& copy = copies_[i];
    int status = 0;
    const pid_t done = waitpid(copy.pid, &status, WNOHANG);
    if (done == 0) {
      if (Clock::now() - copy.started < kHangAfter) return {};
      kill(copy.pid, SIGKILL);
      waitpid(copy.pid, nullptr, 0);
      copy.pid = 0;
      return "copy " + std::to_string(i) + " hung on " + copy.script.string();
    }
    copy.pid = 0;
    ++runs_;
    const std::string errors = ReadAll(copy.errors);
    const std::string transcript = ReadAll(copy.transcript);
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) boxes_ += line.starts_with("box ");
    const bool sanitizerReport = errors.find("Sanitizer") != std::string::npos ||
                                 errors.find("runtime error") != std::string::npos;
    if (WIFEXITED(status)) ++statuses_[WEXITSTATUS(status)];
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1) &&
        !sanitizerReport)
      return {};
    const std::string how = WIFSIGNALED(status)
                                ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                : "ended with status " + std::to_string(WEXITSTATUS(status));
    return "copy " + std::to_string(i) + " " + how + " on " + copy.script.string() + "\n" + errors;
  }

  // Waits a moment for UserInfo.dat to be written or replaced; true when it was.
  bool WaitForChange(int watch) {
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) return false;
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        changed = changed || (event->mask & IN_Q_OVERFLOW) ||
                  (event->len && std::strcmp(event->name, "UserInfo.dat") == 0);
        at += sizeof(inotify_event) + event->len;
      }
    }
    return changed;
  }

  std::string CheckFile() {
    ++checks_;
    const std::string bytes = ReadAll(records_ / "UserInfo.dat");
    if (std::string problem = RecordsFileProblem(bytes); !problem.empty()) {
      const fs::path kept = logs_ / ("UserInfo.dat.bad" + std::to_string(checks_));
      std::ofstream(kept, std::ios::binary) << bytes;
      return "UserInfo.dat is not valid: " + problem + " (kept as " + kept.string() + ")";
    }
    mostRecords_ =
        std::max(mostRecords_, bytes.empty() ? 0 : (bytes.size() + 2) / (kRecordBytes + 2));
    return {};
  }

  Options options_;
  fs::path records_, logs_;
  ScriptMaker maker_;
  std::vector<Copy> copies_;
  int runs_ = 0, checks_ = 0, boxes_ = 0;
  size_t mostRecords_ = 0;
  std::map<int, int> statuses_;
};

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  testing_support::ScratchFolder scratchFolder("tarvelin_stress");
  const fs::path& scratch = scratchFolder.path();
  const fs::path records = options.folder.empty() ? scratch / "records" : options.folder;
  const fs::path logs = scratch / "logs";
  fs::create_directories(records);
  fs::create_directories(logs);
  // The shipped data files, so that the copies run as in a user's folder.
  for (const fs::directory_entry& file : fs::directory_iterator(TARVELIN_DATA_DIR))
    fs::copy_file(file.path(), records / file.path().filename(), fs::copy_options::skip_existing);

  std::printf("%d copies for %d s on %s, seed %llu\n", options.copies, options.seconds,
              records.c_str(), static_cast<unsigned long long>(options.seed));
  std::fflush(stdout);
  StressRun run(options, records, logs);
  const std::string fault = run.Run();
  run.PrintFigures();
  if (!fault.empty()) {
    std::fprintf(stderr, "headless_stress: %s\nscripts, transcripts and errors kept in %s\n",
                 fault.c_str(), logs.c_str());
    scratchFolder.Keep();
    return 1;
  }
  std::printf("no invalid file, no crash, no hang\n");
  return 0;
}
