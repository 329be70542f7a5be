#include "platform/terminal/terminal_probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/messages/messages.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/tmux_colour.h"

namespace terminal {

namespace {

// A terminal far away (over SSH) may take a while; one that never answers costs this once.
constexpr auto kPatience = std::chrono::milliseconds(1500);

constexpr char kWidthQuery[] =
    "\x1B[H\xE2\x94\x81\x1B[6n";  // "━" at the top-left, then where is the cursor
constexpr char kGraphicsQueries[] =
    "\x1B_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1B\\"  // kitty graphics?
    "\x1B[16t\x1B[14t";                           // cell and text area size in pixels
constexpr char kLastQuery[] =
    "\x1B[c"          // primary device attributes: the end
    "\x1B[H\x1B[2K";  // and the probe character gone again
// Asked only of a terminal that shows sixel (kitty, for one, logs an error for each query it does
// not know): its colour registers and its sixel limit (XTSMGRAPHICS), then the attributes again
// as the end.
constexpr char kSixelQueries[] = "\x1B[?1;1;0S\x1B[?2;1;0S\x1B[c";

// The Linux console shows the strings of sequences it does not know: it is asked nothing more.
bool PlainConsole() {
  const char* term = std::getenv("TERM");
  return term && std::strncmp(term, "linux", 5) == 0;
}

bool WantsTrueColour() {
  const char* tmux = std::getenv("TMUX");
  if (tmux && *tmux) return TmuxPassesTrueColour();
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return true;
  const char* term = std::getenv("TERM");
  return term && (std::strstr(term, "kitty") || std::strstr(term, "direct"));
}

// Terminals known to draw the sextant block symbols themselves, without depending on a font
// (VTE since 0.64, foot, WezTerm, kitty). Inside tmux the terminal that shows us is not known.
bool DrawsSextants() {
  const char* tmux = std::getenv("TMUX");
  if (tmux && *tmux) return false;
  const char* vte = std::getenv("VTE_VERSION");
  if (vte && std::atoi(vte) >= 6400) return true;
  const char* term = std::getenv("TERM");
  if (term && (std::strncmp(term, "foot", 4) == 0 || std::strstr(term, "kitty"))) return true;
  const char* program = std::getenv("TERM_PROGRAM");
  return program && std::strcmp(program, "WezTerm") == 0;
}

}  // namespace

std::optional<PictureMode> ForcedPictureMode(const char* value) {
  if (!value) return std::nullopt;
  const std::string v = value;
  if (v == "kitty") return PictureMode::Kitty;
  if (v == "sixel") return PictureMode::Sixel;
  if (v == "blocks") return PictureMode::Blocks;
  if (v == "none") return PictureMode::None;
  return std::nullopt;
}

TerminalTraits DecideTraits(const ProbeAnswers& a, std::optional<PictureMode> forced,
                            bool trueColour) {
  TerminalTraits traits;
  traits.ambiguous = a.cursorColumnAfterProbe == 3 ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow;
  traits.pictures = a.kittyAnswered ? PictureMode::Kitty
                    : a.sixel       ? PictureMode::Sixel
                                    : PictureMode::Blocks;
  if (forced) traits.pictures = *forced;
  if (a.cellWidth > 0 && a.cellHeight > 0) {
    traits.cellWidth = a.cellWidth;
    traits.cellHeight = a.cellHeight;
    traits.cellSizeAnswered = true;
  } else if (a.areaWidth > 0 && a.areaHeight > 0 && a.columns > 0 && a.rows > 0) {
    traits.cellWidth = a.areaWidth / a.columns;
    traits.cellHeight = a.areaHeight / a.rows;
  } else if (a.windowPixelWidth > 0 && a.windowPixelHeight > 0 && a.columns > 0 && a.rows > 0) {
    traits.cellWidth = a.windowPixelWidth / a.columns;
    traits.cellHeight = a.windowPixelHeight / a.rows;
  }
  if (traits.cellWidth < 2 || traits.cellHeight < 4 || traits.cellWidth > 200 ||
      traits.cellHeight > 400) {
    traits.cellWidth = 8;
    traits.cellHeight = 16;
    traits.cellSizeAnswered = false;
  }
  traits.colourRegisters = a.colourRegisters >= 2 ? std::min(a.colourRegisters, 256) : 256;
  // A limit smaller than a cell could show nothing at all: such an answer is not believed.
  if (a.sixelWidth >= traits.cellWidth && a.sixelHeight >= traits.cellHeight) {
    traits.sixelMaxWidth = a.sixelWidth;
    traits.sixelMaxHeight = a.sixelHeight;
  }
  traits.trueColour = trueColour || a.kittyAnswered;
  return traits;
}

namespace {

// Notes what one event read while probing says: an answer goes into `answers`, keys and mouse
// records typed meanwhile are kept in `typed`.
void TakeAnswer(const TerminalEvent& e, std::vector<console::InputRecord>& typed,
                ProbeAnswers& answers) {
  switch (e.kind) {
    case TerminalEvent::Kind::Records: KeepTyped(typed, e.records); break;
    case TerminalEvent::Kind::CursorPosition:
      if (answers.cursorColumnAfterProbe == 0) answers.cursorColumnAfterProbe = e.params[1];
      break;
    case TerminalEvent::Kind::KittyGraphics:
      if (e.text.find("i=31") != std::string::npos && e.text.find(";OK") != std::string::npos)
        answers.kittyAnswered = true;
      break;
    case TerminalEvent::Kind::CellPixels:
      answers.cellHeight = e.params[0];
      answers.cellWidth = e.params[1];
      break;
    case TerminalEvent::Kind::AreaPixels:
      answers.areaHeight = e.params[0];
      answers.areaWidth = e.params[1];
      break;
    case TerminalEvent::Kind::GraphicsAttributes:
      if (e.params.size() >= 3 && e.params[0] == 1 && e.params[1] == 0)
        answers.colourRegisters = e.params[2];
      if (e.params.size() >= 4 && e.params[0] == 2 && e.params[1] == 0) {
        answers.sixelWidth = e.params[2];
        answers.sixelHeight = e.params[3];
      }
      break;
    case TerminalEvent::Kind::DeviceAttributes:
      answers.deviceAttributes = true;
      ++answers.deviceAttributeRounds;
      for (size_t i = 1; i < e.params.size(); ++i)
        if (e.params[i] == 4) answers.sixel = true;
      break;
    case TerminalEvent::Kind::Suspend: break;
    case TerminalEvent::Kind::Interrupt:
      // Ctrl+C before we even started: keep it for the presenter to act on as the first key.
      KeepTyped(typed, {console::InputRecord::Key(true, 3, 0)});
      break;
  }
}

// One wait for the terminal, at most until `deadline`: what it sent into `buffer` (empty when
// nothing came or the read found nothing after all), or nothing once the time is up or the
// terminal has gone away.
std::optional<std::string_view> ReadBefore(std::chrono::steady_clock::time_point deadline,
                                           char* buffer, size_t size) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return std::nullopt;
  if (!TerminalSession::WaitForInput(left).input) return std::string_view();
  const long n = TerminalSession::ReadInput(buffer, size);
  if (n < 0) return std::string_view();
  if (n == 0) return std::nullopt;
  return std::string_view(buffer, static_cast<size_t>(n));
}

// Reads the terminal's answers into `answers` until it has answered the device attributes
// `rounds` times in all, or `kPatience` passes. Keys and mouse records that come meanwhile are
// kept.
void ReadAnswers(InputParser& parser, std::vector<console::InputRecord>& typed,
                 ProbeAnswers& answers, int rounds) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  char buffer[1024];
  while (answers.deviceAttributeRounds < rounds) {
    const std::optional<std::string_view> sent = ReadBefore(deadline, buffer, sizeof buffer);
    if (!sent) break;
    if (sent->empty()) continue;
    for (const TerminalEvent& e : parser.Feed(*sent)) TakeAnswer(e, typed, answers);
  }
}

}  // namespace

