// The Windows file layer: UTF-8 names (Korean ones too) through wide Win32 calls, one lock for
// every spelling of a folder, and a rewrite in place that a full disk cannot cut short.
#include <windows.h>
#undef ReplaceFile

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/file_lock.h"
#include "platform/files/file_read.h"
#include "platform/files/file_replace.h"
#include "platform/files/file_support_win32.h"
#include "platform/win32/wide_text.h"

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
  const fs::path& Folder() const { return path_; }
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

using files::Failure;

TEST(FileReplaceWin32, MakesReplacesAndReadsUnderAKoreanName) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"UserInfo.dat");
  files::FileBytes read = files::ReadRegularFile(name, 1 << 20);
  EXPECT_TRUE(read.outcome.ok());  // missing: no records, not a failure
  EXPECT_FALSE(read.exists);

  ASSERT_TRUE(files::ReplaceFile(name, "first\r\nrecord").ok());
  EXPECT_EQ(Bytes(folder.Path(u8"UserInfo.dat")), "first\r\nrecord");
  ASSERT_TRUE(files::ReplaceFile(name, std::string("\xB3\xB2\xC0\xDA\0end", 8)).ok());
  read = files::ReadRegularFile(name, 1 << 20);
  EXPECT_TRUE(read.exists);
  EXPECT_EQ(read.bytes, std::string("\xB3\xB2\xC0\xDA\0end", 8));
  EXPECT_EQ(folder.Entries(), 1) << "a temporary file was left behind";
}

TEST(FileReplaceWin32, AReadOnlyFileIsLeftWholeAndNothingIsLeftBehind) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"기록.dat");
  ASSERT_TRUE(files::ReplaceFile(name, "old bytes").ok());
  ASSERT_TRUE(SetFileAttributesW(folder.Path(u8"기록.dat").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(files::ReplaceFile(name, "new bytes").failure, Failure::noPermission);
  EXPECT_EQ(Bytes(folder.Path(u8"기록.dat")), "old bytes");
  EXPECT_EQ(folder.Entries(), 1);
}

TEST(FileReplaceWin32, AMissingFolderFailsAndAFolderOrDeviceIsNoFile) {
  KoreanFolder folder;
  EXPECT_FALSE(files::ReplaceFile(folder.Utf8(u8"없는 폴더/UserInfo.dat"), "bytes").ok());
  fs::create_directory(folder.Path(u8"폴더"));
  EXPECT_EQ(files::ReplaceFile(folder.Utf8(u8"폴더"), "bytes").failure, Failure::notRegularFile);
  EXPECT_EQ(files::ReadRegularFile(folder.Utf8(u8"폴더"), 1 << 20).outcome.failure,
            Failure::notRegularFile);
  EXPECT_EQ(files::ReadRegularFile("NUL", 1 << 20).outcome.failure, Failure::notRegularFile);
}

TEST(FileReplaceWin32, LeftoverTemporariesAreRemoved) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"UserInfo.dat");
  ASSERT_TRUE(files::ReplaceFile(name, "records").ok());
  std::ofstream(folder.Path(u8".UserInfo.dat.tarvelin-save-Ab12Cd")) << "torn";
  std::ofstream(folder.Path(u8".UserInfo.dat.tarvelin-save-long1234")) << "kept";
  std::ofstream(folder.Path(u8".UserInfo.dat.backup")) << "the user's own";
  EXPECT_EQ(files::RemoveLeftoverTemporaries(name), 1);
  EXPECT_EQ(folder.Entries(), 3);
}

std::string Utf8(const std::wstring& wide) {
  const std::u8string text = fs::path(wide).u8string();
  return std::string(text.begin(), text.end());
}

