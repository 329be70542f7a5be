// The program without its SDL module: the window cannot be had and says why (on a desktop; without
// one it says that); headless or in the terminal it runs on without sound and says so, once, on
// standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/support/headless_run.h"

namespace {

using testing_support::HeadlessFolder;

// Runs `commandLine` in `folder`, which holds the data files and a copy of the program (./tarvelin)
// with no module where the copy looks for it; its exit status.
int RunCopyWithoutModule(const HeadlessFolder& folder, const std::string& commandLine) {
  std::filesystem::copy_file(TARVELIN_EXE, folder.path() / "tarvelin");
  const std::string command = "cd '" + folder.path().string() + "' && " + commandLine +
                              " > transcript.txt 2> errors.txt < /dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WithoutTheSdlModule, TheWindowIsRefusedWithTheReason) {
  HeadlessFolder folder;
  EXPECT_EQ(RunCopyWithoutModule(folder, "DISPLAY=:99 ./tarvelin --window"), 2);
  const std::string errors = folder.ReadFile("errors.txt");
  EXPECT_TRUE(errors.starts_with("tarvelin: no window can be shown: ")) << errors;
  EXPECT_NE(errors.find("tarvelin-sdl.so"), std::string::npos) << errors;
}

TEST(WithoutTheSdlModule, TheProgramRunsSilentlyAndSaysWhyOnce) {
  HeadlessFolder folder;
  folder.WriteFile("script.txt", "snap menu\n");
  EXPECT_EQ(RunCopyWithoutModule(folder, "./tarvelin --headless script.txt"), 0);
  const std::string errors = folder.ReadFile("errors.txt");
  EXPECT_TRUE(errors.starts_with("tarvelin: no sound: ")) << errors;
  EXPECT_NE(errors.find("tarvelin-sdl.so"), std::string::npos) << errors;
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
  const std::string transcript = folder.ReadFile("transcript.txt");
  EXPECT_EQ(transcript.find("box "), std::string::npos) << transcript;
  EXPECT_NE(folder.ReadFile("menu.txt").find("Tarvelin v1.0"), std::string::npos);
}

}  // namespace
