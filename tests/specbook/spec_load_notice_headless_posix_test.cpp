// A UserInfo.dat that exists but cannot be read is told, once per visit of a screen, in a box
// and on standard error; the table shows no records and the file stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "records/spec_file_format.h"
#include "tests/records/spec_scratch_folder.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessFolder;

const std::string kBoxStart = "box 스펙 읽기: UserInfo.dat을 읽지 못해서 표가 비어 보입니다. ";

std::string Path(const HeadlessFolder& folder, const std::string& name) {
  return (folder.path() / name).string();
}

struct Case {
  const char* name;
  std::function<void(const HeadlessFolder&)> make;
  std::string reason;  // the box's reason; empty: no box at all
  bool needsOrdinaryUser = false;
};

TEST(SpecLoadNotice, AnUnreadableFileIsToldOncePerVisitOfEachScreen) {
  const Case cases[] = {
      {"a folder", [](auto& f) { fs::create_directory(Path(f, "UserInfo.dat")); },
       "UserInfo.dat이 일반 파일이 아닙니다."},
      {"a pipe", [](auto& f) { mkfifo(Path(f, "UserInfo.dat").c_str(), 0666); },
       "UserInfo.dat이 일반 파일이 아닙니다."},
      {"a link loop",
       [](auto& f) {
         fs::create_symlink("loop", Path(f, "UserInfo.dat"));
         fs::create_symlink("UserInfo.dat", Path(f, "loop"));
       },
       "UserInfo.dat의 링크가 끝없이 이어집니다."},
      {"past the size limit",
       [](auto& f) {
         f.WriteFile("UserInfo.dat", spec_testing::Joined(spec_testing::NumberedLines(1)) +
                                         std::string(kMaxSpecFileBytes, ' '));
       },
       "UserInfo.dat이 1 MiB보다 커서 읽지 않았습니다."},
      {"no read permission",
       [](auto& f) {
         f.WriteFile("UserInfo.dat", spec_testing::Joined(spec_testing::NumberedLines(3)));
         fs::permissions(Path(f, "UserInfo.dat"), fs::perms(0200));
       },
       "UserInfo.dat 파일이나 폴더를 읽을 권한이 없습니다.", true},
      {"missing", [](auto&) {}, ""},
  };
  // Two visits of the input screen with a second pass in the first, one of the modify and delete
  // screen, one of the comparison screen.
  const std::string script =
      "click 10 5\nline 9\nline 2\nclick 10 5\nline 2\nclick 10 14\nline 3\nclick 78 14\nline 4\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessFolder folder;
    // Root reads any file: the permission case runs as the unprivileged user there.
    const bool asNobody = c.needsOrdinaryUser && geteuid() == 0;
    if (asNobody) fs::permissions(folder.path(), fs::perms(0777));
    c.make(folder);
    if (asNobody) {
      ASSERT_EQ(chown(Path(folder, "UserInfo.dat").c_str(), 65534, 65534), 0);
    }
    const auto result = folder.RunWatched(script, 60, asNobody);
    EXPECT_EQ(result.status, 0) << result.errors;
    int boxes = 0;
    for (const std::string& line : result.lines) boxes += line.starts_with("box ");
    if (c.reason.empty()) {
      EXPECT_EQ(boxes, 0) << result.transcript;
      EXPECT_EQ(result.errors.find("cannot read the records"), std::string::npos);
      continue;
    }
    EXPECT_EQ(result.Count(kBoxStart + c.reason), 4) << result.transcript;
    EXPECT_EQ(boxes, 4) << result.transcript;
    EXPECT_NE(result.errors.find("tarvelin: cannot read the records, the table shows none: "),
              std::string::npos)
        << result.errors;
  }
}

}  // namespace
