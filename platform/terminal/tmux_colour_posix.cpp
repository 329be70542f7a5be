#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/terminal/tmux_colour.h"

namespace terminal {

bool TmuxPassesTrueColour() {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "tmux", command[] = "display-message", print[] = "-p",
       format[] = "#{client_termfeatures}";
  char* arguments[] = {program, command, print, format, nullptr};
  pid_t pid = -1;
  const bool started = ::posix_spawnp(&pid, program, &actions, nullptr, arguments, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  std::string features;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (started) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd fd{pipe[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    char buffer[256];
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    if (n <= 0) break;
    features.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipe[0]);
  if (started) ::waitpid(pid, nullptr, 0);
  while (!features.empty() && (features.back() == '\n' || features.back() == '\r'))
    features.pop_back();
  for (size_t start = 0; start <= features.size();) {
    size_t end = features.find(',', start);
    if (end == std::string::npos) end = features.size();
    if (features.compare(start, end - start, "RGB") == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace terminal
