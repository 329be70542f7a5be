#include "platform/terminal/terminal_presenter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/console/console_host.h"
#include "platform/messages/messages.h"
#include "platform/terminal/block_painter.h"
#include "platform/terminal/input_parser.h"
#include "platform/terminal/message_box_view.h"
#include "platform/terminal/picture_painter.h"
#include "platform/terminal/scaled_console.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_probe.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_traits.h"

namespace terminal {

using console::ConsoleHost;
using console::InputRecord;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

namespace {

// Asked again at every change of the terminal's size: a font changed with Ctrl+- changes the
// cell size along with the number of cells.
constexpr char kCellSizeQueries[] = "\x1B[16t\x1B[14t";
// Pauses that follow each other this closely keep their total length despite the drawing
// between them (the splash is 256 pauses of 10 ms).
constexpr auto kPauseChain = milliseconds(20);
// The link's pace is measured on large frames: the device attributes asked after one come back
// only once the terminal has taken all of it. Slower than this, and later than a moment that no
// busy but fast terminal takes, pictures go as block symbols.
constexpr size_t kPaceFrameBytes = 4 * 1024;
constexpr double kSlowLinkBytesPerSecond = 24 * 1024;
constexpr double kSlowLinkSeconds = 0.5;
constexpr int kPaceSamples = 3;
constexpr size_t kSettlingBytes = 32 * 1024;
constexpr char kAttributesQuery[] = "\x1B[c";
// Before its first frame a terminal that shows pictures is sent this many NUL bytes, which
// terminals drop unseen (the padding of old), and the device attributes asked after them: the
// answer comes later than kSlowLinkSeconds exactly where the link takes less than
// kSlowLinkBytesPerSecond, so the splash's first picture already goes in the lighter mode. A
// local terminal takes them in well under a millisecond, while start-up pauses anyway.
constexpr size_t kLinkCheckBytes = static_cast<size_t>(kSlowLinkBytesPerSecond * kSlowLinkSeconds);
// Longer than this without the answer, and the link is taken as slow without it: slower than
// 12 KB in 4 s (24 kbit/s).
constexpr auto kLinkCheckPatience = std::chrono::seconds(4);
// A terminal that has gone away (hang-up) ends the program the way SIGHUP would.
constexpr int kHangUpStatus = 129;
// Ctrl+C: the status of a program ended by the interrupt.
constexpr int kInterruptStatus = 130;

bool IsInterruptKey(const InputRecord& r) {
  return r.kind == InputRecord::Kind::Key && r.keyDown && r.character == 3;
}

class TerminalPresenter final : public console::Presenter {
 public:
  TerminalPresenter(const TerminalTraits& traits, InputParser parser,
                    std::vector<console::InputRecord> typed);

  void Present(console::ConsoleHost& host) override;
  void WaitForInput(console::ConsoleHost& host) override;
  void Pause(console::ConsoleHost& host, int ms) override;
  void MessageBox(console::ConsoleHost& host, const std::string& caption,
                  const std::string& text) override;
  void Shutdown(int code) override;

