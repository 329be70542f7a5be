// Ending on a signal: the farewells run, last added first, the program ends as the signal ends any
// program, and what it forked goes with it. (Each presenter's own ending is tested through the real
// program beside it.)
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/signals/signals.h"

namespace {

int farewellPipe = -1;
void FirstFarewell() { [[maybe_unused]] ssize_t n = write(farewellPipe, "1", 1); }
void SecondFarewell() { [[maybe_unused]] ssize_t n = write(farewellPipe, "2", 1); }

struct Ended {
  std::string written;  // by the farewells
  int status = -1;
  bool helperEnded = false;  // the process the child forked went with it
};

// A child that adds the farewells, forks a helper of its own that only waits (as SDL's message
// box does), and is sent `sig` from elsewhere while it sleeps (as in a library's modal loop).
Ended EndChild(int sig) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    farewellPipe = fds[1];
    signals::EndOnSignals();
    signals::AddFarewell(FirstFarewell);
    signals::AddFarewell(SecondFarewell);
    signals::AddFarewell(FirstFarewell);  // kept once
    if (fork() == 0) {
      for (;;) pause();  // holds the pipe open while it lives
    }
    if (fork() == 0) {
      kill(getppid(), sig);
      _exit(0);
    }
    for (;;) sleep(60);
  }
  close(fds[1]);
  Ended ended;
  // Everything written, until no process holds the pipe any more (or 10 s pass).
  for (;;) {
    pollfd fd{fds[0], POLLIN, 0};
    if (poll(&fd, 1, 10000) <= 0) break;
    char c;
    if (read(fds[0], &c, 1) != 1) {
      ended.helperEnded = true;
      break;
    }
    ended.written += c;
  }
  close(fds[0]);
  waitpid(pid, &ended.status, 0);
  return ended;
}

TEST(Ending, RequestsAndCrashesRunTheFarewellsAndEndByTheSignal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(strsignal(sig));
    const Ended ended = EndChild(sig);
    EXPECT_EQ(ended.written, "21");
    EXPECT_TRUE(WIFSIGNALED(ended.status));
    EXPECT_EQ(WTERMSIG(ended.status), sig);
    EXPECT_TRUE(ended.helperEnded);
  }
}

}  // namespace
