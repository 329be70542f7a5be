#pragma once
// Runs the real program headless from a scratch folder and reads what it left behind.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/bitmap.h"
#include "tests/support/png_picture.h"
#include "tests/support/scratch_folder.h"

namespace testing_support {

struct HeadlessResult {
  int status = -1;                 // the program's exit status
  std::string transcript;          // standard output
  std::string errors;              // standard error
  std::vector<std::string> lines;  // transcript split into lines
  std::filesystem::path folder;

  // NAME.txt of a snap, row by row (UTF-8, trailing blanks removed).
  std::vector<std::string> SnapRows(const std::string& name) const;
  console::Bitmap SnapPng(const std::string& name) const;
  // How many transcript lines equal `line`.
  int Count(const std::string& line) const;
  // How many transcript lines equal `line` between the snaps `fromSnap` and `toSnap`; -1 (and a
  // test failure) when the transcript lacks either snap.
  int CountBetweenSnaps(const std::string& line, const std::string& fromSnap,
                        const std::string& toSnap) const;
};

// A scratch folder holding the shipped data files (sounds, menuinfo.dat); removed at the end.
class HeadlessFolder {
 public:
  HeadlessFolder();

  const std::filesystem::path& path() const { return folder_.path(); }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name) const;

  // Writes `script` and runs `tarvelin --headless` on it in this folder, with further options.
  HeadlessResult Run(const std::string& script, const std::string& options = "") const;
  // The same, killed after `seconds` (status 137) when it has not ended by then: for cases that
  // would otherwise hang the suite if they regressed.
  HeadlessResult RunWatched(const std::string& script, int seconds, bool asNobody = false) const;
  // The same as the unprivileged user nobody, for permission tests run as root; the folder's own
  // mode is left to the test.
  HeadlessResult RunAsNobody(const std::string& script) const;

 private:
  HeadlessResult RunWith(const std::string& launcher, const std::string& script,
                         const std::string& options) const;

  ScratchFolder folder_;
};

// The script lines that take the program past start-up and the splash to the main menu's first
// wait: nothing, since the splash reads no input; kept as a name for readability.
inline constexpr const char* kAtMenu = "";

}  // namespace testing_support
