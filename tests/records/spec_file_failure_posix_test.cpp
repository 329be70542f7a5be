// A write of UserInfo.dat that fails, or a process that dies while writing, leaves the file as
// it was.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "platform/paths/paths.h"
#include "records/spec_table.h"
#include "records/spec_table_file.h"
#include "tests/records/spec_scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using spec_testing::AppendThroughLoad;
using spec_testing::Fields;
using spec_testing::ReadBytes;
using spec_testing::ScratchFolder;

const Fields kNew = {"2024 02 29", "1999", "여자", "석사", "955", "870", "111"};

// The file's bytes after `records` appends.
std::string FileOf(int records) {
  for (int i = 1; i <= records; ++i)
    AppendThroughLoad(
        {"2001 01 0" + std::to_string(i % 10), "1990", "남자", "학사", "700", "600", "90"});
  return ReadBytes(paths::kRecordsFileName);
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

// What each failing case tries: an append through the input screen's path, or a change of the
// newest record and a rewrite, which the screens do only when a record was loaded.
struct Attempt {
  const char* name;
  std::function<void()> write;
};
const Attempt kAttempts[] = {
    {"append", [] { AppendThroughLoad(kNew); }},
    {"rewrite",
     [] {
       if (SpecRecordCount(LoadSpecTable()) == 0) return;
       const int row = SpecRecordRow(specTable.nextFreeRow, 1);
       const SpecRecord seen = specTable.rows[row];
       specTable.rows[row] = spec_testing::MakeRecord(kNew);
       ModifySpecRecord(row, seen);
     }},
};

// Runs `body` in a child process, as an unprivileged user when the tests run as root (so that
// permissions hold), with the resource limits and signals `prepare` sets. Returns the wait status.
int InChild(const std::function<void()>& prepare, const std::function<void()>& body) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(90);
    prepare();
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(SpecFileFailure, NoPermissionLeavesTheFileAsItWas) {
  struct Case {
    const char* name;
    fs::perms folder;
    fs::perms file;
  };
  const Case cases[] = {
      {"read-only file", fs::perms(0777), fs::perms(0444)},
      {"write-only file", fs::perms(0777), fs::perms(0222)},
  };
  for (const Case& c : cases) {
    for (const Attempt& attempt : kAttempts) {
      SCOPED_TRACE(std::string(c.name) + ", " + attempt.name);
      ScratchFolder folder;
      const std::string before = FileOf(3);
      fs::permissions(paths::kRecordsFileName, c.file);
      fs::permissions(folder.path(), c.folder);
      int status = InChild([] {}, attempt.write);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      // Read back with the read bit given again: the file's owner may read a write-only file
      // only as root. Its mode is what the child left it.
      EXPECT_EQ(fs::status(paths::kRecordsFileName).permissions(), c.file);
      fs::permissions(paths::kRecordsFileName, fs::perms(0666));
      EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before);
      EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{paths::kRecordsFileName});

      // Given the permission, the same child does write.
      fs::permissions(folder.path(), fs::perms::all);
      InChild([] {}, attempt.write);
      EXPECT_NE(ReadBytes(paths::kRecordsFileName), before);
    }
  }
}

TEST(SpecFileFailure, FileSizeLimitLeavesTheFileAsItWas) {
  for (const Attempt& attempt : kAttempts) {
    SCOPED_TRACE(attempt.name);
    ScratchFolder folder;
    const std::string before = FileOf(5);  // 193 bytes; the new file may hold only 100
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(paths::kRecordsFileName, fs::perms(0666));
    int status = InChild(
        [] {
          signal(SIGXFSZ, SIG_IGN);
          rlimit limit{100, 100};
          setrlimit(RLIMIT_FSIZE, &limit);
        },
        attempt.write);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before);
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{paths::kRecordsFileName});

    // Without the limit the same child does write.
    InChild([] {}, attempt.write);
    EXPECT_NE(ReadBytes(paths::kRecordsFileName), before);
  }
}

// Killed by the file-size signal in the middle of writing the new file: the old one stands, and
// the stray new file disturbs neither the next load nor the next write, which removes it.
TEST(SpecFileFailure, ProcessKilledWhileWritingLeavesTheFileAsItWas) {
  for (const Attempt& attempt : kAttempts) {
    SCOPED_TRACE(attempt.name);
    ScratchFolder folder;
    const std::string before = FileOf(5);
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(paths::kRecordsFileName, fs::perms(0666));
    int status = InChild(
        [] {
          signal(SIGXFSZ, SIG_DFL);
          rlimit limit{100, 100};
          setrlimit(RLIMIT_FSIZE, &limit);
        },
        attempt.write);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before);
    EXPECT_EQ(FilesIn(folder.path()).size(), 2u) << "the killed write's new file stays behind";

    EXPECT_EQ(LoadSpecTable(), 9);
    AppendThroughLoad(kNew);
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName),
              before + "\r\n" + cp949::FromUtf8("2024 02 29 1999 여자 석사 955 870 111"));
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{paths::kRecordsFileName})
        << "the next save removes it";
  }
}

// A full disk: a small file system filled to the last byte. Needs the right to mount one.
TEST(SpecFileFailure, FullDiskLeavesTheFileAsItWas) {
  ScratchFolder folder;
  const fs::path disk = folder.path() / "disk";
  fs::create_directory(disk);
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  if (mount("tarvelin-test", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  fs::current_path(disk);
  const std::string before = FileOf(14);
  {
    std::FILE* filler = std::fopen("filler", "wb");
    std::vector<char> block(512, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  for (const Attempt& attempt : kAttempts) {
    SCOPED_TRACE(attempt.name);
    attempt.write();
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName), before);
    EXPECT_EQ(FilesIn(disk).size(), 2u);  // UserInfo.dat and the filler only
  }
  fs::current_path(folder.path());
  umount(disk.c_str());
}

}  // namespace
