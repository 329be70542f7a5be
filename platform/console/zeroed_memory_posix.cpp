/*
 * Maps private anonymous pages, which the kernel fills with zeros on first touch; unmapping needs
 * the same size again.
 */
#include <sys/mman.h>

#include <new>

#include "platform/console/zeroed_memory.h"

namespace console {

uint8_t* AllocateZeroed(size_t size) {
  void* bytes = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (bytes == MAP_FAILED) throw std::bad_alloc();
  return static_cast<uint8_t*>(bytes);
}

void FreeZeroed(uint8_t* bytes, size_t size) { munmap(bytes, size); }

}  // namespace console
