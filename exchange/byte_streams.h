#pragma once
#include <cstdio>
#include <string>

// Streams whose handling differs per platform: one file per platform behind these two calls.

// A stream that reads `bytes`, which must outlive it and not be empty (some C libraries refuse a
// buffer of none); null when none can be made. Close it with std::fclose.
std::FILE* OpenBytesForReading(std::string& bytes);

// Standard input and output pass bytes as they are: CSV's CR LF must not become CR CR LF, nor
// a CR LF inside a quoted field a bare LF.
void UseBinaryStandardStreams();
