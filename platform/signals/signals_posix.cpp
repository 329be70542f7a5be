#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/signals/signals.h"

namespace signals {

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
  struct sigaction action {};
  action.sa_handler = OnEnd;
  // A second request while the farewells run waits for them; the raise above is not held back.
  sigemptyset(&action.sa_mask);
  for (int other : kRequests)
    if (other != sig) sigaddset(&action.sa_mask, other);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  ::sigaction(sig, &action, nullptr);
}

pid_t forkingParent = 0;

void BeforeFork() { forkingParent = ::getpid(); }

// In a child of the program: it ends when the program does. SDL shows its X11 message box from a
// forked child and only waits for it, so a program ended on a signal would leave its box on
// the screen. (Linux: the parent-death signal; the parent may have gone before it was set.)
void EndWithParent() {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != forkingParent) ::_exit(0);
}

}  // namespace

void EndOnSignals() {
  for (int sig : kRequests) Install(sig);
  for (int sig : kCrashes) Install(sig);
  static bool forksFollow = false;
  if (!forksFollow) forksFollow = ::pthread_atfork(BeforeFork, nullptr, EndWithParent) == 0;
}

}  // namespace signals
