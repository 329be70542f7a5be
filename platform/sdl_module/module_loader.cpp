#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/sdl_module/sdl_module.h"

namespace sdl_module {

namespace {

struct Outcome {
  const Entries* entries = nullptr;
  std::string error;
};

Outcome LoadOnce() {
  std::error_code failed;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return {nullptr, "cannot tell where the program is: " + failed.message()};
  // TARVELIN_SDL_MODULE_FROM_BIN, set by the build from the install layout: the module's path
  // from the executable's folder, so that an install under any prefix or DESTDIR finds it (a build
  // tree puts the module at the same place relative to the program).
  const std::string path =
      (executable.parent_path() / TARVELIN_SDL_MODULE_FROM_BIN).lexically_normal().string();
  // Never unloaded: the window and the sound engine are used until the process ends. SDL and the
  // libraries it brings are in the global scope, as when they were linked into the program.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (module == nullptr) return {nullptr, ::dlerror()};
  using EntriesFunction = const Entries* (*)();
  const auto function = reinterpret_cast<EntriesFunction>(::dlsym(module, kEntriesSymbol));
  if (function == nullptr) return {nullptr, path + ": not the program's SDL module"};
  const Entries* entries = function();
  if (entries == nullptr || entries->size != sizeof(Entries))
    return {nullptr, path + ": the SDL module of another build of the program"};
  return {entries, ""};
}

}  // namespace

const Entries* Load(std::string* error) {
  static const Outcome outcome = LoadOnce();  // C++ makes the other threads wait for the first
  if (outcome.entries == nullptr && error != nullptr) *error = outcome.error;
  return outcome.entries;
}

}  // namespace sdl_module
