/*
 * Makes a randomly named folder, drawing again when the name is taken, and on destruction steps
 * back out of it, restores the owner's rights and deletes it.
 */
#include "tests/support/scratch_folder.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace testing_support {
namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  // The bound is inclusive and sizeof counts the closing NUL: 37 - 2 = 35, the last character.
  std::uniform_int_distribution<int> letter(0, sizeof kLetters - 2);
  const fs::path temporary = fs::temp_directory_path();
  // A name that is already taken is drawn again; create_directory makes it only when it is new.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix + "-";
    for (int i = 0; i < 10; ++i) name += kLetters[letter(random)];
    std::error_code error;
    if (fs::create_directory(temporary / name, error)) {
      path_ = temporary / name;
      fs::permissions(path_, fs::perms::owner_all);
      return;
    }
    // An existing folder yields false without an error and leads to another draw; a real error
    // would recur, so it ends the loop.
    if (error) throw std::runtime_error("cannot make a scratch folder in " + temporary.string());
  }
  throw std::runtime_error("no free scratch folder name in " + temporary.string());
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The destructor uses the error-code overloads because an exception leaving it would end the
  // process.
  if (!previous_.empty()) fs::current_path(previous_, ignored);
  if (kept_) return;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  const fs::path file = path_ / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  return file.string();
}

void ScratchFolder::MakeCurrent() {
  // Only the first call records, so a second one cannot store the scratch folder itself.
  if (previous_.empty()) previous_ = fs::current_path();
  fs::current_path(path_);
}

}  // namespace testing_support
