#pragma once
// Where Tarvelin finds its data files and keeps the user's records. The rules are the same on
// every platform (paths.cpp); only the places they name differ (paths_posix.cpp, paths_win32.cpp).
// Paths are UTF-8 strings; a folder given as "" is the working folder.
#include <optional>
#include <string>
#include <vector>

namespace paths {

// The files that ship with the program and that the screens open by bare name.
inline constexpr const char* kDataFileNames[] = {"BGM.mp3", "keymove.wav", "keydown.wav",
                                                 "menuinfo.dat"};
// The user's records.
inline constexpr const char* kRecordsFileName = "UserInfo.dat";
// The file that Windows' installer writes beside the executable it installs: the program's own
// folder then holds data files but never records (see InstalledCopy).
inline constexpr const char* kInstalledMarkerName = "installed.txt";

// ---- The places, per platform ----

// The data folder installed with the program, found from the executable's own place
// (../share/tarvelin beside bin/ on Linux; the executable's folder on Windows). It need not exist:
// a build tree has none. Empty when the executable's place cannot be told.
std::string InstalledDataFolder();
// Whether this copy was put in place by an installer that keeps records apart from the program:
// on Windows, the installer's marker beside Tarvelin.exe (the install folder also holds the data
// files, so the working-folder rule would keep records there when the program starts in it). A
// zip has no marker and keeps its records beside the exe. Never on other platforms, where an
// install's data folder is not a place a program starts in.
bool InstalledCopy();
// The folder of the message catalogs installed with the program, found the same way
// (../share/locale on Linux, holding ko/LC_MESSAGES/tarvelin.mo; locale beside the executable on
// Windows). A build tree has one at the same place. Empty when the executable's place cannot be
// told.
std::string InstalledLocaleFolder();
// The user's own folder for records: $XDG_DATA_HOME/tarvelin, by default
// ~/.local/share/tarvelin; %APPDATA%\Tarvelin on Windows. Empty when the system names no home.
std::string UserRecordsFolder();
// `path` as an absolute path, for messages ("" gives the working folder); `path` itself when the
// working folder cannot be told.
std::string AbsolutePath(const std::string& path);
// Whether something (a file, a link, even a dangling one) goes by this name.
bool Exists(const std::string& path);
// Makes the folder and any missing parents; false with the system's reason when it cannot.
bool MakeFolders(const std::string& folder, std::string* reason);
// Whether `c` separates the folders of a path: '/' everywhere, and '\\' on Windows only (on Linux
// it is a character of a name).
bool IsPathSeparator(char c);

// ---- The rules ----

// `name` inside `folder` ("" is the working folder: the bare name).
std::string JoinPath(const std::string& folder, const std::string& name);

// The folders searched for a data file, in order: the working folder (as ""), then the installed
// data folder.
std::vector<std::string> DataFolders();
// The data file `name` in the first of DataFolders() that holds it; nothing when none does.
std::optional<std::string> FindDataFile(const std::string& name);
// The path to open for data file `name`: where FindDataFile finds it, else the bare name, so that
// opening it fails as it would in the working folder.
std::string DataFilePath(const std::string& name);
// One line for standard error for every data file found nowhere, naming the folders searched.
std::vector<std::string> MissingDataFileMessages();

// How a run chooses its records folder.
struct RecordsChoice {
  std::string named;      // a folder the user named; used as it is when not empty
  bool headless = false;  // automation never touches the user's own records
};
// The named folder; else the working folder ("") for a headless run; else UserRecordsFolder() for
// an installed copy, however it was started; else the working folder when it already holds
// UserInfo.dat or any data file; else UserRecordsFolder() (the working folder when there is none).
std::string ChooseRecordsFolder(const RecordsChoice& choice);

// The records folder of this run; the working folder until SetRecordsFolder is called.
void SetRecordsFolder(const std::string& folder);
// UserInfo.dat in the records folder (the bare name in the working folder).
std::string RecordsFile();
// The records folder as an absolute path, for --help and messages.
std::string RecordsFolderForDisplay();
// Makes the records folder when it is missing: the user's own folder is made on the first save.
bool MakeRecordsFolder(std::string* reason);

}  // namespace paths
