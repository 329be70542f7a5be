#pragma once
#include <chrono>
#include <string>
#include <vector>

// Running another program with a time limit and reading what it writes.
namespace terminal {

// Runs `command` (its program looked up on PATH), with standard input and standard error on
// /dev/null, and returns what it writes to standard output. One that takes longer than `limit` is
// killed, and what it wrote by then is returned; one that cannot be started has written nothing.
// POSIX only: the Windows console and the web page ask no other program.
std::string ProgramOutput(const std::vector<std::string>& command, std::chrono::milliseconds limit);

}  // namespace terminal
