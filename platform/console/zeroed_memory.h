#pragma once
#include <cstddef>
#include <cstdint>

// Memory the system hands over already zeroed, for large buffers mostly left untouched.
namespace console {

// A block the system gives already zero and that takes room only in the pages written, whatever
// the allocator did before (a heap reused after a larger block was freed would have to be zeroed
// by writing it whole). Throws std::bad_alloc when none can be had.
uint8_t* AllocateZeroed(size_t size);
// Gives back a block of AllocateZeroed(size).
void FreeZeroed(uint8_t* bytes, size_t size);

// Frees a block of AllocateZeroed(size) held by a std::unique_ptr.
struct FreeZeroedBlock {
  size_t size = 0;
  void operator()(uint8_t* bytes) const { FreeZeroed(bytes, size); }
};

}  // namespace console
