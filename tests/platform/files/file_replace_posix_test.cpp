// Replacing a data file: what is refused (and the file left as it was), what is rewritten in
// place, and whose file it stays. Permission cases run in a child as an unprivileged user.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/file_read.h"
#include "platform/files/file_replace.h"
#include "tests/support/as_user.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using files::Failure;
using testing_support::ExitCode;
using testing_support::RunAsUser;

constexpr uid_t kOtherUser = 65533;  // neither root nor the user the children become
constexpr gid_t kSharedGroup = 65533;

// The lengths differ on purpose: bytes of the old text left behind, or a new text cut short, show
// up in a plain comparison.
const std::string kOld = "old records\r\nstay whole";
const std::string kNew = "new records, a little longer than the old ones";

// A scratch folder that every user may write in: the children run as other users.
class Scratch : public testing_support::ScratchFolder {
 public:
  // Set explicitly, because the mode a folder is created with is narrowed by the umask. Without
  // write access for all, a child's replace could fail for a reason the case is not about.
  Scratch() : ScratchFolder("files") { fs::permissions(path(), fs::perms::all); }

  // Sorted, since a folder is listed in no set order and the tests compare whole lists. Names
  // starting with a dot are included, so a leftover temporary shows.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A file that cannot be opened reads as an empty string, so compare with non-empty text where its
// existence matters.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// `lstat` describes a link itself, not what it leads to. For a missing file the zeroed struct
// comes back, so "missing before and after" compares as equal.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

bool RunningAsRoot() { return geteuid() == 0; }

// Who tries the replace: this process (root here) or an unprivileged child, optionally a member
// of the shared group.
enum class Who { root, nobody, nobodyInGroup };

// Replaces `path` as `who` and returns the failure, or nullopt when the child could not report.
std::optional<Failure> ReplaceAs(Who who, const std::string& path, const std::string& bytes) {
  // Root's replace runs right here; only the unprivileged ones need a child, because giving up
  // root cannot be undone in the test process.
  if (who == Who::root) return files::ReplaceFile(path, bytes).failure;
  std::vector<gid_t> groups;
  if (who == Who::nobodyInGroup) groups.push_back(kSharedGroup);
  int status = RunAsUser(testing_support::kNobody, testing_support::kNogroup, groups, [&] {
    alarm(10);  // a save that waits on something that is not a file fails the test, not hangs it
    // The failure travels as the exit status, so its values must fit in a byte and stay clear of
    // 90, which is read below as "no report".
    return static_cast<int>(files::ReplaceFile(path, bytes).failure);
  });
  if (ExitCode(status) < 0 || ExitCode(status) == 90) return std::nullopt;
  return static_cast<Failure>(ExitCode(status));
}

// Each case makes the data file (and whatever stands around it), tries a replace and expects it
// refused with its reason, the data file as it was, and nothing new in the folder.
struct Refusal {
  const char* name;
  Who who;
  std::function<void(const Scratch&)> make;  // makes "data" in the folder
  Failure failure;
};

void MakePlainFile(const Scratch& s, fs::perms mode) {
  // The mode is set after writing: the umask does not touch it then, and a read-only mode cannot
  // get in the way of the write.
  Write(s / "data", kOld);
  fs::permissions(s / "data", mode);
}

// Root passes the kernel's permission checks, so the 0444 case depends on `ReplaceFile` looking at
// the write bits itself. In the 0644 case the folder is open to all and a rename over the file
// would succeed, so there too the file's own permissions must decide.
const Refusal kRefusals[] = {
    {"no write bit, root too", Who::root,
     [](const Scratch& s) { MakePlainFile(s, fs::perms(0444)); }, Failure::noPermission},
    {"another user's file", Who::nobody,
     [](const Scratch& s) { MakePlainFile(s, fs::perms(0644)); }, Failure::noPermission},
    {"read-only folder without the file", Who::nobody,
     [](const Scratch& s) { fs::permissions(s.path(), fs::perms(0555)); }, Failure::noPermission},
    {"pipe", Who::nobody, [](const Scratch& s) { mkfifo((s / "data").c_str(), 0666); },
     Failure::notRegularFile},
    {"device behind a link", Who::root,
     [](const Scratch& s) { fs::create_symlink("/dev/null", s / "data"); },
     Failure::notRegularFile},
    {"socket", Who::root,
     [](const Scratch& s) {
       // Binding creates the socket's node under the path, and the node stays after the descriptor
       // is closed.
       int fd = socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       // `sun_path` is a short fixed array. A longer path would be cut here and the node made
       // under another name, so the scratch path has to stay short.
       std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (s / "data").c_str());
       bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
       close(fd);
     },
     Failure::notRegularFile},
    {"folder", Who::root, [](const Scratch& s) { fs::create_directory(s / "data"); },
     Failure::notRegularFile},
    {"another user's link in a sticky shared folder", Who::root,
     [](const Scratch& s) {
       Write(s / "theirs", kOld);
       fs::create_symlink(s / "theirs", s / "data");
       // `lchown` changes the owner of the link; `chown` would follow it and change "theirs".
       ASSERT_EQ(lchown((s / "data").c_str(), testing_support::kNobody, testing_support::kNogroup),
                 0);
       // Three parties now: the link is nobody's, the folder another user's, and root saves. The
       // link belongs to neither the saver nor the folder's owner, which is what gets it refused.
       ASSERT_EQ(chown(s.path().c_str(), kOtherUser, kOtherUser), 0);
       fs::permissions(s.path(), fs::perms(01777));
     },
     Failure::untrustedLink},
};

