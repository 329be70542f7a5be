/*
 * Wraps a file descriptor in an SDL_RWops whose callbacks go straight to the system calls.
 * OpenFileStream checks the file and stores the descriptor in the stream, where the callbacks that
 * need it find it. StreamClose ends both, so nothing may use the stream afterwards.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/sound/file_stream.h"

namespace sound {

namespace {

int Descriptor(SDL_RWops* stream) {
  return static_cast<int>(reinterpret_cast<intptr_t>(stream->hidden.unknown.data1));
}

Sint64 StreamSize(SDL_RWops* stream) {
  struct stat opened;
  return fstat(Descriptor(stream), &opened) == 0 ? static_cast<Sint64>(opened.st_size) : -1;
}

Sint64 StreamSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  const int how = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
  const off_t at = lseek(Descriptor(stream), static_cast<off_t>(offset), how);
  if (at < 0) {
    SDL_SetError("the sound file cannot be read at that place");
    return -1;
  }
  return static_cast<Sint64>(at);
}

size_t StreamRead(SDL_RWops* stream, void* into, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  size_t done = 0;
  const size_t wanted = size * count;
  // One read may return fewer bytes than asked, so this repeats until the request is filled, the
  // file ends or an error comes.
  while (done < wanted) {
    const ssize_t got = read(Descriptor(stream), static_cast<char*>(into) + done, wanted - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  // Counts whole items only: 10 bytes read as items of 4 give 2.
  return done / size;
}

size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int StreamClose(SDL_RWops* stream) {
  const int result = close(Descriptor(stream));
  SDL_FreeRW(stream);
  return result == 0 ? 0 : -1;
}

}  // namespace

SDL_RWops* OpenFileStream(const char* fileName, size_t maxBytes) {
  // O_NONBLOCK keeps the open from waiting for a pipe's writer. The checks below use the
  // descriptor, so the file checked is the file read.
  const int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size <= 0 ||
      static_cast<unsigned long long>(opened.st_size) > maxBytes) {
    close(fd);
    return nullptr;
  }
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) {
    close(fd);
    return nullptr;
  }
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->size = StreamSize;
  stream->seek = StreamSeek;
  stream->read = StreamRead;
  stream->write = StreamWrite;
  stream->close = StreamClose;
  stream->hidden.unknown.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(fd));
  return stream;
}

}  // namespace sound
