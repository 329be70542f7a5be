#include "stage/host_access.h"

#include <cstdlib>

namespace {
console::ConsoleHost* installedHost = nullptr;
}

void InstallConsoleHost(console::ConsoleHost* host) { installedHost = host; }

console::ConsoleHost& Host() {
  // Tests and tools that never installed one still get a console to draw on.
  static console::ConsoleHost fallback;
  return installedHost ? *installedHost : fallback;
}
