#include "platform/window/window_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/raster/render.h"
#include "platform/window/composition.h"
#include "platform/window/desktop.h"
#include "platform/window/display_errors.h"
#include "platform/window/frame_copy.h"
#include "platform/window/frame_dump.h"
#include "platform/window/frame_trace.h"
#include "platform/window/input_translator.h"
#include "platform/window/keyboard_input.h"
#include "platform/window/message_dialog.h"
#include "platform/window/raw_keys.h"
#include "platform/window/surface_painter.h"
#include "platform/window/text_mirror.h"
#include "platform/window/view_geometry.h"
#include "platform/window/window_surface.h"

namespace window {
namespace {

using Clock = std::chrono::steady_clock;
using console::ConsoleHost;

// The console's cursor blink rate.
constexpr auto kBlinkPeriod = std::chrono::milliseconds(530);
// A pause that begins within this time after the last one ended continues its run.
constexpr auto kRunGap = std::chrono::milliseconds(20);

// The room the desktop gives a window on `display`, as the platform tells it: the usable area
// (display 0's when the window's is not known) and a title bar as tall as the desktop draws it.
Room RoomOn(int display) {
  Room room;
  SDL_Rect usable;
  if (UsableArea(display < 0 ? 0 : display, &usable))
    room.usable = Area{usable.x, usable.y, usable.w, usable.h};
  room.desktopScale = DesktopScale(display);
  room.decoration = DecorationHeight(TitleBarHeight(), room.desktopScale);
  room.page = ScaleFitsUsableArea();
  return room;
}

void SetMinimumSize(SDL_Window* window, int frameWidth, int frameHeight, double scale) {
  const Area minimum = MinimumWindowSize(frameWidth, frameHeight, scale);
  SDL_SetWindowMinimumSize(window, minimum.width, minimum.height);
}

// What the presenter draws over the console's pixels: the cursor line and the text an input
// method is composing. Both are the presenter's own, never the host's.
struct Overlay {
  bool cursor = false;
  int x = 0;
  int y = 0;
  int cursorColumns = 1;
  raster::Rgb cursorColour{0, 0, 0};
  std::string composition;
  uint8_t compositionAttr = 7;
  int compositionWidth = 0;  // pixels

  bool operator==(const Overlay&) const = default;

  std::vector<FrameRect> Areas() const {
    std::vector<FrameRect> areas;
    if (cursor) {
      areas.push_back({x * console::kCellWidth, (y + 1) * console::kCellHeight - 1,
                       cursorColumns * console::kCellWidth, 1});
    }
    if (!composition.empty()) {
      // The image is as wide as the text; the area is bounded when it is drawn.
      areas.push_back({x * console::kCellWidth, y * console::kCellHeight, compositionWidth,
                       console::kCellHeight});
    }
    return areas;
  }
};

class WindowPresenter final : public console::Presenter {
 public:
  WindowPresenter(SDL_Window* window, double scale, double desktopScale)
      : window_(window),
        scale_(scale),
        preferredScale_(scale),
        preferredDesktopScale_(desktopScale) {
    blinkToggle_ = Clock::now() + kBlinkPeriod;
  }
  ~WindowPresenter() override { CloseWindow(); }

  void Present(ConsoleHost& host) override;
  void WaitForInput(ConsoleHost& host) override;
  void Pause(ConsoleHost& host, int ms) override;
  void MessageBox(ConsoleHost& host, const std::string& caption, const std::string& text) override;
  void Shutdown(int code) override;

