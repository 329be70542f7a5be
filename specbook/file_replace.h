#pragma once
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe replacement of a data file in the current directory.

// The file's bytes; an empty string when it does not exist; nothing when it exists but cannot
// be read.
std::optional<std::string> ReadFileBytes(const char* name);

// Replaces the file with `bytes` so that it is, at every moment, either wholly the old file or
// wholly the new one: the bytes go to a new file in the same folder, which is flushed, synced
// and renamed over the old one, and then the folder is synced. A file that exists but may not be
// written is left alone, as opening it for writing would refuse. A symbolic link stays a link:
// its target is replaced. Returns false, leaving the old file as it was and no new file behind,
// when any step fails.
bool ReplaceFile(const char* name, std::string_view bytes);
