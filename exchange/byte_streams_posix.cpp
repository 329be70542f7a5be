#include "exchange/byte_streams.h"

std::FILE* OpenBytesForReading(std::string& bytes) { return fmemopen(bytes.data(), bytes.size(), "rb"); }

void UseBinaryStandardStreams() {}