 private:
  std::vector<FrameRect> DrawChangedCells(const ConsoleHost& host, const console::Damage& damage,
                                          bool resized);
  void FollowHost(const ConsoleHost& host, const console::Damage& damage, bool resized);
  void FollowHostSize(int frameWidth, int frameHeight);
  void FollowDesktop();
  bool FetchSurface();
  bool FillsTheScreen() const;
  // The overlay to show now; the areas the last one covered join `dirty` when it changed.
  Overlay TakeOverlay(const ConsoleHost& host, const console::Damage& damage,
                      std::vector<FrameRect>& dirty);
  Overlay CurrentOverlay(const ConsoleHost& host) const;
  // Draws the overlay onto `image`; what was under it is returned, to be put back.
  std::vector<SavedArea> LayOverlay(console::Bitmap& image, const Overlay& overlay) const;
  void PlaceInputMethod(const Overlay& overlay, bool answering);
  void Show(const Overlay& overlay, std::vector<FrameRect> dirty);
  // Waits for events until `deadline` (none: until an event), answering each, with the
  // cursor's blink as the only timer.
  void WaitForEvents(ConsoleHost& host, const Clock::time_point* deadline);
  void HandleEvent(ConsoleHost& host, const SDL_Event& event);
  void HandleWindowEvent(ConsoleHost& host, const SDL_WindowEvent& event);
  void Push(ConsoleHost& host, const Records& records);
  void Blink(const ConsoleHost& host);
  // The console's pixels as the window shows them, at scale 1.
  console::Bitmap ShownPixels() const;
  [[noreturn]] void EndByClose();
  void CloseWindow();

  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  bool shown_ = false;
  bool fullRedraw_ = true;

  double scale_;
  double preferredScale_;  // the user's choice (or the display's fit), kept across console sizes
  double preferredDesktopScale_;  // the desktop's scale when that choice was made
  int requestedWidth_ = 0;        // the size we last asked for, to tell it from the user's resizes
  int requestedHeight_ = 0;
  View view_;
  console::Bitmap
      frame_;  // the console's pixels at scale 1; the overlay lies on it only while painting

  Overlay drawn_;
  Clock::time_point lastPauseDue_{};  // when the last pause was due to end
  Clock::time_point lastPauseEnd_{};  // when it did end
  bool blinkOn_ = true;
  Clock::time_point blinkToggle_;
  int lastCursorX_ = -1;
  int lastCursorY_ = -1;
  bool lastCursorVisible_ = false;
  bool placedAnswering_ = false;  // what the text input was last told (PlaceTextInput)

  KeyboardInput keyboard_;
  InputTranslator pointer_;  // the mouse's records (the keyboard's are keyboard_'s)
  FrameDump dump_;
  FrameTrace trace_;
};

// ---- Presenting --------------------------------------------------------------------------------

void WindowPresenter::Present(ConsoleHost& host) {
  if (!window_) return;
  const console::Damage damage = host.TakeDamage();
  const bool resized = host.PixelWidth() != frame_.width || host.PixelHeight() != frame_.height;
  // 1. The changed cells, drawn into the frame: the areas to show again.
  std::vector<FrameRect> dirty = DrawChangedCells(host, damage, resized);
  MirrorText(host, damage, resized);
  // 2. The window: title, size, first showing; nothing more while it has no surface.
  FollowHost(host, damage, resized);
  if (!FetchSurface()) {
    fullRedraw_ = true;  // drawn whole once a surface is there again
    return;
  }
  // 3. Cursor and composition over the cells: where they were is shown again from the frame.
  const Overlay overlay = TakeOverlay(host, damage, dirty);
  if (!fullRedraw_ && dirty.empty() && overlay == drawn_) return;
  // 4. The changed areas with the overlay over them, painted and shown.
  Show(overlay, dirty);
}

std::vector<FrameRect> WindowPresenter::DrawChangedCells(const ConsoleHost& host,
                                                         const console::Damage& damage,
                                                         bool resized) {
  const int width = host.Width();
  const int height = host.Height();
  std::vector<FrameRect> dirty;
  if (damage.full || resized) {
    raster::RenderCells(host, frame_, 0, 0, width, height);
    fullRedraw_ = true;
    return dirty;
  }
  if (!damage.Any()) return dirty;
  // Each row's runs of changed cells.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      if (!damage.CellDamaged(x, y, width)) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < width && damage.CellDamaged(end, y, width)) ++end;
      raster::RenderCells(host, frame_, x, y, end, y + 1);
      dirty.push_back({x * console::kCellWidth, y * console::kCellHeight,
                       (end - x) * console::kCellWidth, console::kCellHeight});
      x = end;
    }
  }
  return dirty;
}

