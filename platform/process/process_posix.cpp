#include <csignal>
#include <cstdlib>

#include "platform/process/process.h"

namespace process {

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

// A program started from a terminal already writes to it.
void UseParentConsole() {}

// A window program on POSIX systems has no console of its own to let go of.
void ContinueApartFromConsole() {}

void BinaryStandardStreams() {}

void KeepRunningWhenOutputCloses() { std::signal(SIGPIPE, SIG_IGN); }

void SetEnv(const char* name, const char* value) { setenv(name, value, 1); }

}  // namespace process