void KeepTyped(std::vector<console::InputRecord>& typed,
               const std::vector<console::InputRecord>& records) {
  const size_t room = kMaxTypedWhileProbing - std::min(typed.size(), kMaxTypedWhileProbing);
  typed.insert(typed.end(), records.begin(),
               records.begin() + static_cast<long>(std::min(room, records.size())));
}

TerminalTraits ProbeTerminal(InputParser& parser, std::vector<console::InputRecord>& typed) {
  ProbeAnswers answers;
  const TerminalSession::Size size = TerminalSession::QuerySize();
  answers.columns = size.columns;
  answers.rows = size.rows;
  answers.windowPixelWidth = size.pixelWidth;
  answers.windowPixelHeight = size.pixelHeight;
  const char* chosen = std::getenv(kGraphicsVariable);
  const std::optional<PictureMode> forced = ForcedPictureMode(chosen);
  if (chosen && *chosen && !forced) {
    // Said on standard error, which waits until the terminal is put back; the value shown as
    // plain characters only.
    std::string shown;
    for (const char* c = chosen; *c && shown.size() < 40; ++c)
      shown += *c >= 0x20 && *c < 0x7F ? *c : '?';
    std::fprintf(stderr, "tarvelin: %s\n",
                 messages::Fill(_("{variable}={value} is not known; it takes kitty, sixel, blocks "
                                  "or none (the terminal's own is used)"),
                                {{"variable", kGraphicsVariable}, {"value", shown}})
                     .c_str());
  }

  const auto asked = std::chrono::steady_clock::now();
  TerminalSession::Write(std::string(kWidthQuery) + (PlainConsole() ? "" : kGraphicsQueries) +
                         kLastQuery);
  ReadAnswers(parser, typed, answers, 1);
  const auto roundTrip = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - asked);
  TerminalSession::SetAnswerTime(answers.deviceAttributes, roundTrip);
  // A terminal that answered nothing will answer nothing more either.
  if (answers.deviceAttributes && !PlainConsole() &&
      DecideTraits(answers, forced, false).pictures == PictureMode::Sixel) {
    TerminalSession::Write(kSixelQueries);
    ReadAnswers(parser, typed, answers, 2);
  }
  TerminalTraits traits = DecideTraits(answers, forced, WantsTrueColour());
  traits.sextants = DrawsSextants();
  traits.forced = forced.has_value();
  traits.roundTripMs = answers.deviceAttributes ? static_cast<int>(roundTrip.count()) : -1;
  return traits;
}

}  // namespace terminal