void WindowPresenter::FollowHost(const ConsoleHost& host, const console::Damage& damage,
                                 bool resized) {
  if (damage.title) SDL_SetWindowTitle(window_, host.Title().c_str());
  if (resized) FollowHostSize(host.PixelWidth(), host.PixelHeight());
  if (!shown_) {
    SDL_ShowWindow(window_);
    shown_ = true;
    fullRedraw_ = true;
  }
}

Overlay WindowPresenter::TakeOverlay(const ConsoleHost& host, const console::Damage& damage,
                                     std::vector<FrameRect>& dirty) {
  if (damage.cursor || host.CursorX() != lastCursorX_ || host.CursorY() != lastCursorY_ ||
      host.CursorVisible() != lastCursorVisible_) {
    // The cursor shows at once wherever it goes, as the console's does.
    blinkOn_ = true;
    blinkToggle_ = Clock::now() + kBlinkPeriod;
    lastCursorX_ = host.CursorX();
    lastCursorY_ = host.CursorY();
    lastCursorVisible_ = host.CursorVisible();
  }
  const Overlay overlay = CurrentOverlay(host);
  if (!(overlay == drawn_)) {
    for (const FrameRect& area : drawn_.Areas()) dirty.push_back(area);
  }
  if (!(overlay == drawn_) || fullRedraw_ || host.CursorVisible() != placedAnswering_) {
    placedAnswering_ = host.CursorVisible();
    PlaceInputMethod(overlay, placedAnswering_);
  }
  return overlay;
}

void WindowPresenter::Show(const Overlay& overlay, std::vector<FrameRect> dirty) {
  for (const FrameRect& area : overlay.Areas()) dirty.push_back(area);
  if (fullRedraw_) dirty = {FrameRect{0, 0, frame_.width, frame_.height}};
  // The overlay lies on the frame while it is painted, then the frame's own pixels go back: one
  // copy of the console's pixels, whatever the window shows over them.
  const std::vector<SavedArea> under = LayOverlay(frame_, overlay);
  if (fullRedraw_) ClearSurface(surface_);
  for (const FrameRect& area : dirty) PaintFrame(surface_, view_, frame_, area);
  for (auto saved = under.rbegin(); saved != under.rend(); ++saved) RestoreArea(frame_, *saved);
  if (fullRedraw_) {
    ShowSurface(window_, surface_, {});
    trace_.Frame(-1);
  } else {
    std::vector<SDL_Rect> rects;
    int cells = 0;
    for (const FrameRect& area : dirty) {
      const SDL_Rect r = WindowRect(surface_, view_, area);
      if (r.w > 0 && r.h > 0) rects.push_back(r);
      cells += (area.w / console::kCellWidth) * (area.h / console::kCellHeight);
    }
    if (!rects.empty()) ShowSurface(window_, surface_, rects);
    trace_.Frame(cells);
  }
  drawn_ = overlay;
  fullRedraw_ = false;
}

void WindowPresenter::FollowHostSize(int frameWidth, int frameHeight) {
  // The console grew or shrank ("mode con"): the window follows at the scale the user chose, or
  // a smaller one when that would not fit the display, and keeps its centre where it was. A
  // maximized or fullscreen window keeps its size and shows the new console filling it. The
  // page's canvas takes the largest scale that the page holds.
  const Room room = RoomOn(SDL_GetWindowDisplayIndex(window_));
  scale_ = ResizedScale(preferredScale_, frameWidth, frameHeight, room);
  Area window;
  SDL_GetWindowPosition(window_, &window.x, &window.y);
  SDL_GetWindowSize(window_, &window.width, &window.height);
  SetMinimumSize(window_, frameWidth, frameHeight, scale_);
  fullRedraw_ = true;
  if (FillsTheScreen()) return;
  const View wanted = View::At(frameWidth, frameHeight, scale_, 0, 0);
  requestedWidth_ = wanted.shownWidth;
  requestedHeight_ = wanted.shownHeight;
  if (window.width == requestedWidth_ && window.height == requestedHeight_) return;
  const Area placed = Recentred(window, requestedWidth_, requestedHeight_, room);
  SDL_SetWindowSize(window_, placed.width, placed.height);
  SDL_SetWindowPosition(window_, placed.x, placed.y);
}

