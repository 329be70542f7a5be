// Kills the real program at random moments while it saves, and checks that UserInfo.dat is never
// torn and that the temporaries a killed save leaves are gone after the next save.
// Each round runs one headless copy that adds, modifies or deletes a record and kills it with
// SIGKILL at a random moment of the last part of its run, where the save happens.
// Run: build/bench/save_kill_bench [KILLS]   (300 by default)
#include <signal.h>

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

std::string ScriptOf(Action action, int records, int round) {
  char marker[8];
  std::snprintf(marker, sizeof marker, "%03d", round % 1000);
  switch (action) {
    case Action::add:
      return AddRecord("2024 02 29", marker);
    case Action::modify:
      return ModifyToeic(1 + round % records, marker);
    case Action::remove:
      return DeleteRecord(1 + round % records);
  }
  return "";
}

// How long a run of `script` takes to its end, in microseconds, from a few unkilled runs.
long long RunLength(const fs::path& folder, const std::string& script) {
  long long longest = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string before = ReadAll(folder / "UserInfo.dat");
    const auto start = Clock::now();
    Wait(StartCopy(folder, "calibrate", script));
    longest = std::max<long long>(longest, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    WriteAll(folder / "UserInfo.dat", before);
  }
  return longest;
}

}  // namespace

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 300;
  const fs::path folder = MakeFolder();
  WriteAll(folder / "UserInfo.dat", Records(8));
  std::mt19937 random(12);

  long long lengths[3];
  for (Action action : {Action::add, Action::modify, Action::remove})
    lengths[static_cast<int>(action)] = RunLength(folder, ScriptOf(action, 8, 0));
  std::printf("run lengths: add %lld us, modify %lld us, delete %lld us\n", lengths[0], lengths[1], lengths[2]);

  int torn = 0, killedRunning = 0, finished = 0, leftByKill = 0, leftAfterNextSave = 0, saves = 0;
  bool tempAfterKill = false;
  for (int round = 0; round < kills; ++round) {
    const FileShape before = ShapeOf(ReadAll(folder / "UserInfo.dat"));
    // Keep between 2 and 13 records so that every action has something to do.
    Action action = static_cast<Action>(random() % 3);
    if (before.records < 3) action = Action::add;
    if (before.records > 12) action = Action::remove;
    const long long length = lengths[static_cast<int>(action)];
    // The save is the run's last step: kill in its last 40 %, or just after it ends.
    std::uniform_int_distribution<long long> moment(length * 6 / 10, length * 105 / 100);
    const pid_t pid = StartCopy(folder, "copy", ScriptOf(action, before.records, round));
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(pid, SIGKILL);
    const int status = Wait(pid);
    if (WIFSIGNALED(status)) ++killedRunning; else ++finished;

    const FileShape after = ShapeOf(ReadAll(folder / "UserInfo.dat"));
    if (!after.whole) {
      ++torn;
      std::printf("round %d: torn file (%d lines)\n", round, after.records);
      WriteAll(folder / "UserInfo.dat", Records(8));
    }
    const int temporaries = Temporaries(folder);
    if (temporaries > 0) ++leftByKill;
    tempAfterKill = temporaries > 0;
    if (tempAfterKill) {
      // The next save, run to its end, must take the leftovers away.
      ++saves;
      Wait(StartCopy(folder, "next", ScriptOf(Action::add, after.records, round)));
      if (Temporaries(folder) > 0) ++leftAfterNextSave;
      if (!ShapeOf(ReadAll(folder / "UserInfo.dat")).whole) ++torn;
    }
  }
  std::printf("kills: %d (%d while running, %d after the run had ended)\n", kills, killedRunning, finished);
  std::printf("torn files: %d\n", torn);
  std::printf("kills that left a temporary (killed mid-save): %d\n", leftByKill);
  std::printf("temporaries left after the next save: %d (of %d next saves)\n", leftAfterNextSave, saves);
  fs::remove_all(folder);
  return torn == 0 && leftAfterNextSave == 0 ? 0 : 1;
}
