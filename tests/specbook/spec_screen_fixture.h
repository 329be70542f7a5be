#pragma once
// Runs the spec screens in this process on a console host fed with typed lines, in a scratch
// folder that holds UserInfo.dat.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"
#include "platform/headless/snapshot.h"
#include "platform/paths/paths.h"
#include "records/spec_table_file.h"
#include "stage/host_access.h"
#include "tests/platform/console/fake_presenter.h"
#include "tests/records/spec_scratch_folder.h"

namespace spec_testing {

class SpecScreenTest : public testing::Test {
 protected:
  SpecScreenTest() {
    host_.AttachPresenter(&presenter_);
    InstallConsoleHost(&host_);
  }
  ~SpecScreenTest() override { InstallConsoleHost(nullptr); }

  // Each line is typed and ended with Enter.
  void Type(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) presenter_.Type(line + "\n");
  }

  // Key presses typed but never read: the screen returned before it took them.
  int UnreadKeys() const {
    int keys = 0;
    for (const console::InputRecord& record : presenter_.pending) keys += record.keyDown;
    return keys;
  }

  // The console's row y as UTF-8, trailing blanks removed.
  std::string Row(int y) const {
    std::istringstream rows(headless::SnapshotText(host_));
    std::string row;
    for (int i = 0; i <= y; ++i) std::getline(rows, row);
    return row;
  }
  // Table line n (1 to 14) stands on row 8 + n.
  std::string TableLine(int n) const { return Row(8 + n); }

  void WriteFile(const std::string& bytes) const { WriteBytes(paths::kRecordsFileName, bytes); }
  std::string File() const { return ReadBytes(paths::kRecordsFileName); }
  // Every write replaces the file by a new one: the same inode means the file was not touched.
  static ino_t FileInode() {
    struct stat st {};
    return stat(paths::kRecordsFileName, &st) == 0 ? st.st_ino : 0;
  }

  ScratchFolder folder_;
  console::ConsoleHost host_{90, 30};
  testing_support::FakePresenter presenter_;
};

}  // namespace spec_testing