void WindowPresenter::FollowDesktop() {
  // The page's canvas takes the scale that the page's new room holds, drawn anew whatever it is
  // (SDL clears the canvas when the browser window is resized).
  if (ScaleFitsUsableArea()) {
    if (frame_.width > 0) FollowHostSize(frame_.width, frame_.height);
    return;
  }
  // On a monitor where the desktop draws larger (or smaller), the window keeps its size next to
  // other programs: the user's scale times the change, in whole steps, as far as it fits.
  const double desktopScale = DesktopScale(SDL_GetWindowDisplayIndex(window_));
  if (std::abs(desktopScale - preferredDesktopScale_) < 1e-6 || frame_.width == 0) return;
  preferredScale_ = FollowingScale(preferredScale_, preferredDesktopScale_, desktopScale);
  preferredDesktopScale_ = desktopScale;
  FollowHostSize(frame_.width, frame_.height);
}

bool WindowPresenter::FillsTheScreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0;
}

bool WindowPresenter::FetchSurface() {
  // The window's surface is made anew whenever the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  const View view =
      View::InWindow(frame_.width, frame_.height, scale_, FillsTheScreen(), surface->w, surface->h);
  if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_ ||
      view.frameWidth != view_.frameWidth || view.frameHeight != view_.frameHeight ||
      view.shownWidth != view_.shownWidth || view.shownHeight != view_.shownHeight) {
    surface_ = surface;
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    fullRedraw_ = true;
  }
  view_ = view;
  return true;
}

Overlay WindowPresenter::CurrentOverlay(const ConsoleHost& host) const {
  Overlay overlay;
  const int x = host.CursorX();
  const int y = host.CursorY();
  if (x < 0 || y < 0 || x >= host.Width() || y >= host.Height()) return overlay;
  overlay.x = x;
  overlay.y = y;
  if (const std::string& composition = keyboard_.Composition(); !composition.empty()) {
    overlay.composition = composition;
    overlay.compositionAttr = host.Attribute();
    overlay.compositionWidth = RenderComposition(composition, host.Attribute()).width;
    return overlay;
  }
  if (host.CursorVisible() && blinkOn_) {
    const console::Cell& cell = host.CellAt(x, y);
    overlay.cursor = true;
    overlay.cursorColumns =
        (cell.part == console::Cell::Part::Lead && x + 1 < host.Width()) ? 2 : 1;
    overlay.cursorColour = raster::Foreground(cell.attr);
  }
  return overlay;
}

std::vector<SavedArea> WindowPresenter::LayOverlay(console::Bitmap& image,
                                                   const Overlay& overlay) const {
  std::vector<SavedArea> under;
  for (const FrameRect& area : overlay.Areas()) under.push_back(SaveArea(image, area));
  if (overlay.cursor) FillArea(image, overlay.Areas().front(), overlay.cursorColour);
  if (!overlay.composition.empty()) {
    // Only what fits on the cursor's row is shown.
    const console::Bitmap text = RenderComposition(overlay.composition, overlay.compositionAttr);
    CopyImage(text, image, overlay.x * console::kCellWidth, overlay.y * console::kCellHeight);
  }
  return under;
}

void WindowPresenter::PlaceInputMethod(const Overlay& overlay, bool answering) {
  // The input method puts its candidate box by the cell being typed into.
  const SDL_Rect rect =
      WindowRect(surface_, view_,
                 {overlay.x * console::kCellWidth, overlay.y * console::kCellHeight,
                  console::kCellWidth, console::kCellHeight});
  PlaceTextInput(window_, rect, answering);
}

// ---- Waiting -----------------------------------------------------------------------------------

void WindowPresenter::WaitForInput(ConsoleHost& host) {
  // Whatever the desktop has sent already is taken before the program is shown as waiting.
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) HandleEvent(host, event);
  Push(host, keyboard_.Settle(Clock::now()));
  if (host.QueuedRecords() > 0) return;
  lastPauseDue_ = Clock::time_point{};  // a wait for the user ends a run of pauses
  Present(host);
  if (dump_.Wanted() && surface_) dump_.Write(ShownPixels());
  trace_.Wait();
  while (host.QueuedRecords() == 0) WaitForEvents(host, nullptr);
}

