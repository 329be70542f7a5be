// The Windows places of the data and records folders.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths/paths.h"

namespace {

namespace fs = std::filesystem;

// u8string holds char8_t, so the bytes are copied unchanged into a std::string. path::string()
// would convert to the narrow encoding of the system, which may lack Hangul.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

TEST(PathsWin32, DataBesideTheExecutableRecordsUnderAppData) {
  wchar_t module[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
  EXPECT_EQ(paths::InstalledDataFolder(), Utf8(fs::path(module).parent_path()));

  const fs::path appData = fs::temp_directory_path() / fs::path(u8"사용자 자료");
  ASSERT_EQ(_wputenv_s(L"APPDATA", appData.c_str()), 0);
  EXPECT_EQ(paths::UserRecordsFolder(), Utf8(appData) + "/Tarvelin");
  // On Windows, setting a variable to an empty value removes it, so this is the case without
  // APPDATA: the result is empty, not a path starting at "/Tarvelin".
  ASSERT_EQ(_wputenv_s(L"APPDATA", L""), 0);
  EXPECT_EQ(paths::UserRecordsFolder(), "");
}

TEST(PathsWin32, FoldersWithKoreanNamesAreMadeAndFound) {
  const fs::path base = fs::temp_directory_path() / fs::path(u8"타벨린 경로");
  // The folder name is fixed, so remains of an interrupted run must go first.
  fs::remove_all(base);
  const std::string nested = Utf8(base / fs::path(u8"기록") / "Tarvelin");
  std::string reason;
  ASSERT_TRUE(paths::MakeFolders(nested, &reason)) << reason;
  EXPECT_TRUE(fs::is_directory(base / fs::path(u8"기록") / "Tarvelin"));
  EXPECT_TRUE(paths::Exists(nested));
  EXPECT_TRUE(paths::MakeFolders(nested, &reason)) << "a folder that is there already is fine";
  EXPECT_FALSE(paths::Exists(nested + "/UserInfo.dat"));

  // A file where a folder should be: refused with the system's reason.
  { std::ofstream(base / "file") << "x"; }
  EXPECT_FALSE(paths::MakeFolders(Utf8(base / "file" / "below"), &reason));
  EXPECT_NE(reason.find("file"), std::string::npos) << reason;
  fs::remove_all(base);
}

TEST(PathsWin32, AbsolutePathsFromTheWorkingFolder) {
  const fs::path working = fs::current_path();
  // Comparing as fs::path ignores which slash separates the parts. The last check compares
  // strings: an absolute path comes back unchanged.
  EXPECT_EQ(fs::path(paths::AbsolutePath("")), working);
  EXPECT_EQ(fs::path(paths::AbsolutePath("a\\b")), working / "a" / "b");
  EXPECT_EQ(paths::AbsolutePath("C:\\x\\y"), "C:\\x\\y");
}

TEST(PathsWin32, EitherSlashEndsAFolder) {
  // A slash of either kind is kept as it stands; only a missing one is added, as a forward slash.
  EXPECT_EQ(paths::JoinPath("a\\", "UserInfo.dat"), "a\\UserInfo.dat");
  EXPECT_EQ(paths::JoinPath("a/", "UserInfo.dat"), "a/UserInfo.dat");
  EXPECT_EQ(paths::JoinPath("a", "UserInfo.dat"), "a/UserInfo.dat");
}

}  // namespace
