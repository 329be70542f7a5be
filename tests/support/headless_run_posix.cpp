#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/headless_run.h"

namespace testing_support {
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

Png::Rgb Png::At(int x, int y) const {
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return {p[0], p[1], p[2]};
}

Png ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error("cannot read " + path.string());
  image.format = PNG_FORMAT_RGB;
  Png png;
  png.width = static_cast<int>(image.width);
  png.height = static_cast<int>(image.height);
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr))
    throw std::runtime_error("cannot decode " + path.string());
  return png;
}

std::vector<std::string> HeadlessResult::SnapRows(const std::string& name) const {
  return SplitLines(Slurp(folder / (name + ".txt")));
}

Png HeadlessResult::SnapPng(const std::string& name) const {
  return ReadPng(folder / (name + ".png"));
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
    if (l.rfind("snap " + fromSnap + " at ", 0) == 0) counting = true;
    if (l.rfind("snap " + toSnap + " at ", 0) == 0) return n;
    if (counting && l == line) ++n;
  }
  ADD_FAILURE() << "no snaps " << fromSnap << " and " << toSnap << " in\n" << transcript;
  return -1;
}

HeadlessFolder::HeadlessFolder() {
  std::string pattern = (fs::temp_directory_path() / "tarvelin-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  path_ = pattern;
  for (const auto& entry : fs::directory_iterator(TARVELIN_DATA_DIR))
    fs::copy_file(entry.path(), path_ / entry.path().filename());
}

HeadlessFolder::~HeadlessFolder() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void HeadlessFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string HeadlessFolder::ReadFile(const std::string& name) const { return Slurp(path_ / name); }

bool HeadlessFolder::Exists(const std::string& name) const { return fs::exists(path_ / name); }

void HeadlessFolder::Remove(const std::string& name) const { fs::remove(path_ / name); }

HeadlessResult HeadlessFolder::Run(const std::string& script, const std::string& options) const {
  return RunWith("", script, options);
}

HeadlessResult HeadlessFolder::RunWatched(const std::string& script, int seconds,
                                          bool asNobody) const {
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
  const std::string command = "cd '" + path_.string() + "' && " + launcher +
                              "'" TARVELIN_EXE "' --headless script.txt " + options +
                              " > transcript.out 2> errors.out < /dev/null";
  const int raw = std::system(command.c_str());
  HeadlessResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  result.folder = path_;
  result.transcript = Slurp(path_ / "transcript.out");
  result.errors = Slurp(path_ / "errors.out");
  result.lines = SplitLines(result.transcript);
  return result;
}

}  // namespace testing_support
