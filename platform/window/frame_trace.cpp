#include "platform/window/frame_trace.h"

#include <cstdlib>
#include <ctime>

namespace window {

FrameTrace::FrameTrace() {
  if (const char* path = std::getenv("TARVELIN_WINDOW_TRACE"); path && *path) file_ = std::fopen(path, "w");
}

FrameTrace::~FrameTrace() {
  if (file_) std::fclose(file_);
}

void FrameTrace::Write(const char* event, int value) {
  if (!file_) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long us = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
  if (value == -2) {
    std::fprintf(file_, "%lld %s\n", us, event);
  } else {
    std::fprintf(file_, "%lld %s %d\n", us, event, value);
  }
  std::fflush(file_);
}

}  // namespace window
