// The sound engine, from the SDL module. Without the module the program plays to no output at all:
// every call succeeds with null handles, as with a silent output, and standard error says once
// why there is no sound.
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/messages/messages.h"
#include "platform/sdl_module/sdl_module.h"

namespace sound {

namespace {

// Load keeps its first outcome, so every call in the process takes the same branch: handles made
// by the module never meet the silent fallbacks, nor null ones from the fallbacks the module.
const sdl_module::Entries* Module() {
  std::string reason;
  const sdl_module::Entries* module = sdl_module::Load(&reason);
  static std::once_flag told;
  // Any sound call on any thread may be the first to fail; the flag lets just one of them print.
  if (module == nullptr)
    std::call_once(told, [&] {
      const std::string message = messages::Fill(_("no sound: {reason}"), {{"reason", reason}});
      std::fprintf(stderr, "tarvelin: %s\n", message.c_str());
    });
  return module;
}

}  // namespace

int CreateSystem(System** system) {
  if (const auto* module = Module()) return module->createSystem(system);
  // Even when silent, a missing place for the result is an error; otherwise the caller gets a null
  // handle together with kOk.
  if (system == nullptr) return kErrInvalidParameter;
  *system = nullptr;
  return kOk;
}

int InitSystem(System* system, int channels, unsigned flags) {
  if (const auto* module = Module()) return module->initSystem(system, channels, flags);
  return kOk;
}

int CreateSound(System* system, const char* fileName, unsigned mode, Sound** sound) {
  if (const auto* module = Module()) return module->createSound(system, fileName, mode, sound);
  if (sound == nullptr) return kErrInvalidParameter;
  *sound = nullptr;
  return kOk;
}

int PlaySound(System* system, Sound* sound, Channel** channel) {
  if (const auto* module = Module()) return module->playSound(system, sound, channel);
  // The channel is optional here, unlike the result pointers of CreateSystem and CreateSound.
  if (channel != nullptr) *channel = nullptr;
  return kOk;
}

void ReleaseThreadState() {
  // Without the module no thread state was made, so nothing is left to release. Like the others,
  // this call loads the module if none did before.
  if (const auto* module = Module()) module->releaseThreadState();
}

int ReleaseSystem(System* system) {
  if (const auto* module = Module()) return module->releaseSystem(system);
  return kOk;
}

int CountPlayingChannels(System* system, int* count) {
  if (const auto* module = Module()) return module->countPlayingChannels(system, count);
  // Nothing ever plays without the module, so the count is 0.
  if (count == nullptr) return kErrInvalidParameter;
  *count = 0;
  return kOk;
}

int GetChannelIndex(Channel* channel, int* index) {
  if (const auto* module = Module()) return module->getChannelIndex(channel, index);
  // PlaySound gave out only null channels, so no channel can have an index; `index` is left
  // untouched.
  return kErrInvalidHandle;
}

int GetChannelSound(Channel* channel, Sound** sound) {
  if (const auto* module = Module()) return module->getChannelSound(channel, sound);
  // Fails for the same reason as GetChannelIndex, leaving `sound` as it was.
  return kErrInvalidHandle;
}

}  // namespace sound
