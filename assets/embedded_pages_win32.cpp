// Windows keeps the executable's pages as its working-set manager decides: the bytes are decoded
// where they lie.
#include "assets/embedded_pictures.h"

void ReadEmbeddedPicture(int id, const std::function<void(std::span<const uint8_t>)>& use) {
  use(EmbeddedPicture(id));
}
