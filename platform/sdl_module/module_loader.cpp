#include "platform/program_module/program_module.h"
#include "platform/sdl_module/sdl_module.h"

namespace sdl_module {

namespace {

struct Outcome {
  const Entries* entries = nullptr;
  std::string error;
};

Outcome LoadOnce() {
  // TARVELIN_SDL_MODULE_FROM_BIN, set by the build from the install layout: the module's path
  // from the executable's folder, so that an install under any prefix or DESTDIR finds it.
  // Never unloaded: the window and the sound engine are used until the process ends.
  Outcome outcome;
  const auto* entries = static_cast<const Entries*>(
      program_module::Load(TARVELIN_SDL_MODULE_FROM_BIN, kEntriesSymbol, &outcome.error));
  if (entries == nullptr) return outcome;
  if (entries->size != sizeof(Entries)) {
    outcome.error = std::string(TARVELIN_SDL_MODULE_FROM_BIN) +
                    ": the SDL module of another build of the program";
    return outcome;
  }
  outcome.entries = entries;
  return outcome;
}

}  // namespace

const Entries* Load(std::string* error) {
  static const Outcome outcome = LoadOnce();  // C++ makes the other threads wait for the first
  if (outcome.entries == nullptr && error != nullptr) *error = outcome.error;
  return outcome.entries;
}

}  // namespace sdl_module
