/*
 * Applies the search order for data files and the choice of the records folder on top of the
 * platform's own functions. Finding a file and reporting a missing one both walk DataFolders, so
 * the message names the folders that were searched, in order. `recordsFolder` is shared state:
 * SetRecordsFolder stores it and the functions after it read it, so it must be set before they are
 * used. ChooseRecordsFolder only returns its choice and does not store it.
 */
#include "platform/paths/paths.h"

#include "platform/messages/messages.h"

namespace paths {

namespace {

std::string recordsFolder;  // "" is the working folder

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // A folder such as "/" gets no second separator: "/" and "a" give "/a".
  if (IsPathSeparator(folder.back())) return folder + name;
  return folder + "/" + name;
}

std::vector<std::string> DataFolders() {
  std::vector<std::string> folders{""};
  if (std::string installed = InstalledDataFolder(); !installed.empty())
    folders.push_back(installed);
  return folders;
}

std::optional<std::string> FindDataFile(const std::string& name) {
  for (const std::string& folder : DataFolders()) {
    std::string path = JoinPath(folder, name);
    if (Exists(path)) return path;
  }
  return std::nullopt;
}

std::string DataFilePath(const std::string& name) { return FindDataFile(name).value_or(name); }

std::vector<std::string> MissingDataFileMessages() {
  std::vector<std::string> messages;
  for (const char* name : kDataFileNames) {
    if (FindDataFile(name)) continue;
    std::string searched;
    for (const std::string& folder : DataFolders()) {
      searched += searched.empty() ? "" : ", ";
      searched += AbsolutePath(folder);
    }
    messages.push_back(messages::Fill(_("{file} not found (searched {folders})"),
                                      {{"file", name}, {"folders", searched}}));
  }
  return messages;
}

std::string ChooseRecordsFolder(const RecordsChoice& choice) {
  if (!choice.named.empty()) return choice.named;
  if (choice.headless) return "";
  // An installed copy with no user folder falls through to the checks below, and the last return
  // then gives "", the working folder.
  if (std::string user = UserRecordsFolder(); !user.empty() && InstalledCopy()) return user;
  if (Exists(kRecordsFileName)) return "";
  for (const char* name : kDataFileNames) {
    if (Exists(name)) return "";
  }
  return UserRecordsFolder();
}

void SetRecordsFolder(const std::string& folder) { recordsFolder = folder; }

std::string RecordsFile() { return JoinPath(recordsFolder, kRecordsFileName); }

std::string RecordsFolderForDisplay() { return AbsolutePath(recordsFolder); }

bool MakeRecordsFolder(std::string* reason) {
  if (recordsFolder.empty() || Exists(recordsFolder)) return true;
  return MakeFolders(recordsFolder, reason);
}

}  // namespace paths
