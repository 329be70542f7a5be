// The lock around a read-modify-write: exclusive between locks of their own, bounded in waiting,
// and usable where the folder is read-only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/file_lock.h"
#include "tests/support/as_user.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(FileLock, ASecondLockGivesUpAfterItsWaitAndGetsItOnceReleased) {
  testing_support::ScratchFolder folder("lock");
  const std::string file = (folder.path() / "data").string();
  {
    files::FileLock first(file);
    ASSERT_TRUE(first.held()) << first.outcome().detail;
    const auto start = Clock::now();
    // Both locks live in this process, so a kind of lock that the system grants to a process as a
    // whole would wrongly let the second one in.
    files::FileLock second(file, 200);
    const auto waited = Clock::now() - start;
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.outcome().failure, files::Failure::lockBusy);
    // The lower bound shows that the whole wait was used, the upper one that it ends, with slack
    // for a busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::milliseconds(900));
  }
  files::FileLock third(file, 200);
  EXPECT_TRUE(third.held());
  // "data" itself was never made, so the folder must be empty: locking creates neither the file
  // nor a lock file that stays.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 0)
      << "the lock leaves nothing behind";
}

TEST(FileLock, HeldWhereTheFolderIsReadOnlyButTheFileWritable) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to drop privileges";
  testing_support::ScratchFolder folder("lock");
  const std::string file = (folder.path() / "data").string();
  std::ofstream(file) << "records";
  fs::permissions(file, fs::perms(0666));
  // Nobody can create a file in this folder, so the lock has to work with the existing file alone.
  // Root would pass these permission bits, hence the child.
  fs::permissions(folder.path(), fs::perms(0555));
  int status = testing_support::RunAsNobody([&] { return files::FileLock(file).held() ? 0 : 1; });
  EXPECT_EQ(testing_support::ExitCode(status), 0);
}

}  // namespace
