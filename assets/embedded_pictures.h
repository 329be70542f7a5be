#pragma once
#include <cstdint>
#include <functional>
#include <span>

// The baked pictures carried inside the executable, as the BMP files they were baked to.

// The BMP file of picture `id`; empty when the executable carries no such picture.
std::span<const uint8_t> EmbeddedPicture(int id);

// Calls `use` with picture `id`'s BMP file (empty as EmbeddedPicture is), for decoding it once.
// Where the platform can, the bytes are read from the executable file into a buffer of their own
// that is given back to the system afterwards, so that the executable's pages stay out of memory.
void ReadEmbeddedPicture(int id, const std::function<void(std::span<const uint8_t>)>& use);

// The program's emblem as a 64 x 64 PNG file with transparency (icons/64.png): the window's icon.
std::span<const uint8_t> EmbeddedEmblem();
