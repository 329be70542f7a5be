// A save that cannot be made is told: the real program shows its box (in the transcript), says
// why on standard error, leaves UserInfo.dat as it was and goes on to its next page.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "platform/files/file_lock.h"
#include "tests/records/spec_scratch_folder.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using spec_testing::Joined;
using spec_testing::NumberedLines;
using testing_support::HeadlessFolder;
using testing_support::HeadlessResult;

const std::string kAdd =
    "click 10 5\nline 1\nline Y\nline 2024 02 29\nline 1999\nline 여자\nline 석사\nline 955\nline 870\nline 111\n";
const std::string kModify = "click 10 14\nline 1\nline Y\nline 1\nline 5\nline 999\n";
const std::string kDelete = "click 10 14\nline 2\nline Y\nline 1\n";
const std::string kNewLine = cp949::FromUtf8("2024 02 29 1999 여자 석사 955 870 111");

const std::string kNoPermission =
    "box 스펙 저장: 스펙을 저장하지 못했습니다. UserInfo.dat 파일이나 폴더에 쓸 권한이 없습니다.";
const std::string kNotAFile =
    "box 스펙 저장: 스펙을 저장하지 못했습니다. UserInfo.dat이 일반 파일이 아닙니다.";
const std::string kBusy =
    "box 스펙 저장: 스펙을 저장하지 못했습니다. 다른 창에서 저장하고 있습니다. 잠시 후 다시 해 주세요.";
const std::string kDiskFull =
    "box 스펙 저장: 스펙을 저장하지 못했습니다. 디스크 공간이 부족합니다.";
const std::string kTooLarge =
    "box 스펙 저장: 스펙을 저장하지 못했습니다. 파일 크기 제한을 넘었습니다.";

std::string Path(const HeadlessFolder& folder, const std::string& name) {
  return (folder.path() / name).string();
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct Case {
  const char* name;
  std::function<void(const HeadlessFolder&)> make;  // UserInfo.dat and its folder
  std::string action;                               // a script that saves once
  bool asNobody;
  std::optional<std::string> box;  // the transcript's box line; none: stored without a box
  std::string after;               // UserInfo.dat afterwards, read through any link
};

void Records(const HeadlessFolder& folder, int count, fs::perms mode) {
  folder.WriteFile("UserInfo.dat", Joined(NumberedLines(count)));
  fs::permissions(Path(folder, "UserInfo.dat"), mode);
}

std::vector<Case> Cases() {
  const std::string five = Joined(NumberedLines(5));
  return {
      {"add to a file without write permission", [](auto& f) { Records(f, 5, fs::perms(0444)); },
       kAdd, false, kNoPermission, five},
      {"modify a file without write permission", [](auto& f) { Records(f, 5, fs::perms(0444)); },
       kModify, false, kNoPermission, five},
      {"delete from a file without write permission",
       [](auto& f) { Records(f, 5, fs::perms(0444)); }, kDelete, false, kNoPermission, five},
      {"add where neither folder nor file may be written",
       [](auto& f) {
         Records(f, 5, fs::perms(0644));
         fs::permissions(f.path(), fs::perms(0555));
       },
       kAdd, true, kNoPermission, five},
      {"add beyond the file-size limit", [](auto& f) { Records(f, 5, fs::perms(0644)); },
       "# limited by the launcher\n" + kAdd, false, kTooLarge, five},
      {"add to a pipe", [](auto& f) { mkfifo(Path(f, "UserInfo.dat").c_str(), 0666); }, kAdd, false,
       kNotAFile, ""},
      {"add to a device behind a link",
       [](auto& f) { fs::create_symlink("/dev/null", Path(f, "UserInfo.dat")); }, kAdd, false,
       kNotAFile, ""},
      {"add where the folder is read-only but the file writable",
       [](auto& f) {
         Records(f, 5, fs::perms(0666));
         fs::permissions(f.path(), fs::perms(0555));
       },
       kAdd, true, std::nullopt, five + "\r\n" + kNewLine},
      {"add through a dangling link",
       [](auto& f) {
         fs::create_directory(Path(f, "kept"));
         fs::create_symlink("kept/records.dat", Path(f, "UserInfo.dat"));
       },
       kAdd, false, std::nullopt, kNewLine},
  };
}

TEST(SpecSaveHeadless, AFailedSaveIsToldAndTheFileStaysAsItWas) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root: the cases drop privileges and check root's own rules";
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    HeadlessFolder folder;
    const std::string file = Path(folder, "UserInfo.dat");
    // The folder and its data files open to the unprivileged user before the case narrows them.
    fs::permissions(folder.path(), fs::perms(0777));
    c.make(folder);
    struct stat before {};
    lstat(file.c_str(), &before);
    const bool limited = c.action.starts_with("# limited");
    // The program goes on after the box: the page's menu comes back and its leaving key ends it.
    const std::string script =
        c.action + (c.action.find("10 5") != std::string::npos ? "line 2\n" : "line 3\n");
    HeadlessResult result;
    if (limited) {
      // 200 bytes: the five stored lines fit, a sixth does not. The transcript goes through a
      // pipe, which the limit does not bind.
      folder.WriteFile("script.txt", script);
      const std::string command =
          "cd '" + folder.path().string() +
          "' && { prlimit --fsize=200 '" TARVELIN_EXE
          "' --headless script.txt 2> errors.out; echo $? > status.out; } | cat > transcript.out";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      result.status = std::stoi(folder.ReadFile("status.out"));
      result.transcript = folder.ReadFile("transcript.out");
      result.errors = folder.ReadFile("errors.out");
      for (size_t at = 0, end; at < result.transcript.size(); at = end + 1) {
        end = result.transcript.find('\n', at);
        result.lines.push_back(result.transcript.substr(at, end - at));
      }
    } else {
      result = c.asNobody ? folder.RunAsNobody(script) : folder.Run(script);
    }
    fs::permissions(folder.path(), fs::perms(0777));
    EXPECT_EQ(result.status, 0) << result.errors;
    ASSERT_FALSE(result.lines.empty());
    EXPECT_EQ(result.lines.back(), "exit 0");
    if (c.box) {
      EXPECT_EQ(result.Count(*c.box), 1) << result.transcript;
      EXPECT_NE(result.errors.find("tarvelin: UserInfo.dat not stored: "), std::string::npos)
          << result.errors;
    } else {
      EXPECT_EQ(result.transcript.find("box "), std::string::npos) << result.transcript;
    }
    struct stat now {};
    lstat(file.c_str(), &now);
    EXPECT_EQ(now.st_mode, before.st_mode)
        << "UserInfo.dat is still what it was: file, link or pipe";
    if (S_ISREG(now.st_mode) || S_ISLNK(now.st_mode)) {
      EXPECT_EQ(folder.ReadFile("UserInfo.dat"), c.after);
    }
    if (S_ISREG(before.st_mode)) {
      EXPECT_EQ(now.st_ino, before.st_ino) << "refused, or rewritten in place";
    }
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".UserInfo.dat."))
          << "a temporary was left";
    }
  }
}

