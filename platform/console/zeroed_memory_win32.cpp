#include <windows.h>

#include <new>

#include "platform/console/zeroed_memory.h"

namespace console {

// Committed pages are zero and join the working set only when first touched.
uint8_t* AllocateZeroed(size_t size) {
  void* bytes = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!bytes) throw std::bad_alloc();
  return static_cast<uint8_t*>(bytes);
}

void FreeZeroed(uint8_t* bytes, size_t) { VirtualFree(bytes, 0, MEM_RELEASE); }

}  // namespace console
