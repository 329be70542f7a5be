#include "exchange/byte_streams.h"

void UseBinaryStandardStreams() {}
