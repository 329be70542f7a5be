#include <dlfcn.h>

#include "platform/sound/driver_messages.h"

namespace sound {
namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// ALSA prints to standard error when it finds no device. SDL loads it when it starts its audio;
// if it did, its messages are silenced.
void SilenceDriverMessages() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto setHandler =
          reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    setHandler(IgnoreAlsaMessage);
  }
  dlclose(alsa);
}

}  // namespace sound
