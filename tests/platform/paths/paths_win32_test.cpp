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

// Path::u8string gives UTF-8 whatever the system's code page, and C++20 gives it as char8_t, so
// the bytes are copied into the plain string type that the paths functions return.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// With a null module handle Windows names the running program, here the test itself, so the
// expected data folder is the one holding the test executable.
TEST(PathsWin32, DataBesideTheExecutableRecordsUnderAppData) {
  wchar_t module[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
  EXPECT_EQ(paths::InstalledDataFolder(), Utf8(fs::path(module).parent_path()));

  const fs::path appData = fs::temp_directory_path() / fs::path(u8"사용자 자료");
  // Set through the wide call, so that the Korean name does not pass through the code page.
  ASSERT_EQ(_wputenv_s(L"APPDATA", appData.c_str()), 0);
  // These are compared as text, not as paths: the folder keeps its own separators and only the
  // last one is a forward slash.
  EXPECT_EQ(paths::UserRecordsFolder(), Utf8(appData) + "/Tarvelin");
  // An empty value removes the variable from the environment, so the next check covers a user with
  // no APPDATA at all.
  ASSERT_EQ(_wputenv_s(L"APPDATA", L""), 0);
  EXPECT_EQ(paths::UserRecordsFolder(), "");
}

// An installed copy keeps its records in the user's folder even when it starts in a folder that
// holds data files (its own install folder, as the installer's finish page starts it); without the
// installer's marker (a zip) the working folder with data files keeps them.
TEST(PathsWin32, AnInstalledCopyKeepsRecordsUnderAppDataWhereverItStarts) {
  // The marker lies beside the test executable, a place that outlives the test, so it has to be
  // gone again at the end.
  const fs::path marker = fs::path(paths::InstalledDataFolder()) / paths::kInstalledMarkerName;
  const fs::path appData = fs::temp_directory_path() / fs::path(u8"설치 자료");
  const fs::path working = fs::temp_directory_path() / fs::path(u8"설치 폴더");
  fs::create_directories(working);
  { std::ofstream(working / "menuinfo.dat") << "help"; }
  { std::ofstream(working / "UserInfo.dat") << ""; }
  const fs::path before = fs::current_path();
  fs::current_path(working);
  ASSERT_EQ(_wputenv_s(L"APPDATA", appData.c_str()), 0);

  EXPECT_FALSE(paths::InstalledCopy());
  EXPECT_EQ(paths::ChooseRecordsFolder({}), "") << "a zip keeps its records beside it";
  { std::ofstream(marker) << "installed"; }
  // The same process was told false a moment ago, so the answer has to follow the marker file and
  // cannot be remembered from the first call.
  EXPECT_TRUE(paths::InstalledCopy());
  EXPECT_EQ(paths::ChooseRecordsFolder({}), Utf8(appData) + "/Tarvelin");
  // A folder given outright wins over both the marker and APPDATA.
  EXPECT_EQ(paths::ChooseRecordsFolder({"D:/mine", false}), "D:/mine");
  EXPECT_EQ(paths::ChooseRecordsFolder({"", true}), "") << "automation stays in its folder";
  ASSERT_EQ(_wputenv_s(L"APPDATA", L""), 0);
  EXPECT_EQ(paths::ChooseRecordsFolder({}), "") << "no user folder: the working folder";

  fs::remove(marker);
  // The working folder is put back before the removal because Windows does not delete a folder
  // that is a process's current one.
  fs::current_path(before);
  fs::remove_all(working);
}

TEST(PathsWin32, FoldersWithKoreanNamesAreMadeAndFound) {
  const fs::path base = fs::temp_directory_path() / fs::path(u8"타벨린 경로");
  // Leftovers of an earlier run would let MakeFolders succeed without making anything.
  fs::remove_all(base);
  const std::string nested = Utf8(base / fs::path(u8"기록") / "Tarvelin");
  std::string reason;
  ASSERT_TRUE(paths::MakeFolders(nested, &reason)) << reason;
  // Looked up through the wide path, so a folder made under a wrongly decoded name would not be
  // found.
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
  EXPECT_EQ(fs::path(paths::AbsolutePath("")), working);
  EXPECT_EQ(fs::path(paths::AbsolutePath("a\\b")), working / "a" / "b");
  EXPECT_EQ(paths::AbsolutePath("C:\\x\\y"), "C:\\x\\y");
}

// JoinPath adds a forward slash only when the folder ends in neither kind, and leaves a backslash
// as it is.
TEST(PathsWin32, EitherSlashEndsAFolder) {
  EXPECT_EQ(paths::JoinPath("a\\", "UserInfo.dat"), "a\\UserInfo.dat");
  EXPECT_EQ(paths::JoinPath("a/", "UserInfo.dat"), "a/UserInfo.dat");
  EXPECT_EQ(paths::JoinPath("a", "UserInfo.dat"), "a/UserInfo.dat");
}

}  // namespace
