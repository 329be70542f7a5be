#pragma once
#include <string>

// On Linux parts of the program that bring many libraries with them live in modules of their own
// (platform/sdl_module, platform/blocks_module), loaded only when the program first needs them.
namespace program_module {

// Loads the module at `fromBin`, a path relative to the folder of the running executable (the
// install layout's; a build tree puts its modules at the same place), and returns what its entry
// function `symbol` (no arguments) returns; null with the reason in `error` when it cannot. A
// module is never unloaded, and the libraries it brings are in the global scope, as when they
// were linked into the program.
const void* Load(const std::string& fromBin, const char* symbol, std::string* error);

}  // namespace program_module
