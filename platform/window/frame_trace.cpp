/*
 * Writes time-stamped lines to a file held open from construction to destruction. With the
 * variable unset or empty, or the file not opened, file_ stays null and each write returns at
 * once.
 */
#include "platform/window/frame_trace.h"

#include <cstdlib>
#include <ctime>

namespace window {

FrameTrace::FrameTrace() {
  if (const char* path = std::getenv("TARVELIN_WINDOW_TRACE"); path && *path)
    file_ = std::fopen(path, "wb");  // the same bytes on every platform
}

FrameTrace::~FrameTrace() {
  if (file_) std::fclose(file_);
}

namespace {
long long MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
}  // namespace

void FrameTrace::Write(const char* event, int value) {
  if (!file_) return;
  // -2 marks an event without a number, since -1 is a real frame value.
  if (value == -2) {
    std::fprintf(file_, "%lld %s\n", MonotonicMicroseconds(), event);
  } else {
    std::fprintf(file_, "%lld %s %d\n", MonotonicMicroseconds(), event, value);
  }
  // Flushed line by line, so the trace survives a program that ends without the destructor.
  std::fflush(file_);
}

void FrameTrace::Mouse(int x, int y) {
  if (!file_) return;
  std::fprintf(file_, "%lld mouse %d %d\n", MonotonicMicroseconds(), x, y);
  std::fflush(file_);
}

}  // namespace window