void WindowPresenter::Pause(ConsoleHost& host, int ms) {
  // Pauses with little more than drawing between them (the splash's 256 steps) are kept to one
  // schedule: each ends `ms` after the one before was due to end, so neither waking late nor
  // drawing makes the run longer than its pauses. A step that ran late (a slow processor's first
  // frames) is caught up by the next ones, which then wait less or not at all.
  const Clock::time_point now = Clock::now();
  const bool inRun = lastPauseDue_ != Clock::time_point{} && now - lastPauseEnd_ < kRunGap;
  const Clock::time_point deadline =
      (inRun ? lastPauseDue_ : now) + std::chrono::milliseconds(std::max(ms, 0));
  lastPauseDue_ = deadline;
  trace_.Pause(ms);
  Present(host);
  // Events are answered at least once, however short the pause.
  do {
    WaitForEvents(host, &deadline);
  } while (Clock::now() < deadline);
  lastPauseEnd_ = Clock::now();
}

void WindowPresenter::WaitForEvents(ConsoleHost& host, const Clock::time_point* deadline) {
  const bool blinking = host.CursorVisible() && keyboard_.Composition().empty();
  const Clock::time_point now = Clock::now();
  Clock::time_point until = Clock::time_point::max();
  if (deadline) until = *deadline;
  if (blinking) until = std::min(until, blinkToggle_);
  if (const auto undecided = keyboard_.Deadline()) until = std::min(until, *undecided);

  SDL_Event event;
  bool got = false;
  if (until == Clock::time_point::max()) {
    got = SDL_WaitEvent(&event) == 1;
  } else {
    // Whole milliseconds, rounded down so that no pause runs long; the last fraction of a
    // millisecond is slept off exactly.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    if (left >= 1) {
      got = WaitEventTimeout(&event, static_cast<int>(left));
    } else {
      got = SDL_PollEvent(&event) == 1;
      if (!got) std::this_thread::sleep_until(until);
    }
  }
  if (got) {
    HandleEvent(host, event);
    while (SDL_PollEvent(&event) == 1) HandleEvent(host, event);
  }
  // Everything that followed the last key press so far is in: it can be judged.
  Push(host, keyboard_.Settle(Clock::now()));
  Blink(host);
  Present(host);
}

void WindowPresenter::Blink(const ConsoleHost& host) {
  const Clock::time_point now = Clock::now();
  if (now < blinkToggle_) return;
  if (host.CursorVisible()) blinkOn_ = !blinkOn_;
  blinkToggle_ = now + kBlinkPeriod;
}

// ---- Events ------------------------------------------------------------------------------------

