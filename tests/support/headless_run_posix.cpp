/*
 * Runs the program through the shell inside a scratch folder and collects its exit status, output
 * and snapshots. The public run methods differ only in the launcher text or options they hand to
 * RunWith, which writes the script, waits for the command and reads the captured output back. The
 * result holds the output itself but only the folder's path, so snapshots are read from disk when
 * asked for. They must therefore be read while the folder exists and before a later run writes a
 * snap of the same name.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/headless_run.h"

namespace testing_support {
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string and no error, so a snap that was never taken
// shows up as zero rows.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A final line break adds no empty last line, but blank lines inside are kept: "a\n\nb\n" gives
// "a", "" and "b". Empty text gives no lines at all.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> HeadlessResult::SnapRows(const std::string& name) const {
  return SplitLines(Slurp(folder / (name + ".txt")));
}

console::Bitmap HeadlessResult::SnapPng(const std::string& name) const {
  return ReadPngFile(folder / (name + ".png"));
}

int HeadlessResult::Count(const std::string& line) const {
  int n = 0;
  for (const std::string& l : lines) n += l == line;
  return n;
}

int HeadlessResult::CountBetweenSnaps(const std::string& line, const std::string& fromSnap,
                                      const std::string& toSnap) const {
  bool counting = false;
  int n = 0;
  for (const std::string& l : lines) {
    // Searching backwards from position 0 can match only at the start of the line. The " at "
    // after the name keeps a snap called "menu" from matching one called "menu2".
    if (l.rfind("snap " + fromSnap + " at ", 0) == 0) counting = true;
    if (l.rfind("snap " + toSnap + " at ", 0) == 0) return n;
    if (counting && l == line) ++n;
  }
  ADD_FAILURE() << "no snaps " << fromSnap << " and " << toSnap << " in\n" << transcript;
  return -1;
}

// Each test gets its own copies, so it can overwrite or remove a data file without changing the
// originals. The data directory has to be flat, since copy_file throws on a subdirectory.
HeadlessFolder::HeadlessFolder() {
  for (const auto& entry : fs::directory_iterator(TARVELIN_DATA_DIR))
    fs::copy_file(entry.path(), path() / entry.path().filename());
}

void HeadlessFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path() / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string HeadlessFolder::ReadFile(const std::string& name) const { return Slurp(path() / name); }

bool HeadlessFolder::Exists(const std::string& name) const { return fs::exists(path() / name); }

void HeadlessFolder::Remove(const std::string& name) const { fs::remove(path() / name); }

HeadlessResult HeadlessFolder::Run(const std::string& script, const std::string& options) const {
  return RunWith("", script, options);
}

HeadlessResult HeadlessFolder::RunWatched(const std::string& script, int seconds,
                                          bool asNobody) const {
  // The trailing blank matters, as RunWith puts the program's path straight after this text. KILL
  // cannot be caught, so even a program stuck in a read ends.
  std::string launcher = "timeout -s KILL " + std::to_string(seconds) + " ";
  if (asNobody) launcher += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  return RunWith(launcher, script, "");
}

HeadlessResult HeadlessFolder::RunAsNobody(const std::string& script) const {
  return RunWith("setpriv --reuid=65534 --regid=65534 --clear-groups ", script, "");
}

HeadlessResult HeadlessFolder::RunWith(const std::string& launcher, const std::string& script,
                                       const std::string& options) const {
  WriteFile("script.txt", script);
  // The calling shell opens the redirected files before the launcher starts, so the output is
  // captured even when the program runs as nobody in a folder that user cannot write to. Options
  // stay unquoted so that one string can carry several words.
  const std::string command = "cd '" + path().string() + "' && " + launcher +
                              "'" TARVELIN_EXE "' --headless script.txt " + options +
                              " > transcript.out 2> errors.out < /dev/null";
  const int raw = std::system(command.c_str());
  HeadlessResult result;
  // A signal is reported the way a shell does it, as 128 plus its number, so a kill by signal 9
  // reads 137 whether the shell reported it or was itself ended by it.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  result.folder = path();
  result.transcript = Slurp(path() / "transcript.out");
  result.errors = Slurp(path() / "errors.out");
  result.lines = SplitLines(result.transcript);
  return result;
}

}  // namespace testing_support
