// A picture's file read from the executable file rather than through the executable's mapping.
// The kernel maps a file's pages in large blocks when one of them is touched (up to 1 MB here),
// so reading one picture through the mapping made its neighbours, shown or not, resident too;
// read with pread, the bytes pass through a buffer that is unmapped once the picture is decoded
// (mapped apart rather than taken from malloc, so that freeing it leaves no hole in the heap).
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "assets/embedded_pictures.h"

namespace {

struct Lookup {
  uintptr_t address = 0;
  off_t fileOffset = -1;
};

// Where `address` (inside the program's own loaded segments) lies in the executable file.
int FindInProgram(dl_phdr_info* info, size_t, void* data) {
  auto* lookup = static_cast<Lookup*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD && lookup->address >= start &&
        lookup->address < start + segment.p_filesz) {
      lookup->fileOffset = static_cast<off_t>(segment.p_offset + (lookup->address - start));
      return 1;
    }
  }
  return 0;  // the first object is the program itself; the rest are libraries
}

bool ReadFromExecutable(std::span<const uint8_t> bytes, uint8_t* into) {
  Lookup lookup;
  lookup.address = reinterpret_cast<uintptr_t>(bytes.data());
  if (dl_iterate_phdr(FindInProgram, &lookup) == 0 || lookup.fileOffset < 0) return false;
  const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pread(file, into + done, bytes.size() - done, lookup.fileOffset + static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(file);
  return done == bytes.size();
}

}  // namespace

void ReadEmbeddedPicture(int id, const std::function<void(std::span<const uint8_t>)>& use) {
  const std::span<const uint8_t> bytes = EmbeddedPicture(id);
  void* buffer = bytes.empty() ? MAP_FAILED
                               : mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE,
                                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // Where the executable file cannot be read, the mapping gives the same bytes.
  if (buffer == MAP_FAILED) {
    use(bytes);
    return;
  }
  auto* copy = static_cast<uint8_t*>(buffer);
  use(ReadFromExecutable(bytes, copy) ? std::span<const uint8_t>(copy, bytes.size()) : bytes);
  munmap(buffer, bytes.size());
}
