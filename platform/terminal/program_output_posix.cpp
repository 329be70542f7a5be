/*
 * Spawns a child with its standard output on a pipe, polls and reads that pipe until it ends,
 * fails or runs out of time, then reaps the child.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/terminal/program_output.h"

namespace terminal {

std::string ProgramOutput(const std::vector<std::string>& command,
                          std::chrono::milliseconds limit) {
  if (command.empty()) return {};
  int pipe[2];
  // Both ends close on exec, so the child keeps only the copy that dup2 puts on its standard
  // output. A write end left open, here or in the child, would hold off the end of file that stops
  // the loop.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The argument array needs mutable, null-terminated strings, so it points into this copy, which
  // must outlive the spawn.
  std::vector<std::string> words = command;
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  pid_t pid = -1;
  const bool started =
      ::posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  std::string output;
  // One deadline for the whole run: every round waits only for what is left of it.
  const auto deadline = std::chrono::steady_clock::now() + limit;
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
    output.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipe[0]);
  // A killed child must be waited for too, or it stays behind as a zombie.
  if (started) ::waitpid(pid, nullptr, 0);
  return output;
}

}  // namespace terminal
