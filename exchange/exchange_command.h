#pragma once
#include <string>
#include <vector>

// The records from the command line, with no presenter and no sound: `--list`, `--export csv|json
// [--excel]` and `--import FILE [--dry-run]`. Output goes to standard output, faults to standard
// error.

// Whether the command line (UTF-8, the program's name first) asks for one of them, or names an
// option that only they take.
bool IsExchangeCommand(const std::vector<std::string>& args);

// Runs it. The exit status: 0 done; 2 bad usage or a file that cannot be imported (nothing is
// written then); 1 UserInfo.dat could not be read or saved, or the output could not be written.
int RunExchangeCommand(const std::vector<std::string>& args);
