// Kills the real program at random moments while it adds, modifies and deletes records, and checks
// that UserInfo.dat is never torn and that the temporaries a killed save leaves are gone after the
// next save. Each round runs one headless copy doing one change and kills it with SIGKILL: every
// other round at a random moment of its whole run, the others a random 0-3 ms after its save made
// its temporary file (seen through inotify), so that many kills land inside the save itself.
// Run: build/bench/save_kill_bench [KILLS]   (300 by default). It exits with status 1 when a save
// was torn or left its temporary, or when a copy run to its end cannot save at all.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "bench/headless_copies.h"

namespace {

using namespace save_bench;
using Clock = std::chrono::steady_clock;

enum class Action { add, modify, remove };
const char* const kActionNames[] = {"add", "modify", "delete"};

std::string ScriptOf(Action action, int records, int round) {
  char marker[8];
  std::snprintf(marker, sizeof marker, "%03d", round % 1000);
  switch (action) {
    case Action::add: return AddRecord("2024 02 29", marker);
    case Action::modify: return ModifyToeic(1 + round % records, marker);
    case Action::remove: return DeleteRecord(1 + round % records);
  }
  return "";
}

// Waits for the copy to make its save's temporary; false when it ended first (a refused change).
bool AwaitTemporary(int watch, pid_t pid) {
  char events[4096];
  for (;;) {
    pollfd poller{watch, POLLIN, 0};
    if (poll(&poller, 1, 5) > 0) {
      ssize_t got = read(watch, events, sizeof events);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len && std::string(event->name).starts_with(".UserInfo.dat.")) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;  // ended, and reaped here
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 300;
  const DataFolder scratch;
  const fs::path& folder = scratch.path();
  WriteAll(folder / "UserInfo.dat", Records(8));
  std::mt19937 random(12);
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  inotify_add_watch(watch, folder.c_str(), IN_CREATE);

  // A run's length, to draw the untargeted kills from; kept as the longest recent run.
  long long runUs = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string before = ReadAll(folder / "UserInfo.dat");
    const auto start = Clock::now();
    const int status = Wait(StartCopy(folder, "calibrate", ScriptOf(Action::remove, 8, 0)));
    runUs = std::max<long long>(
        runUs, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    // A copy left to run must delete its record; one that cannot makes every kill meaningless.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        ShapeOf(ReadAll(folder / "UserInfo.dat")).records != 7) {
      std::fprintf(
          stderr,
          "save_kill_bench: cannot measure: a copy run to its end did not delete a record (status %d)\n%s",
          status, ReadAll(folder / "calibrate.err").c_str());
      return 1;
    }
    WriteAll(folder / "UserInfo.dat", before);
  }

  int torn = 0, killedRunning = 0, endedFirst = 0, midSave = 0, leftAfterNextSave = 0,
      nextSaves = 0;
  int byAction[3] = {0, 0, 0};
  for (int round = 0; round < kills; ++round) {
    const FileShape before = ShapeOf(ReadAll(folder / "UserInfo.dat"));
    // Keep between 3 and 12 records so that every action has something to do.
    Action action = static_cast<Action>(random() % 3);
    if (before.records < 3) action = Action::add;
    if (before.records > 12) action = Action::remove;
    ++byAction[static_cast<int>(action)];
    char drain[4096];
    while (read(watch, drain, sizeof drain) > 0) {
    }

    const pid_t pid = StartCopy(folder, "copy", ScriptOf(action, before.records, round));
    bool ended = false;
    if (round % 2 == 0) {
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<long long>(0, runUs)(random)));
    } else {
      ended = !AwaitTemporary(watch, pid);
      if (!ended)
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      const int status = Wait(pid);
      if (WIFSIGNALED(status))
        ++killedRunning;
      else
        ++endedFirst;
    } else {
      ++endedFirst;
    }

    const FileShape after = ShapeOf(ReadAll(folder / "UserInfo.dat"));
    if (!after.whole) {
      ++torn;
      std::printf("round %d (%s): torn file, %d lines\n", round,
                  kActionNames[static_cast<int>(action)], after.records);
      WriteAll(folder / "UserInfo.dat", Records(8));
    }
    if (Temporaries(folder) > 0) {
      // Killed inside its save: the next save, run to its end, must take the leftover away.
      ++midSave;
      ++nextSaves;
      Wait(StartCopy(
          folder, "next",
          ScriptOf(after.records > 12 ? Action::remove : Action::add, after.records, round)));
      if (Temporaries(folder) > 0) ++leftAfterNextSave;
      if (!ShapeOf(ReadAll(folder / "UserInfo.dat")).whole) ++torn;
    }
  }
  std::printf(
      "kills: %d (add %d, modify %d, delete %d); %d killed while running, %d had ended already\n",
      kills, byAction[0], byAction[1], byAction[2], killedRunning, endedFirst);
  std::printf("killed inside a save (a temporary left behind): %d\n", midSave);
  std::printf("torn files: %d\n", torn);
  std::printf("temporaries left after the next save: %d (of %d next saves)\n", leftAfterNextSave,
              nextSaves);
  return torn == 0 && leftAfterNextSave == 0 ? 0 : 1;
}
