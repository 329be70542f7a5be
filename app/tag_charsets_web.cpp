#include <iconv.h>

#include <cerrno>
#include <cstddef>

// SDL_mixer converts the text of an MP3's tags (title, artist ...) with SDL_iconv, which on the
// page is the C library's iconv, and that brings along its tables of every Chinese, Japanese and
// Korean character set: 140 KB of the WebAssembly that every visitor downloads. The program never
// asks for a tag; its Korean is its own code page 949 tables. These take the C library's place and
// convert nothing: SDL_iconv_string then gives no text, and SDL_mixer keeps the tag empty and plays
// the file as before.
extern "C" {

iconv_t iconv_open(const char* /*to*/, const char* /*from*/) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

size_t iconv(iconv_t /*converter*/, char** /*in*/, size_t* /*inLeft*/, char** /*out*/,
             size_t* /*outLeft*/) {
  errno = EBADF;
  return static_cast<size_t>(-1);
}

int iconv_close(iconv_t /*converter*/) { return 0; }

}  // extern "C"