// A folder that may be searched but not listed (nor written) still holds a writable
// UserInfo.dat: the save is made in place, as in a read-only folder. Root lists any folder, so
// there it runs as the unprivileged user.
TEST(SpecSaveHeadless, AFolderThatCannotBeListedSavesInPlace) {
  HeadlessFolder folder;
  const bool asNobody = geteuid() == 0;
  Records(folder, 5, fs::perms(0666));
  // What the run writes exists beforehand: the folder takes no new file.
  for (const char* name : {"script.txt", "transcript.out", "errors.out"}) {
    folder.WriteFile(name, "");
    fs::permissions(Path(folder, name), fs::perms(0666));
  }
  const ino_t inode = InodeOf(Path(folder, "UserInfo.dat"));
  fs::permissions(folder.path(), fs::perms(0111));
  const HeadlessResult result =
      asNobody ? folder.RunAsNobody(kAdd + "line 2\n") : folder.Run(kAdd + "line 2\n");
  fs::permissions(folder.path(), fs::perms(0755));
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.transcript.find("box "), std::string::npos) << result.transcript;
  EXPECT_EQ(folder.ReadFile("UserInfo.dat"), Joined(NumberedLines(5)) + "\r\n" + kNewLine);
  EXPECT_EQ(InodeOf(Path(folder, "UserInfo.dat")), inode);
}

// The records on a small file system filled to its last byte, named by --records-dir.
TEST(SpecSaveHeadless, AFullDiskIsTold) {
  HeadlessFolder folder;
  const std::string disk = Path(folder, "disk");
  fs::create_directory(disk);
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  if (mount("tarvelin-test", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  const std::string five = Joined(NumberedLines(5));
  spec_testing::WriteBytes(disk + "/UserInfo.dat", five);
  {
    std::FILE* filler = std::fopen((disk + "/filler").c_str(), "wb");
    std::vector<char> block(512, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  for (const std::string& action :
       {kAdd + "line 2\n", kModify + "line 3\n", kDelete + "line 3\n"}) {
    SCOPED_TRACE(action.substr(0, 11));
    const HeadlessResult result = folder.Run(action, "--records-dir disk");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.Count(kDiskFull), 1) << result.transcript;
    EXPECT_NE(result.errors.find("No space left on device"), std::string::npos) << result.errors;
    EXPECT_EQ(spec_testing::ReadBytes(disk + "/UserInfo.dat"), five);
  }
  umount(disk.c_str());
}

// Another copy holding the lock for longer than a save waits: the save gives up after about a
// second, says so, and the program goes on.
TEST(SpecSaveHeadless, ALockHeldElsewhereIsToldAfterAboutASecond) {
  HeadlessFolder folder;
  const std::string five = Joined(NumberedLines(5));
  folder.WriteFile("UserInfo.dat", five);
  files::FileLock otherCopy(Path(folder, "UserInfo.dat"));
  ASSERT_TRUE(otherCopy.held());
  const HeadlessResult result = folder.Run(kAdd + "line 2\n");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.Count(kBusy), 1) << result.transcript;
  EXPECT_EQ(folder.ReadFile("UserInfo.dat"), five);
}

}  // namespace
