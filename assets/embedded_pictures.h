#pragma once
#include <cstdint>
#include <span>

// The baked pictures carried inside the executable, as the BMP files they were baked to.

// The BMP file of picture `id`; empty when the executable carries no such picture.
std::span<const uint8_t> EmbeddedPicture(int id);

// Picture `id`'s bytes will not be read again for a long while (the catalogue keeps it decoded):
// where the platform can, the memory they take is given back. A later EmbeddedPicture(id) still
// gives the same bytes (read again from the executable file).
void ForgetEmbeddedPicture(int id);

// The program's emblem as a 64 x 64 PNG file with transparency (icons/64.png): the window's icon.
std::span<const uint8_t> EmbeddedEmblem();
