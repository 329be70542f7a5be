// The modify and delete screen while another copy saves: a change to a record that the other copy
// changed or removed is refused with a box, and the file keeps the other copy's bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/paths/paths.h"
#include "specbook/spec_modify_delete_screen.h"
#include "stage/host_access.h"
#include "tests/platform/console/fake_presenter.h"
#include "tests/records/spec_scratch_folder.h"

namespace {

using spec_testing::Joined;
using spec_testing::NumberedLines;
using spec_testing::ReadBytes;
using spec_testing::ScratchFolder;
using spec_testing::WriteBytes;

std::vector<std::string> Lines(int count) { return NumberedLines(count); }

std::string WithToeic999(std::string line) { return line.replace(26, 3, "999"); }

// The modify and delete screen with another copy saving while the user types: the presenter
// changes the file when only `trigger` input records are left to hand out.
class OtherCopyPresenter : public testing_support::FakePresenter {
 public:
  size_t trigger = 0;
  std::function<void()> otherCopy;

  void WaitForInput(console::ConsoleHost& host) override {
    if (otherCopy && pending.size() == trigger) std::exchange(otherCopy, nullptr)();
    FakePresenter::WaitForInput(host);
  }
};

TEST(SpecSave, TheScreenRefusesAChangeToARecordTheOtherCopyChangedWithABox) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;         // before the other copy saves
    std::vector<std::string> afterTrigger;  // after it; then "3" leaves
    std::vector<std::string> meanwhile;
  };
  std::vector<std::string> changed = Lines(5), removed = Lines(5);
  changed[3] = WithToeic999(changed[3]);
  removed.erase(removed.begin() + 3);
  const Case cases[] = {
      {"modify record 2, changed meanwhile", {"1", "Y", "2"}, {"5", "123"}, changed},
      {"delete record 2, removed meanwhile", {"2", "Y"}, {"2"}, removed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    WriteBytes(paths::kRecordsFileName, Joined(Lines(5)));
    console::ConsoleHost host(90, 30);
    OtherCopyPresenter presenter;
    host.AttachPresenter(&presenter);
    InstallConsoleHost(&host);
    for (const std::string& line : c.typed) presenter.Type(line + "\n");
    const size_t typedFirst = presenter.pending.size();
    for (const std::string& line : c.afterTrigger) presenter.Type(line + "\n");
    presenter.Type("3\n");
    presenter.trigger = presenter.pending.size() - typedFirst;
    presenter.otherCopy = [&] { WriteBytes(paths::kRecordsFileName, Joined(c.meanwhile)); };

    testing::internal::CaptureStderr();
    SpecModifyDeleteScreen();
    const std::string errors = testing::internal::GetCapturedStderr();
    InstallConsoleHost(nullptr);
    EXPECT_EQ(presenter.otherCopy, nullptr) << "the other copy never saved";
    EXPECT_EQ(presenter.boxes,
              std::vector<std::string>{
                  "스펙 저장: 다른 창에서 이 스펙을 바꾸거나 지웠기 때문에 저장하지 않았습니다. "
                  "표를 다시 확인해 주세요."});
    EXPECT_NE(
        errors.find("tarvelin: UserInfo.dat: the record was changed or removed by another copy"),
        std::string::npos)
        << errors;
    EXPECT_EQ(ReadBytes(paths::kRecordsFileName), Joined(c.meanwhile));
  }
}

// Records past the 14th in a file made elsewhere: a change on the screen keeps them, and says so.
TEST(SpecSave, TheScreenKeepsRecordsPastTheFourteenthAndSaysSo) {
  ScratchFolder folder;
  WriteBytes(paths::kRecordsFileName, Joined(Lines(16)));
  console::ConsoleHost host(90, 30);
  testing_support::FakePresenter presenter;
  host.AttachPresenter(&presenter);
  InstallConsoleHost(&host);
  for (const char* line : {"2", "Y", "1", "3"}) presenter.Type(std::string(line) + "\n");
  testing::internal::CaptureStderr();
  SpecModifyDeleteScreen();
  const std::string errors = testing::internal::GetCapturedStderr();
  InstallConsoleHost(nullptr);
  std::vector<std::string> lines = Lines(16);
  lines.erase(lines.begin() + 13);  // record 1 as the screen numbers them: the 14th line
  EXPECT_EQ(ReadBytes(paths::kRecordsFileName), Joined(lines));
  EXPECT_EQ(
      errors,
      "tarvelin: UserInfo.dat holds 2 more records after the 14 that the screens show; kept as they were\n");
  EXPECT_TRUE(presenter.boxes.empty());
}

}  // namespace