void WindowPresenter::HandleEvent(ConsoleHost& host, const SDL_Event& event) {
  if (DesktopChanged(event)) {
    FollowDesktop();
    return;
  }
  switch (event.type) {
    case SDL_QUIT: EndByClose();
    case SDL_WINDOWEVENT: HandleWindowEvent(host, event.window); break;
    case SDL_SYSWMEVENT:
      if (const auto press = RawKeyPressOf(event.syswm.msg))
        Push(host, keyboard_.RawPress(*press, event.syswm.timestamp, Clock::now()));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: Push(host, keyboard_.Key(event.key)); break;
    case SDL_TEXTINPUT: Push(host, keyboard_.Committed(event.text.text)); break;
    case SDL_TEXTEDITING: Push(host, keyboard_.Composing(event.edit.text)); break;
    case SDL_MOUSEMOTION:
      Push(host, pointer_.Motion(view_.CellAt(event.motion.x, event.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      Push(host, pointer_.Button(view_.CellAt(event.button.x, event.button.y), event.button.button,
                                 event.type == SDL_MOUSEBUTTONDOWN, event.button.clicks));
      break;
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      Push(host, pointer_.Wheel(view_.CellAt(event.wheel.mouseX, event.wheel.mouseY), notches));
      break;
    }
    default: break;
  }
}

void WindowPresenter::HandleWindowEvent(ConsoleHost& host, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: EndByClose();
    case SDL_WINDOWEVENT_RESIZED:
      // The user's own resize picks the scale that fits it; ours only confirms the request. A
      // maximized window fills itself and leaves the user's scale for when it is restored.
      if ((event.data1 != requestedWidth_ || event.data2 != requestedHeight_) &&
          !FillsTheScreen()) {
        scale_ = FitScale(frame_.width, frame_.height, event.data1, event.data2);
        preferredScale_ = scale_;
        preferredDesktopScale_ = DesktopScale(SDL_GetWindowDisplayIndex(window_));
        requestedWidth_ = requestedHeight_ = 0;
      }
      fullRedraw_ = true;
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: FollowDesktop(); break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_SHOWN:
      if (!ShowingKeepsPixels()) fullRedraw_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: fullRedraw_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: host.PushInput(console::InputRecord::Focus()); break;
    case SDL_WINDOWEVENT_LEAVE: pointer_.Motion(std::nullopt); break;
    default: break;
  }
}

void WindowPresenter::Push(ConsoleHost& host, const Records& records) {
  for (const console::InputRecord& record : records) {
    if (record.kind == console::InputRecord::Kind::Mouse) trace_.Mouse(record.x, record.y);
    host.PushInput(record);
  }
}

// ---- Boxes and the end -------------------------------------------------------------------------

void WindowPresenter::MessageBox(ConsoleHost& host, const std::string& caption,
                                 const std::string& text) {
  Present(host);
  DialogOwner owner;
  owner.window = window_;
  owner.scale = std::max(1, static_cast<int>(scale_));
  owner.redraw = [this, &host] {
    fullRedraw_ = true;
    Present(host);
  };
  owner.closed = [this] { EndByClose(); };
  if (!window_ || !ShowMessageDialog(owner, caption, text)) {
    // No dialog could be shown: the message is not lost.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
  fullRedraw_ = true;
}

void WindowPresenter::Shutdown(int /*code*/) { CloseWindow(); }

void WindowPresenter::EndByClose() {
  CloseWindow();
  std::exit(kClosedStatus);
}

void WindowPresenter::CloseWindow() {
  if (!window_) return;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  surface_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

console::Bitmap WindowPresenter::ShownPixels() const {
  // At a fractional scale the window's pixels are blends: the pixels they were made from instead.
  if (view_.scale > 0) return ReadBack(surface_, view_);
  console::Bitmap shown = frame_;
  LayOverlay(shown, drawn_);
  return shown;
}

}  // namespace

// ---- Creation ----------------------------------------------------------------------------------

std::unique_ptr<console::Presenter> CreateWindowPresenter(std::string* error,
                                                          std::span<const uint8_t> emblemPng) {
  if (!ChooseVideoDriver(error)) return nullptr;
  // The window's own surface, drawn by the processor: quick to start, small, never waiting
  // for vertical sync (an OpenGL path costs hundreds of milliseconds and megabytes here).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Signals end the program through platform/signals, even while a message box is up; SDL's own
  // handlers would only queue a quit event that nothing reads until the box is closed.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error)
      *error =
          "no display for a window: cannot open " + DesktopName() + " (" + SDL_GetError() + ")";
    return nullptr;
  }

  const int frameWidth = 90 * console::kCellWidth;
  const int frameHeight = 30 * console::kCellHeight;
  // The first scale: the largest whole step that fits the display's real pixels, room kept for
  // a title bar as tall as the desktop draws it there.
  const Room room = RoomOn(0);
  const double scale = RoomFitScale(frameWidth, frameHeight, room).value_or(1);
  const View shown = View::At(frameWidth, frameHeight, scale, 0, 0);
  SDL_Window* window =
      SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shown.shownWidth,
                       shown.shownHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SetMinimumSize(window, frameWidth, frameHeight, scale);
  ShowEmblem(window, emblemPng);
  SDL_StartTextInput();
  EnableRawKeyPresses();  // after SDL's video starts, which turns them off
  IgnoreSendsToGoneWindows();
  return std::make_unique<WindowPresenter>(window, scale, room.desktopScale);
}

}  // namespace window
