/*
 * POSIX streams have no text mode, so only SIGPIPE needs handling.
 */
#include <csignal>

#include "exchange/byte_streams.h"

void UseBinaryStandardStreams() {}

void KeepRunningWhenOutputCloses() { std::signal(SIGPIPE, SIG_IGN); }
