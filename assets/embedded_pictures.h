#pragma once
#include <cstdint>
#include <span>
#include <vector>

// The baked pictures carried inside the executable, as the BMP files they were baked to.

// The BMP file of picture `id`; empty when the executable carries no such picture.
std::span<const uint8_t> EmbeddedPicture(int id);

// A copy of picture `id`'s BMP file, for decoding it once; empty as EmbeddedPicture is. Where the
// platform can, the bytes are read from the executable file, so that the executable's pages stay
// out of memory.
std::vector<uint8_t> ReadEmbeddedPicture(int id);

// The ids of every embedded picture, ascending.
std::vector<int> EmbeddedPictureIds();

// The program's emblem as a 64 x 64 PNG file with transparency (icons/64.png): the window's icon.
std::span<const uint8_t> EmbeddedEmblem();