TEST(FileReplace, RefusedSavesLeaveEverythingAsItWas) {
  if (!RunningAsRoot())
    GTEST_SKIP() << "the cases set owners and drop privileges, which needs root";
  for (const Refusal& c : kRefusals) {
    SCOPED_TRACE(c.name);
    Scratch s;
    c.make(s);
    // Taken after `make`, so that whatever the case itself put there is not counted as left
    // behind.
    const std::vector<std::string> names = s.Names();
    const bool readable = fs::is_regular_file(s / "data");  // opening a pipe to read it would wait
    const std::string before = readable ? Read(s / "data") : "";
    const struct stat was = StatOf(s / "data");
    EXPECT_EQ(ReplaceAs(c.who, s / "data", kNew), c.failure);
    EXPECT_EQ(s.Names(), names) << "a temporary or a new file was left";
    // The same inode number shows that the file was not exchanged for a new one, which equal bytes
    // alone would not tell.
    EXPECT_EQ(StatOf(s / "data").st_ino, was.st_ino);
    EXPECT_EQ(StatOf(s / "data").st_mode, was.st_mode);
    if (readable) {
      EXPECT_EQ(Read(s / "data"), before);
    }
    // Only the link case makes this file: a refused link must not have been written through
    // either.
    if (fs::exists(s / "theirs")) {
      EXPECT_EQ(Read(s / "theirs"), kOld);
    }
  }
}

TEST(FileReplace, ReadingAPipeOrDeviceNeverWaits) {
  Scratch s;
  mkfifo((s / "pipe").c_str(), 0666);
  // Opening a pipe that has no writer can block, and /dev/zero never comes to an end, so both have
  // to be refused by their type and not by reading.
  fs::create_symlink("/dev/zero", s / "device");
  for (const char* name : {"pipe", "device"}) {
    SCOPED_TRACE(name);
    // The child keeps the same user; it is there so that the alarm ends the child and not the
    // whole test run.
    int status = testing_support::RunAsUser(getuid(), getgid(), {}, [&] {
      alarm(5);
      return static_cast<int>(files::ReadRegularFile(s / name, 1 << 20).outcome.failure);
    });
    EXPECT_EQ(ExitCode(status), static_cast<int>(Failure::notRegularFile));
  }
}

TEST(FileReplace, FolderReadOnlyFileWritableIsRewrittenInPlace) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to drop privileges";
  // The shorter and the empty text check that a rewrite in place also cuts off the rest of the old
  // content.
  for (const std::string& bytes : {kNew, std::string("short"), std::string()}) {
    Scratch s;
    MakePlainFile(s, fs::perms(0666));
    // In this folder nobody can neither make a temporary file nor rename one over "data", so
    // writing into the existing file is the only way left.
    fs::permissions(s.path(), fs::perms(0555));
    const ino_t inode = StatOf(s / "data").st_ino;
    EXPECT_EQ(ReplaceAs(Who::nobody, s / "data", bytes), Failure::none);
    EXPECT_EQ(Read(s / "data"), bytes);
    EXPECT_EQ(StatOf(s / "data").st_ino, inode);
    EXPECT_EQ(s.Names(), std::vector<std::string>{"data"});
  }
}

TEST(FileReplace, DanglingLinkStaysALinkAndItsTargetIsMade) {
  Scratch s;
  fs::create_directory(s / "kept");
  // The target is relative and must be resolved from the link's folder, not from the working
  // directory. "kept" exists, but the file in it does not yet.
  fs::create_symlink("kept/records.dat", s / "data");
  ASSERT_EQ(files::ReplaceFile(s / "data", kNew).failure, Failure::none);
  EXPECT_TRUE(fs::is_symlink(s / "data"));
  EXPECT_EQ(Read(s / "kept/records.dat"), kNew);
  const files::FileBytes read = files::ReadRegularFile(s / "data", 1 << 20);
  EXPECT_TRUE(read.exists);
  EXPECT_EQ(read.bytes, kNew);
}

