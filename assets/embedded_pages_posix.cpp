// The pages of the executable that hold a picture's file, given back once it is decoded: they are
// mapped from the executable file and never written, so the kernel drops them and reads them
// again from the file if they are touched again. Without this every decoded picture stays in
// memory twice, as the file and decoded.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "assets/embedded_pictures.h"

void ForgetEmbeddedPicture(int id) {
  const std::span<const uint8_t> bytes = EmbeddedPicture(id);
  if (bytes.empty()) return;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Only the pages that lie wholly inside the picture: its neighbours may still be needed.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(bytes.data()) + page - 1) / page * page;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes.data()) + bytes.size()) / page * page;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}
