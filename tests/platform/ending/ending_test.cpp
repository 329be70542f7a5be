// Ending on a signal: the farewells run, last added first, and the program ends as the signal
// ends any program. (Each presenter's own ending is tested through the real program beside it.)
#include "platform/ending/ending.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

int farewellPipe = -1;
void FirstFarewell() { [[maybe_unused]] ssize_t n = write(farewellPipe, "1", 1); }
void SecondFarewell() { [[maybe_unused]] ssize_t n = write(farewellPipe, "2", 1); }

// Runs `act` in a child with the farewells added; what they wrote and how the child ended.
std::pair<std::string, int> EndChild(void (*act)(int), int sig) {
  int fds[2];
  if (pipe(fds) != 0) return {"", -1};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    farewellPipe = fds[1];
    ending::EndOnSignals();
    ending::AddFarewell(FirstFarewell);
    ending::AddFarewell(SecondFarewell);
    ending::AddFarewell(FirstFarewell);  // kept once
    act(sig);
    _exit(0);
  }
  close(fds[1]);
  std::string written;
  char c;
  while (read(fds[0], &c, 1) == 1) written += c;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {written, status};
}

TEST(Ending, RequestsAndCrashesRunTheFarewellsAndEndByTheSignal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(strsignal(sig));
    // The signal comes from elsewhere while the child sleeps, as in a library's modal loop.
    const auto [written, status] = EndChild([](int s) {
      if (fork() == 0) {
        kill(getppid(), s);
        _exit(0);
      }
      for (;;) sleep(60);
    }, sig);
    EXPECT_EQ(written, "21");
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
  }
}

}  // namespace
