#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

#include "assets/embedded_pictures.h"

// On the web page the pictures travel in the page's data package beside the program, unpacked in
// /pictures before it starts (kept out of the WebAssembly file, which stays small to load). Each
// file is read once, when first asked for, and kept for the rest of the run.
namespace {

constexpr const char* kPictureFolder = "/pictures";

const std::vector<uint8_t>& PictureBytes(int id) {
  static std::map<int, std::vector<uint8_t>> read;
  auto [at, added] = read.try_emplace(id);
  if (added) {
    std::ifstream file(std::string(kPictureFolder) + "/" + std::to_string(id) + ".bmp",
                       std::ios::binary);
    at->second.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return at->second;
}

}  // namespace

std::span<const uint8_t> EmbeddedPicture(int id) { return PictureBytes(id); }

// The page's files are in the module's own memory, which never shrinks.
void ForgetEmbeddedPicture(int) {}

std::vector<int> EmbeddedPictureIds() {
  std::vector<int> ids;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kPictureFolder, error)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".bmp" && !stem.empty() &&
        std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      ids.push_back(std::stoi(stem));
    }
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The page shows the emblem as its own icon; the program needs none.
std::span<const uint8_t> EmbeddedEmblem() { return {}; }
