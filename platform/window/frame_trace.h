#pragma once
#include <cstdio>

namespace window {

// For benchmarks: when TARVELIN_WINDOW_TRACE names a file, the presenter writes one line per
// event to it: the monotonic clock in microseconds (CLOCK_MONOTONIC), then "pause MS" when a
// pause begins, "frame CELLS" when a frame is put on screen (CELLS: console cells drawn anew,
// -1 for the whole window), or "wait" when the program begins to wait for input.
class FrameTrace {
 public:
  FrameTrace();
  ~FrameTrace();
  FrameTrace(const FrameTrace&) = delete;
  FrameTrace& operator=(const FrameTrace&) = delete;

  void Pause(int ms) { Write("pause", ms); }
  void Frame(int cells) { Write("frame", cells); }
  void Wait() { Write("wait", -2); }

 private:
  void Write(const char* event, int value);
  std::FILE* file_ = nullptr;
};

}  // namespace window
