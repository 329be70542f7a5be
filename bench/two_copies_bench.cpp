// Two copies of the real program on one folder at once, round after round; counts what the
// file lost or glued and whether it ever held more than 14 records.
// Adders: both copies add six records each to an empty file; every one of the twelve must be
// there, each on its own line. Mixed: one copy adds six to a file of ten while the other
// modifies and deletes old records; the adder's six must be there, every change of the other is
// either made or refused with its box, and the file, sampled all the while, never holds more
// than 14 records nor a torn line.
// Run: build/bench/two_copies_bench [ROUNDS]   (200 by default)
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/headless_copies.h"

namespace {

using namespace save_bench;

struct Tally {
  int rounds = 0, roundsLosing = 0, lost = 0, expected = 0, glued = 0, overFourteen = 0, torn = 0,
      crashed = 0;
  int samples = 0, refusals = 0, boxes = 0;
  int changesKept = 0,
      finalRecords = 0;  // the changer's modifications still in the file at the end
};

// Copy `copy`'s six additions, told apart by their dates ("2024 0C 0I").
std::string Adder(char copy) {
  std::string script;
  for (int i = 1; i <= 6; ++i) {
    std::string date = std::string("2024 0") + copy + " 0" + std::to_string(i);
    // Each addition from the menu: the input screen is left and opened again.
    script += AddRecord(date, "55" + std::to_string(i));
  }
  return script;
}

// Old records changed and deleted by number, counted from the oldest side of a table of ten.
std::string Changer() {
  std::string script;
  for (int i = 0; i < 3; ++i) {
    script += ModifyToeic(10 - i, "99" + std::to_string(i));
    script += DeleteRecord(9 - i);
  }
  return script;
}

// Samples the file until told to stop: every sample must be whole and hold at most 14.
void Watch(const fs::path& file, std::atomic<bool>& stop, Tally& tally) {
  while (!stop) {
    const std::string bytes = ReadAll(file);
    const FileShape shape = ShapeOf(bytes);
    ++tally.samples;
    if (shape.records > 14) ++tally.overFourteen;
    if (shape.glued)
      ++tally.glued;
    else if (!shape.whole)
      ++tally.torn;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
}

int CountLines(const std::string& text, const std::string& prefix) {
  int count = 0;
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1))
    ++count;
  return count;
}

void Round(bool mixed, Tally& tally) {
  const DataFolder scratch;
  const fs::path& folder = scratch.path();
  if (mixed) WriteAll(folder / "UserInfo.dat", Records(10));
  std::atomic<bool> stop{false};
  std::thread watcher(Watch, folder / "UserInfo.dat", std::ref(stop), std::ref(tally));
  const pid_t a = StartCopy(folder, "a", Adder('1'));
  const pid_t b = StartCopy(folder, "b", mixed ? Changer() : Adder('2'));
  for (pid_t pid : {a, b}) {
    const int status = Wait(pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++tally.crashed;
  }
  stop = true;
  watcher.join();

  const std::string bytes = ReadAll(folder / "UserInfo.dat");
  const FileShape shape = ShapeOf(bytes);
  if (shape.records > 14) ++tally.overFourteen;
  if (shape.glued)
    ++tally.glued;
  else if (!shape.whole)
    ++tally.torn;
  int lost = 0;
  for (char copy : std::string(mixed ? "1" : "12")) {
    for (int i = 1; i <= 6; ++i) {
      ++tally.expected;
      if (bytes.find(std::string("2024 0") + copy + " 0" + std::to_string(i)) == std::string::npos)
        ++lost;
    }
  }
  tally.lost += lost;
  tally.finalRecords += shape.records;
  for (const std::string& line : shape.lines)
    tally.changesKept += line.size() == 37 && line.compare(26, 2, "99") == 0;
  tally.roundsLosing += lost > 0;
  ++tally.rounds;
  const std::string transcripts = ReadAll(folder / "a.out") + ReadAll(folder / "b.out");
  tally.boxes += CountLines(transcripts, "box ");
  tally.refusals += CountLines(transcripts, "box 스펙 저장: 다른 창에서");
}

void Report(const char* name, const Tally& t) {
  std::printf(
      "%s: %d rounds, %d records expected, %d lost in %d rounds, %d glued, %d over 14, %d torn, "
      "%d copies failed; %d file samples; %d boxes (%d refusals of a record changed meanwhile); "
      "%.1f records at the end, %.1f modified ones\n",
      name, t.rounds, t.expected, t.lost, t.roundsLosing, t.glued, t.overFourteen, t.torn,
      t.crashed, t.samples, t.boxes, t.refusals, double(t.finalRecords) / t.rounds,
      double(t.changesKept) / t.rounds);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  Tally adders, mixed;
  for (int i = 0; i < rounds; ++i) Round(false, adders);
  Report("two adders", adders);
  for (int i = 0; i < rounds; ++i) Round(true, mixed);
  Report("adder and changer", mixed);
  const bool sound = adders.lost + adders.glued + adders.overFourteen + adders.torn +
                         adders.crashed + mixed.lost + mixed.glued + mixed.overFourteen +
                         mixed.torn + mixed.crashed ==
                     0;
  return sound ? 0 : 1;
}
