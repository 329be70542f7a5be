#pragma once
// A folder of a test's own (or a benchmark's, or a fuzz target's) under the system's temporary
// folder, removed with all it holds at the end.
#include <filesystem>
#include <string>

namespace testing_support {

// A fresh folder under the system's temporary folder, its name `prefix` and a random tail,
// readable and writable by this user alone (as mkdtemp makes one). It is removed with everything
// in it when the object goes, after the rights a test took from it are given back, unless kept.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "tarvelin-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // Writes `bytes` to `name` inside the folder; the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const;

  // Makes the folder the current directory until the object goes; the previous one comes back
  // before the folder is removed.
  void MakeCurrent();
  // Leaves the folder in place at the end (what a failed benchmark run leaves to look at).
  void Keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;  // the current directory before MakeCurrent, if it was called
  bool kept_ = false;
};

}  // namespace testing_support
