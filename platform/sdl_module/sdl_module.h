#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/console/presenter.h"
#include "platform/sound/sound.h"

// On Linux the parts of the program that use SDL, the window presenter and the sound engine, live
// in a module of their own (tarvelin-sdl.so), loaded when the program first needs one of them.
// SDL and SDL_mixer bring some 60 shared libraries with them, and loading those takes longer than
// the whole start in a terminal; a start in the terminal or headless loads the module on start-up's
// sound thread instead, and --list, --export and --import never load it.
//
// The program reaches the module through the window::CreateWindowPresenter and sound:: functions
// it links (window_from_module.cpp, sound_from_module.cpp), which call the module's own; the sound
// engine's parts that need no SDL (its result texts, whether it loads in the background) it links
// as they are.
namespace sdl_module {

// The module's functions, by the names they have in platform/window and platform/sound.
struct Entries {
  size_t size;  // sizeof(Entries) where the module was built: a module of another build is refused
  std::unique_ptr<console::Presenter> (*createWindowPresenter)(std::string* error,
                                                               std::span<const uint8_t> emblemPng);
  int (*createSystem)(sound::System** system);
  int (*initSystem)(sound::System* system, int channels, unsigned flags);
  int (*createSound)(sound::System* system, const char* fileName, unsigned mode,
                     sound::Sound** sound);
  int (*playSound)(sound::System* system, sound::Sound* sound, sound::Channel** channel);
  void (*releaseThreadState)();
  int (*releaseSystem)(sound::System* system);
  int (*countPlayingChannels)(sound::System* system, int* count);
  int (*getChannelIndex)(sound::Channel* channel, int* index);
  int (*getChannelSound)(sound::Channel* channel, sound::Sound** sound);
};

// The one symbol the module exports: a function of no arguments that returns its Entries.
inline constexpr const char* kEntriesSymbol = "tarvelin_sdl_module_entries";

// The module's entries, loading it on the first call: from the folder it is installed in beside
// the program (../lib/tarvelin under the program's prefix on Debian's layout; in a build tree,
// the same place relative to build/app). Calls from other threads meanwhile wait for that load,
// and every call gets its outcome: null, with the reason in `error`, when the module cannot be
// loaded.
const Entries* Load(std::string* error);

}  // namespace sdl_module
