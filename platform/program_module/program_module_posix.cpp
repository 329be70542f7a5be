/*
 * Finds a shared object from the running executable's own folder, opens it and returns what its
 * entry function gives.
 */
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/program_module/program_module.h"

namespace program_module {

const void* Load(const std::string& fromBin, const char* symbol, std::string* error) {
  std::error_code failed;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) {
    *error = "cannot tell where the program is: " + failed.message();
    return nullptr;
  }
  // For example, /usr/bin/app with "../lib/m.so" gives /usr/lib/m.so.
  const std::string path = (executable.parent_path() / fromBin).lexically_normal().string();
  // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first call.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (module == nullptr) {
    *error = ::dlerror();
    return nullptr;
  }
  using EntryFunction = const void* (*)();
  const auto function = reinterpret_cast<EntryFunction>(::dlsym(module, symbol));
  const void* entries = function != nullptr ? function() : nullptr;
  // A missing symbol and an entry function that returned null both end here.
  if (entries == nullptr) *error = path + ": not one of the program's modules";
  return entries;
}

}  // namespace program_module