// Other spellings of `folder`: its short 8.3 name, in upper case, and the folder through another
// drive: a subst drive where Windows makes one, else (under Wine, whose subst drives open nothing)
// drive Z:, which shows the whole Unix file system.
std::vector<std::wstring> OtherSpellings(const fs::path& folder) {
  std::vector<std::wstring> spellings;
  wchar_t text[MAX_PATH * 2];
  const DWORD length = GetShortPathNameW(folder.c_str(), text, MAX_PATH * 2);
  if (length > 0 && length < MAX_PATH * 2 && folder.native() != text) spellings.emplace_back(text);
  std::wstring upper = folder.native();
  for (wchar_t& c : upper) c = std::towupper(c);
  spellings.push_back(upper);
  const DWORD drives = GetLogicalDrives();
  for (wchar_t letter = L'T'; letter <= L'Y'; ++letter) {
    if (drives & (1u << (letter - L'A'))) continue;
    const std::wstring drive{letter, L':'};
    if (!DefineDosDeviceW(0, drive.c_str(), folder.c_str())) break;
    if (GetFileAttributesW((drive + L"\\").c_str()) != INVALID_FILE_ATTRIBUTES) {
      spellings.push_back(drive + L"\\");
    } else {
      DefineDosDeviceW(DDD_REMOVE_DEFINITION, drive.c_str(), nullptr);
    }
    break;
  }
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (char* name = unixName ? unixName(folder.c_str()) : nullptr) {
    std::wstring z = L"Z:" + ::win32::Wide(name);
    HeapFree(GetProcessHeap(), 0, name);
    std::replace(z.begin(), z.end(), L'/', L'\\');
    spellings.push_back(z);
  }
  return spellings;
}

// The lock of a file in another copy (a thread here; a mutex or a handle is the process's).
Failure LockElsewhere(const std::string& name) {
  Failure failure = Failure::other;
  std::thread([&] { failure = files::FileLock(name, 100).outcome().failure; }).join();
  return failure;
}

TEST(FileReplaceWin32, TheLockHoldsForEverySpellingOfTheFolder) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"UserInfo.dat");
  const std::vector<std::wstring> spellings = OtherSpellings(folder.Folder());
  ASSERT_GE(spellings.size(), 2u);  // at least the case and another drive or a short name
  {
    files::FileLock first(name);
    ASSERT_TRUE(first.held()) << first.outcome().detail;
    EXPECT_EQ(LockElsewhere(name), Failure::lockBusy);
    for (const std::wstring& spelling : spellings) {
      const std::string other =
          Utf8(spelling + (spelling.back() == L'\\' ? L"" : L"\\") + L"UserInfo.dat");
      EXPECT_EQ(LockElsewhere(other), Failure::lockBusy) << other;
    }
    // Another folder has a lock of its own.
    fs::create_directory(folder.Path(u8"다른 폴더"));
    EXPECT_EQ(LockElsewhere(folder.Utf8(u8"다른 폴더/UserInfo.dat")), Failure::none);
  }
  for (const std::wstring& spelling : spellings) {
    if (spelling.size() == 3 && spelling[1] == L':')
      DefineDosDeviceW(DDD_REMOVE_DEFINITION, spelling.substr(0, 2).c_str(), nullptr);
  }
  EXPECT_EQ(LockElsewhere(name), Failure::none) << "released with its holder";
  EXPECT_EQ(folder.Entries(), 1) << "the lock leaves nothing behind";
}

// Another program that reads the file and keeps it open, sharing it for reading and writing but
// not for a rename over it: the file is then rewritten where it stands.
class OpenElsewhere {
 public:
  explicit OpenElsewhere(const fs::path& path)
      : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr)) {}
  ~OpenElsewhere() { CloseHandle(handle_); }
  bool open() const { return handle_ != INVALID_HANDLE_VALUE; }
  // The file's index on its volume: the same file, not a new one under its name.
  uint64_t Index() const {
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(handle_, &info);
    return (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  }

 private:
  HANDLE handle_;
};