TEST(FileReplace, LinksInStickySharedFolderFollowedForTheUserOrTheFolderOwner) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to set owners";
  // The two owners whose links are followed: the user who saves and the owner of the folder. A
  // third user's link is the refused case in the table above.
  for (uid_t linkOwner : {getuid(), kOtherUser}) {
    SCOPED_TRACE(linkOwner);
    Scratch s;
    Write(s / "target", kOld);
    fs::create_symlink(s / "target", s / "data");
    ASSERT_EQ(lchown((s / "data").c_str(), linkOwner, linkOwner), 0);
    ASSERT_EQ(chown(s.path().c_str(), kOtherUser, kOtherUser), 0);
    fs::permissions(s.path(), fs::perms(01777));
    EXPECT_EQ(files::ReplaceFile(s / "data", kNew).failure, Failure::none);
    // The save goes through the link: the link stays, and the new bytes are in its target.
    EXPECT_TRUE(fs::is_symlink(s / "data"));
    EXPECT_EQ(Read(s / "target"), kNew);
  }
}

// Owner, group and mode of the replaced file, by who saves it.
TEST(FileReplace, TheFileKeepsItsGroupAndMode) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to set owners and drop privileges";
  struct Case {
    const char* name;
    Who who;
    uid_t owner;  // before
    mode_t mode;
    uid_t ownerAfter;
    gid_t groupAfter;
    bool sameInode;  // rewritten in place
  };
  constexpr uid_t kNobody = testing_support::kNobody;
  // Root can give a new file any owner and group. A group member's new file becomes their own, but
  // they may hand it to the group. The third saver owns the file yet cannot give a new one that
  // group, and 0660 grants the group what others lack, so the old file is rewritten. With 0666 the
  // group grants nothing extra, so a new file with the saver's own group takes nothing from
  // anyone.
  const Case cases[] = {
      {"root keeps owner and group", Who::root, kOtherUser, 0640, kOtherUser, kSharedGroup, false},
      {"a member of the group keeps the group", Who::nobodyInGroup, kOtherUser, 0660, kNobody,
       kSharedGroup, false},
      {"an owner outside the group rewrites in place", Who::nobody, kNobody, 0660, kNobody,
       kSharedGroup, true},
      {"a group that grants no more than everybody has", Who::nobody, kOtherUser, 0666, kNobody,
       testing_support::kNogroup, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    Write(s / "data", kOld);
    ASSERT_EQ(chown((s / "data").c_str(), c.owner, kSharedGroup), 0);
    // Set by `chmod`, since the umask would take bits such as group write from a mode given at
    // creation.
    chmod((s / "data").c_str(), c.mode);
    const ino_t inode = StatOf(s / "data").st_ino;
    EXPECT_EQ(ReplaceAs(c.who, s / "data", kNew), Failure::none);
    const struct stat now = StatOf(s / "data");
    EXPECT_EQ(Read(s / "data"), kNew);
    EXPECT_EQ(now.st_uid, c.ownerAfter);
    EXPECT_EQ(now.st_gid, c.groupAfter);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(now.st_mode & 07777, c.mode);
    // Checked both ways: a case marked false must really have got a new file.
    EXPECT_EQ(now.st_ino == inode, c.sameInode);
    EXPECT_EQ(s.Names(), std::vector<std::string>{"data"});
  }
}

TEST(FileReplace, LeftoverTemporariesOfTheFileAreRemovedAndNothingElse) {
  Scratch s;
  Write(s / "data", kOld);
  // A user's own files beside it, named as people name them, stay.
  const std::vector<std::string> kept = {".data.backup",
                                         ".data.2024v1",
                                         ".data.Ab12Cd",
                                         ".data.tarvelin-save-toolong7",
                                         ".data.tarvelin-save-ab",
                                         ".other.tarvelin-save-Ab12Cd",
                                         "data",
                                         "data.tarvelin-save-Ab12Cd"};
  // Near misses, each differing in one respect: no marker in the name, an ending of eight or two
  // characters instead of six, another file's name, or no leading dot.
  for (const std::string& name : kept) Write(s / name, "x");
  Write(s / ".data.tarvelin-save-Ab12Cd", "torn");
  Write(s / ".data.tarvelin-save-zzzzzz", "torn");
  // This name and the link's below fit the pattern, six-character ending included, so only their
  // type keeps them from being removed.
  fs::create_directory(s / ".data.tarvelin-save-folder");
  fs::create_symlink("data", s / ".data.tarvelin-save-LiNk00");
  // The result is the number of files removed: the two regular ones marked "torn".
  EXPECT_EQ(files::RemoveLeftoverTemporaries(s / "data"), 2);
  std::vector<std::string> expected = kept;
  // Added at the end and then sorted, because `Names` returns a sorted list.
  expected.insert(expected.end(), {".data.tarvelin-save-LiNk00", ".data.tarvelin-save-folder"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(s.Names(), expected);
}

}  // namespace
