// The Windows file replace and folders: UTF-8 names (Korean ones too) through wide Win32 calls.
#include <windows.h>
#undef ReplaceFile

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "specbook/file_replace.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder, with a Korean name; removed at the end.
class KoreanFolder {
 public:
  KoreanFolder() {
    path_ = fs::temp_directory_path() / fs::path(u8"타벨린 기록");
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~KoreanFolder() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(path_, ignored)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(path_, ignored);
  }
  // A file inside it, as the UTF-8 name the program passes around.
  std::string Utf8(const char8_t* name) const {
    const std::u8string text = (path_ / fs::path(name)).u8string();
    return std::string(text.begin(), text.end());
  }
  fs::path Path(const char8_t* name) const { return path_ / fs::path(name); }
  int Entries() const { return static_cast<int>(std::distance(fs::directory_iterator(path_), {})); }

 private:
  fs::path path_;
};

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(FileReplaceWin32, MakesReplacesAndReadsUnderAKoreanName) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"UserInfo.dat");
  EXPECT_EQ(ReadFileBytes(name.c_str()), std::string());  // missing: no records, not a failure

  ASSERT_TRUE(ReplaceFile(name.c_str(), "first\r\nrecord"));
  EXPECT_EQ(Bytes(folder.Path(u8"UserInfo.dat")), "first\r\nrecord");
  ASSERT_TRUE(ReplaceFile(name.c_str(), std::string("\xB3\xB2\xC0\xDA\0end", 8)));
  EXPECT_EQ(ReadFileBytes(name.c_str()), std::string("\xB3\xB2\xC0\xDA\0end", 8));
  EXPECT_EQ(folder.Entries(), 1) << "a temporary file was left behind";
}

TEST(FileReplaceWin32, AReadOnlyFileIsLeftWholeAndNothingIsLeftBehind) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"기록.dat");
  ASSERT_TRUE(ReplaceFile(name.c_str(), "old bytes"));
  ASSERT_TRUE(SetFileAttributesW(folder.Path(u8"기록.dat").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(ReplaceFile(name.c_str(), "new bytes"));
  EXPECT_EQ(Bytes(folder.Path(u8"기록.dat")), "old bytes");
  EXPECT_EQ(folder.Entries(), 1);
}

TEST(FileReplaceWin32, AMissingFolderFailsAndAFolderIsNoFile) {
  KoreanFolder folder;
  EXPECT_FALSE(ReplaceFile(folder.Utf8(u8"없는 폴더/UserInfo.dat").c_str(), "bytes"));
  fs::create_directory(folder.Path(u8"폴더"));
  EXPECT_FALSE(ReplaceFile(folder.Utf8(u8"폴더").c_str(), "bytes"));
  EXPECT_EQ(ReadFileBytes(folder.Utf8(u8"폴더").c_str()), std::nullopt);
}

}  // namespace
