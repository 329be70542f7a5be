// The page's files are in the module's own memory, which never shrinks: the bytes are decoded
// where they lie.
#include "assets/embedded_pictures.h"

void ReadEmbeddedPicture(int id, const std::function<void(std::span<const uint8_t>)>& use) {
  use(EmbeddedPicture(id));
}
