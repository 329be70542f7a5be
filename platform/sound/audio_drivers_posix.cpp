#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "platform/sound/audio_drivers.h"

namespace sound {
namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Whether ALSA opens the device that SDL's ALSA driver would open for stereo output: AUDIODEV,
// else "default".
bool AlsaDeviceOpens() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (alsa == nullptr) return false;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using Open = int (*)(void**, const char*, int, int);
  using Close = int (*)(void*);
  const auto setHandler =
      reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  const auto open = reinterpret_cast<Open>(dlsym(alsa, "snd_pcm_open"));
  const auto close = reinterpret_cast<Close>(dlsym(alsa, "snd_pcm_close"));
  bool opens = false;
  if (open != nullptr && close != nullptr) {
    if (setHandler != nullptr) setHandler(IgnoreAlsaMessage);  // no device is no news
    const char* device = std::getenv("AUDIODEV");
    constexpr int kPlayback = 0;     // SND_PCM_STREAM_PLAYBACK
    constexpr int kNonBlocking = 1;  // SND_PCM_NONBLOCK, as SDL opens it
    void* pcm = nullptr;
    opens = open(&pcm, device != nullptr ? device : "default", kPlayback, kNonBlocking) == 0;
    if (opens) close(pcm);
  }
  dlclose(alsa);
  return opens;
}

}  // namespace

// SDL takes ALSA whenever its library loads, device or not. When ALSA has no device, the silent
// output is tried next, and stopping ALSA first waits for its device watcher, which sleeps 100 ms
// at a time: then only the drivers SDL tries before ALSA (the sound servers) are tried, and with
// none of them, the silent output ("dummy"), as before. The drivers after ALSA were never reached
// while its library loaded, and some print to standard error when they find nothing.
std::string DriversToTry() {
  std::string drivers;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* name = SDL_GetAudioDriver(i);
    if (std::strcmp(name, "alsa") == 0) {
      if (AlsaDeviceOpens()) return {};
      return drivers.empty() ? "dummy" : drivers;
    }
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  return {};  // an SDL without ALSA: its own choice
}

}  // namespace sound
