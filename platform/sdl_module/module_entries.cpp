// The SDL module's one export: the window presenter's and the sound engine's entry points.
#include "platform/sdl_module/sdl_module.h"
#include "platform/window/window_presenter.h"

extern "C" __attribute__((visibility("default"))) const sdl_module::Entries*
tarvelin_sdl_module_entries() {
  static const sdl_module::Entries entries{
      sizeof(sdl_module::Entries), window::CreateWindowPresenter,
      sound::CreateSystem,         sound::InitSystem,
      sound::CreateSound,          sound::PlaySound,
      sound::ReleaseThreadState,   sound::ReleaseSystem,
      sound::CountPlayingChannels, sound::GetChannelIndex,
      sound::GetChannelSound,
  };
  return &entries;
}