 private:
  // Waits up to `timeout` for the terminal and returns what it sent. A resize
  // or a return from a stop is handled on the way (everything drawn anew); a terminal that has
  // gone ends the program.
  std::vector<TerminalEvent> ReadEvents(console::ConsoleHost& host,
                                        std::chrono::microseconds timeout);
  std::vector<TerminalEvent> ReadEvents(console::ConsoleHost& host);  // until something comes
  void DeliverTyped(console::ConsoleHost& host);
  // Passes records on to the host; Ctrl+C ends the program as the terminal's interrupt would.
  void Deliver(console::ConsoleHost& host, std::vector<TerminalEvent> events);
  void Redraw(console::ConsoleHost& host);
  // Writes a frame; now and then asks the terminal to say when it has taken it, to learn the
  // link's pace.
  void Send(const std::string& out);
  // The answer to that came: over a slow link the pictures go as block symbols from now on.
  void TakePace(console::ConsoleHost& host);
  // Sends what measures the link before the first frame (a terminal that shows pictures only).
  void StartLinkCheck();
  // Waits for the answer to that, the first time the program waits: nothing is drawn in pictures
  // before the link's pace is known.
  void FinishLinkCheck(console::ConsoleHost& host);
  // The link is too slow for pictures (`kilobits` a second): block symbols from now on, said once.
  void FallBack(console::ConsoleHost& host, double kilobits);
  void TakeSize();
  bool Fits(const console::ConsoleHost& host) const;
  // Whether the terminal shows pictures, so that a console larger than it can go as one.
  bool CanScale() const {
    return traits_.pictures == PictureMode::Kitty || traits_.pictures == PictureMode::Sixel;
  }
  void PresentScaled(console::ConsoleHost& host, const console::Damage& damage, std::string& out);
  void ShowSizeNotice(console::ConsoleHost& host);
  // The terminal's answer about its cell size: pictures are drawn anew when it changed.
  void TakeCellSize(const TerminalEvent& answer, console::ConsoleHost& host);
  [[noreturn]] void Interrupted(console::ConsoleHost& host);

