#pragma once
#include <SDL2/SDL.h>

#include <cstddef>

// The music file opened for SDL_mixer to read as it plays, not kept in memory whole.
namespace sound {

// The regular file `fileName` opened for the music decoder to read as it plays, so that only what
// it is decoding is in memory; null when the file is not a regular file of 1 to `maxBytes` bytes
// or cannot be opened now, and where the platform keeps a compressed file's bytes in memory
// instead: the caller then reads it whole, with its own reasons for what it refuses. It is opened
// without waiting on anything (a pipe put in its place is refused, not waited on). Closing the
// stream closes the file.
SDL_RWops* OpenFileStream(const char* fileName, size_t maxBytes);

}  // namespace sound
