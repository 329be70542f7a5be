// The data files beside the program are read as UserInfo.dat is: a pipe, a device or a file past
// its size limit never holds start-up or fills memory; each fails as a missing one does, the
// sounds with the sound library's box, menuinfo.dat with empty texts said on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

TEST(DataFileReading, PipesDevicesAndHugeFilesFailAsDesigned) {
  testing_support::HeadlessFolder folder;
  const fs::path& at = folder.path();
  for (const char* name : {"menuinfo.dat", "keymove.wav"}) {
    fs::remove(at / name);
    ASSERT_EQ(mkfifo((at / name).c_str(), 0666), 0);
  }
  fs::remove(at / "BGM.mp3");
  fs::create_symlink("/dev/zero", at / "BGM.mp3");
  // A sparse file far past any sound's size: its length alone refuses it.
  fs::resize_file(at / "keydown.wav", std::uintmax_t{1} << 30);

  // A regression would wait on a pipe for ever or read /dev/zero until memory ran out.
  const auto result = folder.RunWatched("move 10 5\nsnap menu\n", 60);
  EXPECT_EQ(result.status, 0) << result.errors;
  int soundBoxes = 0;
  for (const std::string& line : result.lines) {
    soundBoxes += line == "box Test: FMOD error! (8) The sound file exists but could not be read.";
  }
  EXPECT_EQ(soundBoxes, 3) << result.transcript;
  EXPECT_NE(result.errors.find("tarvelin: the menu shows no help texts: "), std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("menuinfo.dat: not a regular file"), std::string::npos);
  EXPECT_NE(result.errors.find("keydown.wav: larger than the 32 MiB such a file can be"),
            std::string::npos)
      << result.errors;
  // The help texts are empty: the hover leaves the menu's hint where it was.
  bool hint = false;
  for (const std::string& row : result.SnapRows("menu"))
    hint = hint || row.find("각 버튼 위에 마우스를 올려 보세요") != std::string::npos;
  EXPECT_TRUE(hint);
}

}  // namespace
