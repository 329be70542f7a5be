// Windows keeps the executable's pages as its working-set manager decides.
#include "assets/embedded_pictures.h"

std::vector<uint8_t> ReadEmbeddedPicture(int id) {
  const std::span<const uint8_t> bytes = EmbeddedPicture(id);
  return {bytes.begin(), bytes.end()};
}
