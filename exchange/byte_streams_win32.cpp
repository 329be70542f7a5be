#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "exchange/byte_streams.h"

// Text mode would turn every '\n' written into CR LF, and every CR LF read into '\n'.
void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

// Windows has no SIGPIPE: a write to a closed pipe just fails.
void KeepRunningWhenOutputCloses() {}
