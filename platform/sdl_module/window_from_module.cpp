// The window presenter, from the SDL module.
#include "platform/messages/messages.h"
#include "platform/sdl_module/sdl_module.h"
#include "platform/window/find_desktop.h"
#include "platform/window/window_presenter.h"

namespace window {

std::unique_ptr<console::Presenter> CreateWindowPresenter(std::string* error,
                                                          std::span<const uint8_t> emblemPng) {
  // Without a desktop the window cannot be had: SDL is not loaded for nothing (a start in a
  // terminal without one, which then shows the program there).
  if (std::string drivers; !FindDesktop(&drivers, error)) return nullptr;
  std::string reason;
  const sdl_module::Entries* module = sdl_module::Load(&reason);
  if (module != nullptr) return module->createWindowPresenter(error, emblemPng);
  if (error != nullptr)
    *error = messages::Fill(_("no window can be shown: {reason}"), {{"reason", reason}});
  return nullptr;
}

}  // namespace window
