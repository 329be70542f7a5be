#include <cstdlib>
#include <new>

#include "platform/console/zeroed_memory.h"

namespace console {

// The page's memory only grows; calloc zeroes what it hands out.
uint8_t* AllocateZeroed(size_t size) {
  void* bytes = std::calloc(size, 1);
  if (!bytes) throw std::bad_alloc();
  return static_cast<uint8_t*>(bytes);
}

void FreeZeroed(uint8_t* bytes, size_t) { std::free(bytes); }

}  // namespace console
