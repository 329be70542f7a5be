#include "stage/host_access.h"

#include <cstdlib>

namespace {
console::ConsoleHost* installedHost = nullptr;
}

void InstallConsoleHost(console::ConsoleHost* host) { installedHost = host; }

console::ConsoleHost& Host() {
  if (installedHost) return *installedHost;
  // Tests and tools that never installed one still get a console to draw on; the program never
  // makes it.
  static console::ConsoleHost fallback;
  return fallback;
}
