#include <signal.h>

#include "platform/ending/ending.h"

namespace ending {

namespace {

constexpr int kRequests[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
constexpr int kCrashes[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Async-signal-safe: the farewells (so bound), signal(2) and raise(3).
void OnEnd(int sig) {
  RunFarewells();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void Install(int sig) {
  struct sigaction action{};
  action.sa_handler = OnEnd;
  // A second request while the farewells run waits for them; the raise above is not held back.
  sigemptyset(&action.sa_mask);
  for (int other : kRequests)
    if (other != sig) sigaddset(&action.sa_mask, other);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  ::sigaction(sig, &action, nullptr);
}

}  // namespace

void EndOnSignals() {
  for (int sig : kRequests) Install(sig);
  for (int sig : kCrashes) Install(sig);
}

}  // namespace ending
