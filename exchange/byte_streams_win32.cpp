#include "exchange/byte_streams.h"

#include <fcntl.h>
#include <io.h>

// The C runtime has no stream over memory: the bytes go through a temporary file, removed when
// the stream is closed.
std::FILE* OpenBytesForReading(std::string& bytes) {
  std::FILE* stream = std::tmpfile();
  if (!stream) return nullptr;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::fseek(stream, 0, SEEK_SET) != 0) {
    std::fclose(stream);
    return nullptr;
  }
  return stream;
}

// Text mode would turn every '\n' written into CR LF, and every CR LF read into '\n'.
void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}
