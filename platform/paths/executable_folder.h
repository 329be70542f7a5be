#pragma once
// The folder of the running program, from which an install's data and catalogs are found.
#include <filesystem>

namespace paths {

// The folder that holds the program's executable; empty when the system cannot tell.
std::filesystem::path ExecutableFolder();

}  // namespace paths
