// Reading a data file whole: up to its limit and no further.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/file_read.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(FileRead, AFileIsReadUpToItsLimitAndRefusedPastIt) {
  const testing_support::ScratchFolder folder("file-read");
  const std::string path = folder / "data";
  constexpr size_t kLimit = 1024;
  // The sizes stand on both sides of the limit: 1023 and 1024 bytes are read, 1025 is refused, and
  // an empty file is a good read.
  for (size_t size : {size_t{0}, kLimit - 1, kLimit, kLimit + 1, 10 * kLimit}) {
    SCOPED_TRACE(size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
    const files::FileBytes read = files::ReadRegularFile(path, kLimit);
    // A refused file still counts as existing, so a caller can tell "too large" from "no file
    // yet".
    EXPECT_TRUE(read.exists);
    if (size <= kLimit) {
      EXPECT_TRUE(read.outcome.ok()) << read.outcome.detail;
      EXPECT_EQ(read.bytes.size(), size);
    } else {
      EXPECT_EQ(read.outcome.failure, files::Failure::pastSizeLimit);
      EXPECT_NE(read.outcome.detail.find("larger than the 1 KiB"), std::string::npos)
          << read.outcome.detail;
      // A refusal hands out no partial content that could be taken for the whole file.
      EXPECT_TRUE(read.bytes.empty());
    }
  }
}

TEST(FileRead, ALinkLoopIsToldAsOne) {
  const testing_support::ScratchFolder folder("file-read");
  // The targets are relative to the folder of the links, so a leads to b and b back to a, without
  // end.
  fs::create_symlink("b", folder / "a");
  fs::create_symlink("a", folder / "b");
  const files::FileBytes read = files::ReadRegularFile(folder / "a", 1024);
  EXPECT_EQ(read.outcome.failure, files::Failure::linkLoop) << read.outcome.detail;
}

}  // namespace