  TerminalTraits traits_;
  ScreenWriter writer_;
  InputParser parser_;
  std::unique_ptr<PicturePainter> painter_;
  ScaledConsole scaled_;
  bool scaledShown_ = false;           // the console shows as one scaled picture
  std::array<int, 4> scaledLayout_{};  // console and terminal sizes it was drawn for
  bool pacePending_ = false;           // the device attributes asked after a large frame
  size_t paceBytes_ = 0;
  std::chrono::steady_clock::time_point paceSent_{};
  int paceSamples_ = 0;                      // fast answers over large frames so far
  bool linkChecking_ = false;                // the check before the first frame is out
  std::vector<console::InputRecord> typed_;  // arrived while we probed the terminal
  TerminalSession::Size size_;
  bool clearFirst_ = true;  // the next frame starts from a cleared screen
  bool redrawAll_ = false;  // the next frame checks every cell
  bool noticeShown_ = false;
  bool noticeWayBack_ = false;  // the notice shown says that Escape or a click goes back
  bool titleShown_ = false;
  const MessageBoxView* box_ = nullptr;  // while a message box is open
  std::chrono::steady_clock::time_point pauseEnd_{};
  std::chrono::steady_clock::time_point lastInput_ =
      std::chrono::steady_clock::now();  // bytes last read
};

}  // namespace

std::unique_ptr<console::Presenter> CreateTerminalPresenter(std::string* error) {
  if (!TerminalSession::Start(error)) return nullptr;
  InputParser parser;
  std::vector<InputRecord> typed;
  TerminalTraits traits = ProbeTerminal(parser, typed);
  // Where the block painter's libraries cannot be had, a terminal without graphics shows the
  // text alone, as one whose pictures are turned off.
  if (traits.pictures == PictureMode::Blocks && !BlockPainterAvailable())
    traits.pictures = PictureMode::None;
  return std::make_unique<TerminalPresenter>(traits, std::move(parser), std::move(typed));
}

TerminalPresenter::TerminalPresenter(const TerminalTraits& traits, InputParser parser,
                                     std::vector<InputRecord> typed)
    : traits_(traits),
      writer_(traits.ambiguous, traits.pictures),
      parser_(std::move(parser)),
      painter_(MakePicturePainter(traits)),
      scaled_(traits),
      typed_(std::move(typed)) {
  if (painter_) TerminalSession::AddRestoreBytes(painter_->Farewell());
  // The scaled console's kitty tiles go with the pictures' farewell where it is the same.
  if (traits.pictures == PictureMode::Kitty &&
      (!painter_ || painter_->Farewell() != ScaledConsole::Farewell()))
    TerminalSession::AddRestoreBytes(ScaledConsole::Farewell());
  writer_.SetTrueColour(traits.trueColour);
  TakeSize();
  StartLinkCheck();
}

void TerminalPresenter::TakeSize() {
  TerminalSession::Size size = TerminalSession::QuerySize();
  if (size.columns <= 0 || size.rows <= 0) {
    size.columns = 80;
    size.rows = 24;
  }
  if (size.columns == size_.columns && size.rows == size_.rows) return;
  const bool first = size_.columns == 0;
  size_ = size;
  if (!first && painter_ && traits_.pictures != PictureMode::Blocks)
    TerminalSession::Write(kCellSizeQueries);
  writer_.SetTerminalSize(size.columns, size.rows);
  clearFirst_ = true;
  noticeShown_ = false;
}

bool TerminalPresenter::Fits(const ConsoleHost& host) const {
  return size_.columns >= host.Width() && size_.rows >= host.Height();
}

void TerminalPresenter::Present(ConsoleHost& host) {
  console::Damage damage = host.TakeDamage();
  std::string out;
  if (damage.title || !titleShown_) {
    out += "\x1B]2;" + ToUtf8(SafeText(host.Title())) + "\x1B\\";
    titleShown_ = true;
  }
  if (!Fits(host) && CanScale()) {
    PresentScaled(host, damage, out);
    Send(out);
    return;
  }
  if (scaledShown_) {
    // Large enough again: the cells come back.
    scaledShown_ = false;
    clearFirst_ = true;
  }
  if (!Fits(host)) {
    TerminalSession::Write(out);
    ShowSizeNotice(host);
    if (!Fits(host)) return;
    out.clear();
  }
  if (noticeShown_) {
    noticeShown_ = false;
    clearFirst_ = true;
    // A screen that draws part of itself only after its next input record (company search's
    // labels) shows whole at once, as a console that was resized would tell it.
    host.PushInput(InputRecord::Focus());
  }
  if (clearFirst_) {
    writer_.ClearScreen(out);
    if (painter_) painter_->Reset(out);
    clearFirst_ = false;
    redrawAll_ = true;
  }
  if (redrawAll_) {
    damage.full = true;
    redrawAll_ = false;
  }
  const std::vector<GridPos> cells = writer_.Draw(host, damage, out);
  if (painter_) painter_->Paint(host, cells, writer_, out);
  if (box_) {
    out += box_->Draw();
    writer_.ForgetColours();
    writer_.ForgetCursorPosition();
    writer_.HideCursor(out);
  } else {
    writer_.ShowCursor(host, out);
  }
  Send(out);
}

void TerminalPresenter::Send(const std::string& out) {
  if (out.empty()) return;
  const auto start = Clock::now();
  TerminalSession::Write(out);
  // A frame large enough to take a while over a slow link, timed alone: what was written before
  // it, still on its way, can only make the link look slower than it is, never faster.
  if (traits_.forced || traits_.roundTripMs < 0 || !CanScale() || paceSamples_ >= kPaceSamples ||
      pacePending_ || out.size() < kPaceFrameBytes)
    return;
  TerminalSession::Write(kAttributesQuery);
  TerminalSession::AttributesAsked();
  pacePending_ = true;
  paceBytes_ = out.size();
  paceSent_ = start;
}

void TerminalPresenter::StartLinkCheck() {
  if (traits_.forced || traits_.roundTripMs < 0 || !CanScale()) return;
  paceSent_ = Clock::now();
  TerminalSession::Write(std::string(kLinkCheckBytes, '\0') + kAttributesQuery);
  TerminalSession::AttributesAsked();
  pacePending_ = true;
  paceBytes_ = kLinkCheckBytes;
  linkChecking_ = true;
}

void TerminalPresenter::FinishLinkCheck(ConsoleHost& host) {
  while (linkChecking_ && pacePending_) {
    const auto left = paceSent_ + kLinkCheckPatience - Clock::now();
    if (left.count() <= 0) {
      // The answer still to come is taken when it comes, the fall-back already made.
      const double seconds = std::chrono::duration<double>(Clock::now() - paceSent_).count();
      FallBack(host, static_cast<double>(paceBytes_) * 8 / 1000 / seconds);
      break;
    }
    Deliver(host,
            ReadEvents(host, std::chrono::duration_cast<microseconds>(left) + microseconds(1)));
  }
  linkChecking_ = false;
}

void TerminalPresenter::TakePace(ConsoleHost& host) {
  if (!pacePending_) return;
  pacePending_ = false;
  TerminalSession::AttributesAnswered();
  if (!CanScale()) return;  // the link check's late answer, after its fall-back
  const double seconds = std::chrono::duration<double>(Clock::now() - paceSent_).count() -
                         traits_.roundTripMs / 1000.0;
  if (seconds < kSlowLinkSeconds ||
      static_cast<double>(paceBytes_) / seconds >= kSlowLinkBytesPerSecond) {
    // Fast enough: a few such answers over large frames settle it.
    if (paceBytes_ >= kSettlingBytes) ++paceSamples_;
    return;
  }
  FallBack(host, static_cast<double>(paceBytes_) * 8 / 1000 / seconds);
}

void TerminalPresenter::FallBack(ConsoleHost& host, double kilobits) {
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.0f", kilobits);
  std::fprintf(
      stderr, "tarvelin: %s\n",
      messages::Fill(_("the terminal takes about {rate} kbit/s, too slow for pictures: "
                       "they went as block symbols ({variable}={mode} keeps them)"),
                     {{"rate", rate},
                      {"variable", kGraphicsVariable},
                      {"mode", traits_.pictures == PictureMode::Kitty ? "kitty" : "sixel"}})
          .c_str());
  traits_.pictures = BlockPainterAvailable() ? PictureMode::Blocks : PictureMode::None;
  // In the 256-colour palette too: the block symbols' colours take about 40 % fewer bytes than in
  // 24-bit colour.
  traits_.trueColour = false;
  writer_ = ScreenWriter(traits_.ambiguous, traits_.pictures);
  writer_.SetTrueColour(traits_.trueColour);
  writer_.SetTerminalSize(size_.columns, size_.rows);
  painter_ = MakePicturePainter(traits_);
  scaledShown_ = false;
  clearFirst_ = true;
  Present(host);
}

void TerminalPresenter::PresentScaled(ConsoleHost& host, const console::Damage& damage,
                                      std::string& out) {
  console::Damage shown = damage;
  // A new console size (the menu's, company search's) or terminal size starts from a cleared
  // screen: the last picture may reach past the new one.
  const std::array<int, 4> layout = {host.Width(), host.Height(), size_.columns, size_.rows};
  if (!scaledShown_ || clearFirst_ || noticeShown_ || layout != scaledLayout_) {
    scaledLayout_ = layout;
    writer_.ClearScreen(out);
    if (painter_) painter_->Reset(out);
    scaled_.Reset();
    scaledShown_ = true;
    clearFirst_ = false;
    noticeShown_ = false;
    redrawAll_ = false;
    shown.full = true;
  }
  if (redrawAll_) {
    shown.full = true;
    redrawAll_ = false;
  }
  scaled_.Paint(host, shown, size_.columns, size_.rows, writer_, out);
  if (box_) {
    scaled_.Uncover({box_->Left(), box_->Top(), box_->Width(), box_->Height()}, out);
    out += box_->Draw();
    writer_.ForgetColours();
    writer_.ForgetCursorPosition();
    writer_.HideCursor(out);
    return;
  }
  // The cursor, and with it an input method's composition, over the cell where the answer is
  // typed.
  if (!host.CursorVisible()) {
    writer_.HideCursor(out);
    return;
  }
  const GridPos at = scaled_.ToTerminal(host.CursorX(), host.CursorY());
  writer_.ShowCursorAt(std::min(at.x, size_.columns - 1), std::min(at.y, size_.rows - 1), out);
}

void TerminalPresenter::ShowSizeNotice(ConsoleHost& host) {
  const bool wayBack = host.WayBackCell().offered;
  if (noticeShown_ && noticeWayBack_ == wayBack) return;
  TerminalSession::Write(SizeNotice(size_.columns, size_.rows, host.Width(), host.Height(), wayBack,
                                    traits_.ambiguous));
  writer_.ForgetAll();
  noticeShown_ = true;
  noticeWayBack_ = wayBack;
}

void TerminalPresenter::TakeCellSize(const TerminalEvent& answer, ConsoleHost& host) {
  if (answer.params.size() < 2) return;
  int width = answer.params[1], height = answer.params[0];
  if (answer.kind == TerminalEvent::Kind::AreaPixels) {
    // The text area only where the terminal does not tell its cells.
    if (traits_.cellSizeAnswered || size_.columns <= 0 || size_.rows <= 0) return;
    width /= size_.columns;
    height /= size_.rows;
  } else {
    traits_.cellSizeAnswered = true;
  }
  if (width < 2 || height < 4 || width > 200 || height > 400) return;
  if (width == traits_.cellWidth && height == traits_.cellHeight) return;
  traits_.cellWidth = width;
  traits_.cellHeight = height;
  // Every picture goes again at the new size, on a cleared screen.
  painter_ = MakePicturePainter(traits_);
  clearFirst_ = true;
  Present(host);
}

std::vector<TerminalEvent> TerminalPresenter::ReadEvents(ConsoleHost& host, microseconds timeout) {
  // What the parser holds back waits until the terminal has been quiet for its patience, counted
  // from the last bytes: a wait without end (negative) is cut short too, or a lone Escape would
  // wait for the next key.
  const auto expiry = lastInput_ + parser_.Patience();
  if (parser_.Pending()) {
    const auto left =
        std::chrono::duration_cast<microseconds>(expiry - Clock::now()) + microseconds(1);
    if (left.count() <= 1) return parser_.Expire();
    if (timeout.count() < 0 || timeout > left) timeout = left;
  }
  const TerminalSession::Ready ready = TerminalSession::WaitForInput(timeout);
  if (ready.wake) {
    // Resized, or back from a stop: take the size again and draw everything anew.
    TerminalSession::TakeWake();
    TakeSize();
    clearFirst_ = true;
    Present(host);
  }
  if (ready.input) {
    char buffer[4096];
    const long n = TerminalSession::ReadInput(buffer, sizeof buffer);
    if (n > 0) {
      lastInput_ = Clock::now();
      return parser_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
    }
    if (n == 0) host.Exit(kHangUpStatus);
    return {};
  }
  if (!ready.wake && parser_.Pending() && Clock::now() >= expiry) return parser_.Expire();
  return {};
}

std::vector<TerminalEvent> TerminalPresenter::ReadEvents(ConsoleHost& host) {
  return ReadEvents(host, microseconds(-1));
}

void TerminalPresenter::Interrupted(ConsoleHost& host) {
  box_ = nullptr;
  host.Exit(kInterruptStatus);
}

void TerminalPresenter::Deliver(ConsoleHost& host, std::vector<TerminalEvent> events) {
  for (TerminalEvent& e : events) {
    if (e.kind == TerminalEvent::Kind::Interrupt) Interrupted(host);
    if (e.kind == TerminalEvent::Kind::Suspend) TerminalSession::Suspend();
    if (e.kind == TerminalEvent::Kind::CellPixels || e.kind == TerminalEvent::Kind::AreaPixels)
      TakeCellSize(e, host);
    if (e.kind == TerminalEvent::Kind::DeviceAttributes) TakePace(host);
    if (e.kind != TerminalEvent::Kind::Records) continue;  // other late answers to our queries
    for (InputRecord r : e.records) {
      if (scaledShown_ && r.kind == InputRecord::Kind::Mouse) {
        const GridPos at = scaled_.ToConsole(r.x, r.y);
        r.x = static_cast<int16_t>(at.x);
        r.y = static_cast<int16_t>(at.y);
      }
      if (noticeShown_) {
        // While the console cannot be seen, Escape or a click leaves the screen where it offers a
        // way back; any other click could only land somewhere unintended.
        const ConsoleHost::WayBack& back = host.WayBackCell();
        const bool escape =
            r.kind == InputRecord::Kind::Key && r.keyDown && r.keyCode == InputRecord::kEscape;
        const bool click = r.kind == InputRecord::Kind::Mouse && r.flags == 0 &&
                           (r.buttons & InputRecord::kLeftButton);
        if (back.offered && (escape || click)) {
          host.PushInput(InputRecord::Mouse(back.x, back.y, InputRecord::kLeftButton, 0));
          continue;
        }
        if (r.kind == InputRecord::Kind::Mouse) continue;
      }
      host.PushInput(r);
    }
  }
}

void TerminalPresenter::DeliverTyped(ConsoleHost& host) {
  std::vector<InputRecord> typed;
  typed.swap(typed_);
  for (const InputRecord& r : typed) {
    if (IsInterruptKey(r)) Interrupted(host);
    host.PushInput(r);
  }
}

void TerminalPresenter::WaitForInput(ConsoleHost& host) {
  const size_t before = host.QueuedRecords();
  DeliverTyped(host);
  FinishLinkCheck(host);
  while (host.QueuedRecords() <= before) Deliver(host, ReadEvents(host));
}

void TerminalPresenter::Pause(ConsoleHost& host, int ms) {
  DeliverTyped(host);
  const auto now = Clock::now();
  const auto start = now - pauseEnd_ < kPauseChain ? pauseEnd_ : now;
  const auto deadline = start + milliseconds(std::max(ms, 0));
  pauseEnd_ = deadline;
  Present(host);
  for (auto t = Clock::now(); t < deadline; t = Clock::now())
    Deliver(host, ReadEvents(host, std::chrono::duration_cast<microseconds>(deadline - t) +
                                       microseconds(1)));
  FinishLinkCheck(host);
}

void TerminalPresenter::MessageBox(ConsoleHost& host, const std::string& caption,
                                   const std::string& text) {
  const MessageBoxView view(caption, text, std::min(host.Width(), size_.columns),
                            std::min(host.Height(), size_.rows), traits_.ambiguous);
  box_ = &view;
  Present(host);
  bool closed = false;
  while (!closed) {
    for (const TerminalEvent& e : ReadEvents(host)) {
      if (e.kind == TerminalEvent::Kind::Interrupt) Interrupted(host);
      if (e.kind == TerminalEvent::Kind::Suspend)
        TerminalSession::Suspend();  // back with the box drawn
      for (const InputRecord& r : e.records) {
        const bool key = r.kind == InputRecord::Kind::Key && r.keyDown &&
                         (r.keyCode == InputRecord::kEnter || r.keyCode == InputRecord::kEscape ||
                          r.keyCode == InputRecord::kSpace);
        const bool click = r.kind == InputRecord::Kind::Mouse && r.flags == 0 &&
                           (r.buttons & InputRecord::kLeftButton) && view.OnButton(r.x, r.y);
        closed = closed || key || click;
      }
    }
  }
  box_ = nullptr;
  // The cells under the box show the console again.
  for (int y = view.Top(); y < view.Top() + view.Height(); ++y)
    for (int x = view.Left(); x < view.Left() + view.Width(); ++x) writer_.ForgetCell(x, y);
  redrawAll_ = true;
  Present(host);
}

void TerminalPresenter::Shutdown(int) { TerminalSession::Restore(); }

}  // namespace terminal
