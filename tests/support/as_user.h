#pragma once
// Runs a piece of a test in a child process as another user, so that permission rules hold when
// the tests run as root.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace testing_support {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// Forks, takes the user `uid` with group `gid` and the extra `groups` (root only; others run as
// themselves), runs `body` and exits with what it returns. Returns the child's wait status.
inline int RunAsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                     const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 &&
        (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
      _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

inline int RunAsNobody(const std::function<int()>& body) {
  return RunAsUser(kNobody, kNogroup, {}, body);
}

// The exit code of a child that exited, or -1.
inline int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace testing_support