uint64_t IndexOf(const fs::path& path) {
  HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  return (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

TEST(FileReplaceWin32, AFileHeldOpenElsewhereIsRewrittenInPlace) {
  for (const std::string& bytes : {std::string("new records, longer than the old ones"),
                                   std::string("short"), std::string()}) {
    KoreanFolder folder;
    const std::string name = folder.Utf8(u8"UserInfo.dat");
    ASSERT_TRUE(files::ReplaceFile(name, "old records\r\nstay whole").ok());
    OpenElsewhere other(folder.Path(u8"UserInfo.dat"));
    ASSERT_TRUE(other.open());
    const files::Outcome replaced = files::ReplaceFile(name, bytes);
    EXPECT_TRUE(replaced.ok()) << replaced.detail;
    EXPECT_EQ(Bytes(folder.Path(u8"UserInfo.dat")), bytes);
    EXPECT_EQ(IndexOf(folder.Path(u8"UserInfo.dat")), other.Index());
    EXPECT_EQ(folder.Entries(), 1) << "a temporary file was left behind";
  }
}

// The rename of a save refused for a moment is tried again with growing pauses, within a budget;
// a refusal that is no passing state (a missing folder) is not.
TEST(FileReplaceWin32, AMomentaryRefusalIsTriedAgainWithinABudget) {
  struct Case {
    DWORD error;
    int refusals;  // failed attempts before one succeeds
    bool renamed;
    int attempts;
    DWORD paused;  // milliseconds, in all
  };
  for (const Case& c :
       {Case{ERROR_SHARING_VIOLATION, 3, true, 4, 5 + 10 + 20},
        Case{ERROR_ACCESS_DENIED, 1, true, 2, 5}, Case{ERROR_LOCK_VIOLATION, 1000, false, 15, 1000},
        Case{ERROR_PATH_NOT_FOUND, 1000, false, 1, 0}}) {
    int attempts = 0;
    DWORD paused = 0;
    const bool renamed = files::win32::RetryWhileMomentarilyRefused(
        [&] {
          if (attempts++ >= c.refusals) return true;
          SetLastError(c.error);
          return false;
        },
        [&](DWORD ms) { paused += ms; }, 1000);
    const DWORD reason = GetLastError();
    EXPECT_EQ(renamed, c.renamed) << c.error;
    EXPECT_EQ(attempts, c.attempts) << c.error;
    EXPECT_EQ(paused, c.paused) << c.error;
    if (!renamed) {
      EXPECT_EQ(reason, c.error) << "the last reason is told";
    }
  }
}

// A virus scanner reads the old file as the save begins, sharing it for reading alone, and lets
// go once the save's new file is there: the save waits for it instead of failing.
TEST(FileReplaceWin32, ASaveWaitsForAScannerThatHoldsTheFileForAMoment) {
  KoreanFolder folder;
  const std::string name = folder.Utf8(u8"UserInfo.dat");
  ASSERT_TRUE(files::ReplaceFile(name, "old").ok());
  HANDLE scanner = CreateFileW(folder.Path(u8"UserInfo.dat").c_str(), GENERIC_READ, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(scanner, INVALID_HANDLE_VALUE);
  std::thread release([&] {
    // Polled slowly, so that the save has met the held file before it is let go.
    const std::wstring pattern = (folder.Folder() / L".UserInfo.dat.tarvelin-save-*").wstring();
    for (;;) {
      WIN32_FIND_DATAW entry;
      HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
      if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        break;
      }
      Sleep(20);
    }
    Sleep(20);
    CloseHandle(scanner);
  });
  const files::Outcome saved = files::ReplaceFile(name, "new records");
  release.join();
  EXPECT_TRUE(saved.ok()) << saved.detail;
  EXPECT_EQ(Bytes(folder.Path(u8"UserInfo.dat")), "new records");
  EXPECT_EQ(folder.Entries(), 1) << "a temporary file was left behind";
}

// A full disk, as a file-size limit that tools/windows/test_wine.sh sets for the tests and names
// in TARVELIN_TEST_FILE_LIMIT: whether the file is replaced by a new one or rewritten in place,
// a save too large for the room left fails and leaves the old file whole.
TEST(FileReplaceWin32, ASaveTooLargeForTheDiskLeavesTheOldFileWhole) {
  const char* limit = std::getenv("TARVELIN_TEST_FILE_LIMIT");
  if (!limit || !*limit)
    GTEST_SKIP() << "no file-size limit set (tools/windows/test_wine.sh sets one)";
  const std::string tooLarge(std::strtoull(limit, nullptr, 10) + 1, 'x');
  const std::string old = "old records\r\nstay whole";
  for (const bool heldOpen : {false, true}) {
    KoreanFolder folder;
    const std::string name = folder.Utf8(u8"UserInfo.dat");
    ASSERT_TRUE(files::ReplaceFile(name, old).ok());
    std::optional<OpenElsewhere> other;
    if (heldOpen) other.emplace(folder.Path(u8"UserInfo.dat"));
    EXPECT_FALSE(files::ReplaceFile(name, tooLarge).ok())
        << (heldOpen ? "in place" : "by a new file");
    other.reset();
    EXPECT_EQ(Bytes(folder.Path(u8"UserInfo.dat")), old)
        << (heldOpen ? "in place" : "by a new file");
    EXPECT_EQ(folder.Entries(), 1) << "a temporary file was left behind";
  }
}

}  // namespace
