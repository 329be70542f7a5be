#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/raster/palette.h"
#include "platform/window/frame_copy.h"
#include "platform/window/message_dialog.h"
#include "platform/window/surface_painter.h"
#include "platform/window/text_image.h"
#include "platform/window/view_geometry.h"

// SDL's own box on X11 places itself by the owner's position counted twice where no window
// manager frames the owner, and a third of the way down: far from the window. This one is a
// dialog window of ours, placed centred on the owner before it is shown.
namespace window {
namespace {

// The layout in console pixels (scale 1).
constexpr int kMargin = 16;
constexpr int kMaxColumns = 60;  // longer lines wrap between words
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr const char* kButtonText = "확인";
constexpr raster::Rgb kTextColour = raster::Foreground(7);
constexpr raster::Rgb kButtonColour = raster::Foreground(15);

// The code points of a UTF-8 text, each as its own string.
std::vector<std::string> Characters(std::string_view utf8) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < utf8.size();) {
    size_t end = i + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    characters.emplace_back(utf8.substr(i, end - i));
    i = end;
  }
  return characters;
}

// The text in lines of at most kMaxColumns columns: its own line breaks kept, long lines broken
// between words, a word longer than a line between characters.
std::vector<std::string> WrapLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line;
    for (const std::string& character :
         Characters(std::string_view(text).substr(start, end - start))) {
      const std::string longer = line + character;
      if (TextColumns(longer) <= kMaxColumns) {
        line = longer;
        continue;
      }
      const size_t blank = line.rfind(' ');
      if (character != " " && blank != std::string::npos && blank > 0) {
        lines.push_back(line.substr(0, blank));
        line = line.substr(blank + 1) + character;
      } else {
        lines.push_back(line);
        line = character == " " ? "" : character;
      }
    }
    lines.push_back(line);
    start = end + 1;
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

struct DialogPicture {
  console::Bitmap image;
  FrameRect button;
};

DialogPicture DrawDialog(const std::vector<std::string>& lines) {
  int columns = TextColumns(kButtonText);
  for (const std::string& line : lines) columns = std::max(columns, TextColumns(line));
  DialogPicture dialog;
  console::Bitmap& image = dialog.image;
  image.width = std::max(columns * console::kCellWidth, kButtonWidth) + 2 * kMargin;
  image.height = kMargin + static_cast<int>(lines.size()) * console::kCellHeight + kMargin +
                 kButtonHeight + kMargin;
  image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    CopyImage(RenderText(lines[i], kTextColour), image, kMargin,
              kMargin + static_cast<int>(i) * console::kCellHeight);
  }
  FrameRect& b = dialog.button;
  b = {(image.width - kButtonWidth) / 2, image.height - kMargin - kButtonHeight, kButtonWidth,
       kButtonHeight};
  FillArea(image, {b.x, b.y, b.w, 1}, kTextColour);
  FillArea(image, {b.x, b.y + b.h - 1, b.w, 1}, kTextColour);
  FillArea(image, {b.x, b.y, 1, b.h}, kTextColour);
  FillArea(image, {b.x + b.w - 1, b.y, 1, b.h}, kTextColour);
  const console::Bitmap label = RenderText(kButtonText, kButtonColour);
  CopyImage(label, image, b.x + (b.w - label.width) / 2, b.y + (b.h - label.height) / 2);
  return dialog;
}

void Paint(SDL_Window* window, const console::Bitmap& image, int scale) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  const View view = View::At(image.width, image.height, scale, surface->w, surface->h);
  ClearSurface(surface);
  PaintFrame(surface, view, image, {0, 0, image.width, image.height});
  SDL_UpdateWindowSurface(window);
}

// A window of the dialog type (the window manager gives it a dialog's frame and keeps it with
// its owner), hidden until it is placed.
SDL_Window* CreateDialogWindow(const std::string& caption, int width, int height, int x, int y) {
  const char* hint = SDL_GetHint(SDL_HINT_X11_WINDOW_TYPE);
  const std::string previous = hint ? hint : "";
  SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
  SDL_Window* window = SDL_CreateWindow(caption.c_str(), x, y, width, height,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
  SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, previous.empty() ? nullptr : previous.c_str());
  return window;
}

bool Closes(const SDL_Event& event, Uint32 dialogId, const View& view, FrameRect button) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.windowID != dialogId) return false;
      switch (event.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
        case SDLK_ESCAPE: return true;
        default: return false;
      }
    case SDL_MOUSEBUTTONUP: {
      if (event.button.windowID != dialogId || event.button.button != SDL_BUTTON_LEFT) return false;
      const int x = (event.button.x - view.offsetX) / view.scale;
      const int y = (event.button.y - view.offsetY) / view.scale;
      return x >= button.x && x < button.x + button.w && y >= button.y && y < button.y + button.h;
    }
    case SDL_WINDOWEVENT:
      return event.window.windowID == dialogId && event.window.event == SDL_WINDOWEVENT_CLOSE;
    default: return false;
  }
}

}  // namespace

bool ShowMessageDialog(const DialogOwner& owner, const std::string& caption,
                       const std::string& text) {
  const DialogPicture dialog = DrawDialog(WrapLines(text));
  const int scale = std::max(owner.scale, 1);
  const int width = dialog.image.width * scale;
  const int height = dialog.image.height * scale;
  int ownerX = 0, ownerY = 0, ownerWidth = 0, ownerHeight = 0;
  SDL_GetWindowPosition(owner.window, &ownerX, &ownerY);
  SDL_GetWindowSize(owner.window, &ownerWidth, &ownerHeight);
  SDL_Window* window = CreateDialogWindow(caption, width, height, ownerX + (ownerWidth - width) / 2,
                                          ownerY + (ownerHeight - height) / 2);
  if (!window) return false;
  SDL_SetWindowModalFor(window, owner.window);
  // Keys go to the dialog as they are, not through an input method that might keep them.
  SDL_StopTextInput();
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  const Uint32 dialogId = SDL_GetWindowID(window);
  const Uint32 ownerId = SDL_GetWindowID(owner.window);
  const View view = View::At(dialog.image.width, dialog.image.height, scale, width, height);
  Paint(window, dialog.image, scale);

  SDL_Event event;
  while (SDL_WaitEvent(&event) == 1) {
    if (Closes(event, dialogId, view, dialog.button)) break;
    if (event.type == SDL_QUIT) owner.closed();
    if (event.type != SDL_WINDOWEVENT) continue;
    if (event.window.windowID == dialogId && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      Paint(window, dialog.image, scale);
    } else if (event.window.windowID == ownerId) {
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) owner.closed();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        owner.redraw();
      }
    }
  }
  SDL_DestroyWindow(window);
  SDL_StartTextInput();
  return true;
}

}  // namespace window
