// The Windows file layer: UTF-8 names (Korean ones too) through wide Win32 calls.
#include <windows.h>
#undef ReplaceFile

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/files/file_lock.h"
#include "platform/files/file_read.h"
#include "platform/files/file_replace.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder, with a Korean name; removed at the end.
class KoreanFolder {
 public:
  // The path is the same for every instance, so whatever an interrupted run left there is cleared
  // first, and two instances must not be alive at once.
  KoreanFolder() {
    path_ = fs::temp_directory_path() / fs::path(u8"타벨린 기록");
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~KoreanFolder() {
    std::error_code ignored;
    // Windows refuses to delete a read-only file, and one test leaves such a file, so the
    // attributes are reset before the folder is removed.
    for (const auto& entry : fs::directory_iterator(path_, ignored)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(path_, ignored);
  }
  // A file inside it, as the UTF-8 name the program passes around.
  std::string Utf8(const char8_t* name) const {
    // Going through char8_t keeps the name UTF-8 whatever the system's code page; the copy only
    // changes the character type.
    const std::u8string text = (path_ / fs::path(name)).u8string();
    return std::string(text.begin(), text.end());
  }
  fs::path Path(const char8_t* name) const { return path_ / fs::path(name); }
  // Counts files and folders directly inside, without descending.
  int Entries() const { return static_cast<int>(std::distance(fs::directory_iterator(path_), {})); }

 private:
  fs::path path_;
};

// Reads without the file layer under test, and in binary mode so that CR LF arrives unchanged. A
// file that cannot be opened gives an empty string.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

using files::Failure;

TEST(FileReplaceWin32, MakesReplacesAndReadsUnderAKoreanName) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"UserInfo.dat");
  files::FileBytes read = files::ReadRegularFile(name);
  EXPECT_TRUE(read.outcome.ok());  // missing: no records, not a failure
  EXPECT_FALSE(read.exists);

  ASSERT_TRUE(files::ReplaceFile(name, "first\r\nrecord").ok());
  EXPECT_EQ(Bytes(folder.Path(u8"UserInfo.dat")), "first\r\nrecord");
  // The length is given because the text holds a zero byte: 4 bytes, the zero and 3 letters make
  // 8. It is also shorter than the 13 bytes before it, so a tail left from the old content would
  // show.
  ASSERT_TRUE(files::ReplaceFile(name, std::string("\xB3\xB2\xC0\xDA\0end", 8)).ok());
  read = files::ReadRegularFile(name);
  EXPECT_TRUE(read.exists);
  EXPECT_EQ(read.bytes, std::string("\xB3\xB2\xC0\xDA\0end", 8));
  EXPECT_EQ(folder.Entries(), 1) << "a temporary file was left behind";
}

TEST(FileReplaceWin32, AReadOnlyFileIsLeftWholeAndNothingIsLeftBehind) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"기록.dat");
  ASSERT_TRUE(files::ReplaceFile(name, "old bytes").ok());
  ASSERT_TRUE(SetFileAttributesW(folder.Path(u8"기록.dat").c_str(), FILE_ATTRIBUTE_READONLY));
  // The refusal must leave the old bytes in place and no temporary beside them, hence the checks
  // on content and count.
  EXPECT_EQ(files::ReplaceFile(name, "new bytes").failure, Failure::noPermission);
  EXPECT_EQ(Bytes(folder.Path(u8"기록.dat")), "old bytes");
  EXPECT_EQ(folder.Entries(), 1);
}

TEST(FileReplaceWin32, AMissingFolderFailsAndAFolderOrDeviceIsNoFile) {
  KoreanFolder folder;
  // Only failure is required here; the kind is left open.
  EXPECT_FALSE(files::ReplaceFile(folder.Utf8(u8"없는 폴더/UserInfo.dat"), "bytes").ok());
  fs::create_directory(folder.Path(u8"폴더"));
  EXPECT_EQ(files::ReplaceFile(folder.Utf8(u8"폴더"), "bytes").failure, Failure::notRegularFile);
  EXPECT_EQ(files::ReadRegularFile(folder.Utf8(u8"폴더")).outcome.failure, Failure::notRegularFile);
  // NUL names a device in whatever folder the program runs, so no file has to be made for it.
  EXPECT_EQ(files::ReadRegularFile("NUL").outcome.failure, Failure::notRegularFile);
}

TEST(FileReplaceWin32, LeftoverTemporariesAreRemoved) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"UserInfo.dat");
  ASSERT_TRUE(files::ReplaceFile(name, "records").ok());
  // Each unnamed stream closes at the end of its statement, so no open handle stands in the way of
  // the removal below.
  std::ofstream(folder.Path(u8".UserInfo.dat.tarvelin-save-Ab12Cd")) << "torn";
  std::ofstream(folder.Path(u8".UserInfo.dat.tarvelin-save-long1234")) << "kept";
  std::ofstream(folder.Path(u8".UserInfo.dat.backup")) << "the user's own";
  // Only the name with the six-character ending goes. The longer ending, the backup and
  // UserInfo.dat itself stay, which makes the 3 entries counted next.
  EXPECT_EQ(files::RemoveLeftoverTemporaries(name), 1);
  EXPECT_EQ(folder.Entries(), 3);
}

TEST(FileReplaceWin32, ASecondLockInAnotherThreadGivesUp) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"UserInfo.dat");
  files::FileLock first(name);
  ASSERT_TRUE(first.held()) << first.outcome().detail;
  Failure second = Failure::none;
  // The first lock is still held while the thread tries, and join makes sure its result is stored
  // before it is compared.
  std::thread([&] { second = files::FileLock(name, 100).outcome().failure; }).join();
  EXPECT_EQ(second, Failure::lockBusy);
}

}  // namespace
