#include "assets/embedded_pictures.h"

namespace {

// Laid out by the generated assembler file: three 64-bit words per picture, ended by zeros.
struct EmbeddedEntry {
  int64_t id;
  const uint8_t* data;
  int64_t size;
};
// The assembler's layout is not type-checked; 3 x 8 = 24 catches a changed struct.
static_assert(sizeof(EmbeddedEntry) == 24);

}  // namespace

extern "C" const EmbeddedEntry tarvelin_embedded_pictures[];
extern "C" const uint8_t tarvelin_embedded_emblem[];
extern "C" const uint8_t tarvelin_embedded_emblem_end[];

std::span<const uint8_t> EmbeddedPicture(int id) {
  for (const EmbeddedEntry* e = tarvelin_embedded_pictures; e->data != nullptr; ++e) {
    if (e->id == id) return {e->data, static_cast<size_t>(e->size)};
  }
  return {};
}

std::span<const uint8_t> EmbeddedEmblem() {
  return {tarvelin_embedded_emblem, tarvelin_embedded_emblem_end};
}
