/*
 * Keeps a fixed table of functions, without locks or allocation, so that a signal handler can walk
 * it.
 */
#include "platform/signals/signals.h"

#include <atomic>

namespace signals {

namespace {

constexpr int kMaxFarewells = 8;
Farewell farewells[kMaxFarewells];
std::atomic<int> farewellCount{0};

}  // namespace

void AddFarewell(Farewell farewell) {
  const int n = farewellCount.load();
  for (int i = 0; i < n; ++i)
    if (farewells[i] == farewell) return;
  if (n >= kMaxFarewells) return;
  farewells[n] = farewell;
  // Raised only once the slot is filled, so a handler interrupting this never calls an empty one.
  farewellCount.store(n + 1);
}

void RunFarewells() {
  for (int i = farewellCount.load() - 1; i >= 0; --i) farewells[i]();
}

}  // namespace signals
