// Where data files are looked for and where records are kept, on this platform.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/paths/paths.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A scratch working folder with its own HOME and XDG_DATA_HOME, all put back afterwards.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "home");
    previous_ = fs::current_path();
    fs::current_path(root_ / "work");
    Save("HOME", home_);
    Save("XDG_DATA_HOME", dataHome_);
    setenv("HOME", (root_ / "home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    paths::SetRecordsFolder("");
  }
  void TearDown() override {
    paths::SetRecordsFolder("");
    Restore("HOME", home_);
    Restore("XDG_DATA_HOME", dataHome_);
    fs::current_path(previous_);
  }
  static void Save(const char* name, std::optional<std::string>& slot) {
    if (const char* value = std::getenv(name)) slot = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      setenv(name, slot->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

  const testing_support::ScratchFolder scratch_{"paths"};
  const fs::path root_ = scratch_.path();
  fs::path previous_;
  std::optional<std::string> home_, dataHome_;
};

TEST_F(PathsTest, RecordsFolderIsChosenByTheWorkingFolderTheRunAndTheOption) {
  const std::string userFolder = (root_ / "home/.local/share/tarvelin").string();
  struct Case {
    const char* what;
    const char* fileInWorkingFolder;  // nullptr: an empty working folder
    paths::RecordsChoice choice;
    std::string expected;
  };
  const Case cases[] = {
      {"empty folder", nullptr, {}, userFolder},
      {"folder with records", "UserInfo.dat", {}, ""},
      {"folder with the music", "BGM.mp3", {}, ""},
      {"folder with the help texts", "menuinfo.dat", {}, ""},
      {"folder with an unrelated file", "notes.txt", {}, userFolder},
      {"headless in an empty folder", nullptr, {"", true}, ""},
      {"named folder over an empty one", nullptr, {"elsewhere", false}, "elsewhere"},
      {"named folder over one with records", "UserInfo.dat", {"/tmp/x", true}, "/tmp/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    if (c.fileInWorkingFolder) Touch(c.fileInWorkingFolder);
    EXPECT_EQ(paths::ChooseRecordsFolder(c.choice), c.expected);
  }
}

TEST_F(PathsTest, DanglingRecordsLinkKeepsRecordsInTheWorkingFolder) {
  fs::create_symlink(root_ / "gone", "UserInfo.dat");
  EXPECT_EQ(paths::ChooseRecordsFolder({}), "");
}

TEST_F(PathsTest, UserFolderFollowsXdgDataHomeWhenAbsolute) {
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(paths::UserRecordsFolder(), "/data/home/tarvelin");
  // XDG_DATA_HOME counts only as an absolute path: a relative value is ignored.
  setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(paths::UserRecordsFolder(), (root_ / "home/.local/share/tarvelin").string());
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(paths::UserRecordsFolder(), (root_ / "home/.local/share/tarvelin").string());
  // So does HOME: a relative one gives way to the user's home in the password database.
  setenv("HOME", "relative/home", 1);
  const std::string folder = paths::UserRecordsFolder();
  EXPECT_TRUE(folder.empty() || folder.starts_with('/')) << folder;
  EXPECT_EQ(folder.find("relative/home"), std::string::npos) << folder;
}

TEST_F(PathsTest, RecordsFileIsTheBareNameInTheWorkingFolder) {
  EXPECT_EQ(paths::RecordsFile(), "UserInfo.dat");
  EXPECT_EQ(paths::RecordsFolderForDisplay(), fs::current_path().string());
  paths::SetRecordsFolder("/some/where/");
  EXPECT_EQ(paths::RecordsFile(), "/some/where/UserInfo.dat");
  paths::SetRecordsFolder("mine");
  EXPECT_EQ(paths::RecordsFile(), "mine/UserInfo.dat");
  EXPECT_EQ(paths::RecordsFolderForDisplay(), (fs::current_path() / "mine").string());
  // Here a backslash is part of a folder's name, never a separator.
  paths::SetRecordsFolder("bs\\");
  EXPECT_EQ(paths::RecordsFile(), "bs\\/UserInfo.dat");
}

TEST_F(PathsTest, RecordsFolderIsMadePrivateWithItsParentsOnlyWhenAsked) {
  const fs::path folder = root_ / "home/.local/share/tarvelin";
  paths::SetRecordsFolder(folder.string());
  EXPECT_FALSE(fs::exists(folder));
  std::string reason;
  ASSERT_TRUE(paths::MakeRecordsFolder(&reason)) << reason;
  struct stat status;
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_TRUE(paths::MakeRecordsFolder(&reason));  // already there
}

TEST_F(PathsTest, RecordsFolderThatCannotBeMadeGivesTheReason) {
  Touch(root_ / "file");
  paths::SetRecordsFolder((root_ / "file/records").string());
  std::string reason;
  EXPECT_FALSE(paths::MakeRecordsFolder(&reason));
  EXPECT_NE(reason.find("Not a directory"), std::string::npos) << reason;
}

TEST_F(PathsTest, DataFilesComeFromTheWorkingFolderFirst) {
  Touch("keymove.wav");
  EXPECT_EQ(paths::FindDataFile("keymove.wav"), "keymove.wav");
  EXPECT_EQ(paths::DataFilePath("keymove.wav"), "keymove.wav");
  // This test binary has no installed data folder beside it: a missing file keeps its bare name,
  // so that opening it fails as it would in the working folder, and is reported with both folders.
  EXPECT_EQ(paths::FindDataFile("BGM.mp3"), std::nullopt);
  EXPECT_EQ(paths::DataFilePath("BGM.mp3"), "BGM.mp3");
  const auto messages = paths::MissingDataFileMessages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "BGM.mp3 not found (searched " + fs::current_path().string() + ", " +
                             paths::InstalledDataFolder() + ")");
  EXPECT_NE(paths::InstalledDataFolder().find("/share/tarvelin"), std::string::npos);
}

}  // namespace
