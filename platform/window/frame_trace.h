#pragma once
#include <cstdio>

// The window presenter's trace of its frames and waits, for the benchmarks.
namespace window {

// For benchmarks: when TARVELIN_WINDOW_TRACE names a file, the presenter writes one line per
// event to it: the monotonic clock in microseconds (CLOCK_MONOTONIC), then "pause MS" when a
// pause begins, "frame CELLS" when a frame is put on screen (CELLS: console cells drawn anew,
// -1 for the whole window), "wait" when the program begins to wait for input with every event
// taken, or "mouse X Y" when a mouse record for cell (X, Y) is queued.
class FrameTrace {
 public:
  FrameTrace();
  ~FrameTrace();
  FrameTrace(const FrameTrace&) = delete;
  FrameTrace& operator=(const FrameTrace&) = delete;

  void Pause(int ms) { Write("pause", ms); }
  void Frame(int cells) { Write("frame", cells); }
  void Wait() { Write("wait", -2); }
  void Mouse(int x, int y);

 private:
  void Write(const char* event, int value);
  std::FILE* file_ = nullptr;
};

}  // namespace window
