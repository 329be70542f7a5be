// The program's options about files and sound, through the real program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessFolder;
using testing_support::HeadlessResult;

// Moves the mouse onto one menu button, which the tests expect to give a single "play
// keymove.wav".
constexpr const char* kHoverOnce = "move 10 5\n";
constexpr const char* kBoxMissingFile = "box Test: FMOD error! (7) The sound file does not exist.";

// The spec input screen, one record typed, back to the menu.
std::string TypeRecordScript() {
  // The click opens the input screen, where "1" starts a record and the closing "2" leaves. The
  // answers from the date to "111" are what ends up in the file.
  std::string script = "click 10 5\n";
  for (const char* answer :
       {"1", "Y", "2024 02 29", "1999", "여자", "석사", "955", "870", "111", "2"})
    script += std::string("line ") + answer + "\n";
  return script;
}

// Standard output and error of `tarvelin ARGUMENTS` run in `folder` with `environment`.
std::string Output(const fs::path& folder, const std::string& environment,
                   const std::string& arguments) {
  // The braces make one group of everything in `arguments`, so a command added after a semicolon
  // has its output captured too. With an empty `environment`, env just runs the program.
  const std::string command = "cd '" + folder.string() + "' && { env " + environment +
                              " '" TARVELIN_EXE "' " + arguments + "; } 2>&1 < /dev/null";
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // The exit status is dropped here; a test that wants it has the shell echo it.
    pclose(pipe);
  }
  return out;
}

TEST(CommandLine, RecordsDirKeepsRecordsInTheNamedFolderMadeOnTheFirstSave) {
  HeadlessFolder folder;
  // Neither level of named/records exists yet, so the save has to make both.
  ASSERT_FALSE(folder.Exists("named"));
  const HeadlessResult result = folder.Run(TypeRecordScript(), "--records-dir named/records");
  EXPECT_EQ(result.status, 0) << result.errors;
  // The file holds code page 949, so the expected text is converted before the bytes are compared.
  EXPECT_EQ(folder.ReadFile("named/records/UserInfo.dat"),
            cp949::FromUtf8("2024 02 29 1999 여자 석사 955 870 111"));
  EXPECT_FALSE(folder.Exists("UserInfo.dat"))
      << "the working folder keeps no records when another is named";
}

TEST(CommandLine, RecordsDirIsReadToo) {
  HeadlessFolder folder;
  fs::create_directory(folder.path() / "named");
  folder.WriteFile("named/UserInfo.dat", cp949::FromUtf8("2020 01 01 1990 남자 학사 800 700 100"));
  const HeadlessResult result =
      folder.Run("click 10 5\nsnap table\nline 2\n", "--records-dir named");
  EXPECT_EQ(result.status, 0) << result.errors;
  // The stored date can only come from the file in the named folder, as the script types no
  // record.
  EXPECT_NE(result.SnapRows("table").at(9).find("2020 01 01"), std::string::npos);
}

TEST(CommandLine, NoMusicLoadsTheMusicButNeverStartsIt) {
  HeadlessFolder folder;
  HeadlessResult result = folder.Run(kHoverOnce, "--no-music");
  // The whole transcript is compared, so a "play BGM.mp3" line would fail the test.
  EXPECT_EQ(result.lines, (std::vector<std::string>{"play keymove.wav", "exit 0"}));
  // Loaded all the same: a missing file still shows its box.
  folder.Remove("BGM.mp3");
  result = folder.Run(kHoverOnce, "--no-music");
  // The box comes first because the music is loaded at start-up, before the script moves the
  // mouse.
  EXPECT_EQ(result.lines,
            (std::vector<std::string>{kBoxMissingFile, "play keymove.wav", "exit 0"}));
}

TEST(CommandLine, MuteStillLoadsAndPlaysEverySound) {
  HeadlessFolder folder;
  folder.Remove("keymove.wav");
  const HeadlessResult result = folder.Run("", "--mute");
  // With the sound muted, the missing effect still gets its box and the music is still reported as
  // started.
  EXPECT_EQ(result.lines, (std::vector<std::string>{kBoxMissingFile, "play BGM.mp3", "exit 0"}));
}

TEST(CommandLine, MissingDataFileIsNamedWithTheFoldersSearched) {
  HeadlessFolder folder;
  folder.Remove("menuinfo.dat");
  folder.Remove("keydown.wav");
  const HeadlessResult result = folder.Run("");
  EXPECT_EQ(result.status, 0);
  // This build has no data folder beside it, which is searched all the same.
  const std::string searched =
      " not found (searched " + fs::canonical(folder.path()).string() + ", " +
      (fs::path(TARVELIN_EXE).parent_path().parent_path() / "share/tarvelin").string() + ")\n";
  // Each message lists the working folder with links resolved, then share/tarvelin next to the
  // folder of the executable: /b/bin/tarvelin gives /b/share/tarvelin. Comparing the whole text
  // also shows that no other file is reported.
  EXPECT_EQ(result.errors,
            "tarvelin: keydown.wav" + searched + "tarvelin: menuinfo.dat" + searched);
  EXPECT_EQ(result.Count(kBoxMissingFile), 1) << "the box for the key sound stays as designed";
}

TEST(CommandLine, HelpSaysWhereRecordsAreKept) {
  HeadlessFolder withData;
  const fs::path empty = withData.path() / "empty";
  fs::create_directory(empty);
  const std::string home = "HOME=" + withData.path().string() + "/home";
  // XDG_DATA_HOME is unset because a value inherited from the tester's environment would hide the
  // fallback to .local/share under HOME.
  EXPECT_NE(Output(empty, "-u XDG_DATA_HOME " + home, "--help")
                .find("it keeps your records in " + withData.path().string() +
                      "/home/.local/share/tarvelin\n"),
            std::string::npos);
  EXPECT_NE(Output(empty, "XDG_DATA_HOME=/data " + home, "--help")
                .find("it keeps your records in /data/tarvelin\n"),
            std::string::npos);
  // HOME is set as before, yet the working folder is expected, because this run starts in the
  // folder with the data files and not in the empty one.
  EXPECT_NE(Output(withData.path(), home, "--help")
                .find("it keeps your records in " + fs::canonical(withData.path()).string() + "\n"),
            std::string::npos);
  EXPECT_NE(Output(empty, home, "--help --records-dir /elsewhere")
                .find("it keeps your records in /elsewhere\n"),
            std::string::npos);
}

TEST(CommandLine, RecordsDirWithoutAFolderIsAUsageError) {
  HeadlessFolder folder;
  // `$?` is expanded by the shell inside the group, right after the program ends, so the status
  // follows the message in the captured text.
  EXPECT_EQ(Output(folder.path(), "", "--records-dir; echo status $?"),
            "tarvelin: --records-dir needs a folder\nstatus 2\n");
}

}  // namespace
