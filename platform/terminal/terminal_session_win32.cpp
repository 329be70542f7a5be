#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "platform/messages/messages.h"
#include "platform/signals/signals.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/text_console_chunks.h"

// The Windows console as a terminal (conhost of Windows 10 and later, Windows Terminal): output in
// virtual-terminal sequences, input as the same bytes a Unix terminal sends (virtual-terminal
// input; from a console that only gives its own input records, keys and mouse records are turned
// into those bytes here), the size from the console's window, polled and taken from its resize
// records. The console's modes and code pages are put back on every way out: a normal end, an
// exit, Ctrl+C (a key here, as in a raw Unix terminal), Ctrl+Break and the console closed (the
// control events, through signals::EndOnSignals' farewells).

namespace terminal {

namespace {

constexpr DWORD kRestoreBudgetMs = 1000;
constexpr DWORD kDrainDefaultMs = 500;
constexpr DWORD kQuietMs = 40;
// A console that sends no resize records (or a terminal around Wine's console) is looked at this
// often for a new size.
constexpr DWORD kSizePollMs = 250;

struct State {
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
  DWORD savedInputMode = 0;
  DWORD savedOutputMode = 0;
  UINT savedInputCodePage = 0;
  UINT savedOutputCodePage = 0;
  bool virtualInput = false;  // the console gives keys as virtual-terminal bytes itself
  bool active = false;
  DWORD owner = 0;             // the thread that took the console, the only one that reads it
  HANDLE interrupt = nullptr;  // set by Ctrl+C as the console's event (Wine's console sends it so)
  std::string restore;
  bool answersAttributes = true;
  DWORD drainMs = kDrainDefaultMs;
  std::atomic<int> unansweredAttributes{0};
  std::string pending;        // bytes taken from the console's records, not yet read
  wchar_t highSurrogate = 0;  // the first half of a character in two records
  DWORD mouseButtons = 0;     // buttons held, for the release reports
  bool wake = false;          // resized since the presenter last looked
  COORD lastSize{0, 0};
  std::string partialOutput;  // the start of a UTF-8 character that the next write ends
  // A console that keeps the sequences as text (Wine's, passing its cells on to the Unix
  // terminal around it): writes go in pieces, each at the start of its top row, which is put
  // back as it was, with the cursor, on the way out.
  bool sequencesAsText = false;
  CursorTrack cursor;
  COORD savedCursor{0, 0};
  SHORT top = 0;
  std::vector<CHAR_INFO> savedRow;
};
State state;
std::atomic<bool> restored{true};
std::mutex writes;  // the presenter and a control event's farewell

COORD WindowSize() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(state.out, &info)) return {0, 0};
  return {static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
          static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
}

void WriteWide(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  for (size_t at = 0; at < wide.size();) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - at, 16384));
    if (!WriteConsoleW(state.out, wide.data() + at, chunk, &written, nullptr) || written == 0)
      return;
    at += written;
  }
}

void WriteAsText(const std::string& text) {
  const COORD size = WindowSize();
  for (const std::string& piece :
       SplitForTextConsole(text, std::max(size.X - 1, 16), state.cursor)) {
    SetConsoleCursorPosition(state.out, {0, state.top});
    WriteWide(piece);
  }
}

// Writes UTF-8 as wide text, which any console shows whatever its code page.
void WriteBytes(std::string_view bytes) {
  std::string text = state.partialOutput;
  text.append(bytes.data(), bytes.size());
  size_t whole = text.size();
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) == 0x80) continue;
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (length > back) whole = text.size() - back;
    break;
  }
  state.partialOutput = text.substr(whole);
  text.resize(whole);
  if (text.empty()) return;
  if (state.sequencesAsText)
    WriteAsText(text);
  else
    WriteWide(text);
}

// Whether the console keeps what it is sent as text instead of following the sequences: its
// cursor moves over an SGR reset written at the top row's start (which a terminal around it
// takes as one, changing nothing). Its top row is kept, to be put back on the way out.
void LearnWhetherSequencesAreText() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(state.out, &info)) return;
  state.savedCursor = info.dwCursorPosition;
  state.top = info.srWindow.Top;
  const SHORT width = static_cast<SHORT>(info.dwSize.X);
  state.savedRow.assign(static_cast<size_t>(width), CHAR_INFO{});
  SMALL_RECT row{0, state.top, static_cast<SHORT>(width - 1), state.top};
  if (!ReadConsoleOutputW(state.out, state.savedRow.data(), {width, 1}, {0, 0}, &row))
    state.savedRow.clear();
  SetConsoleCursorPosition(state.out, {0, state.top});
  WriteWide("\x1B[m");
  CONSOLE_SCREEN_BUFFER_INFO after{};
  state.sequencesAsText =
      GetConsoleScreenBufferInfo(state.out, &after) && after.dwCursorPosition.X != 0;
  state.cursor = CursorTrack{};
  if (!state.sequencesAsText) SetConsoleCursorPosition(state.out, state.savedCursor);
}

// The console's own top row and cursor as they were, for one that kept our sequences as text.
void PutBackTextConsole() {
  if (!state.sequencesAsText) return;
  if (!state.savedRow.empty()) {
    const SHORT width = static_cast<SHORT>(state.savedRow.size());
    SMALL_RECT row{0, state.top, static_cast<SHORT>(width - 1), state.top};
    WriteConsoleOutputW(state.out, state.savedRow.data(), {width, 1}, {0, 0}, &row);
  }
  SetConsoleCursorPosition(state.out, state.savedCursor);
}

// The bytes a Unix terminal (xterm) sends for a key that has no character; `modifier` is 1 plus
// Shift 1, Alt 2, Ctrl 4. A console that turns the terminal's sequences around it into keys
// (Wine's) gives the answers to our questions so too: the cursor position "ESC [ 1 ; 2 R" comes
// as Shift+F3, and goes back to the same bytes.
std::string KeySequence(WORD key, int modifier) {
  const std::string with = modifier > 1 ? "1;" + std::to_string(modifier) : "";
  auto csi = [&](const char* final) { return "\x1B[" + with + final; };
  auto tilde = [&](const char* number) {
    std::string sequence = "\x1B[";
    sequence += number;
    if (modifier > 1) {
      sequence += ';';
      sequence += std::to_string(modifier);
    }
    sequence += '~';
    return sequence;
  };
  auto function = [&](const char* final) {
    return modifier > 1 ? csi(final) : std::string("\x1BO") + final;
  };
  switch (key) {
    case VK_UP: return csi("A");
    case VK_DOWN: return csi("B");
    case VK_RIGHT: return csi("C");
    case VK_LEFT: return csi("D");
    case VK_HOME: return csi("H");
    case VK_END: return csi("F");
    case VK_INSERT: return tilde("2");
    case VK_DELETE: return tilde("3");
    case VK_PRIOR: return tilde("5");
    case VK_NEXT: return tilde("6");
    case VK_F1: return function("P");
    case VK_F2: return function("Q");
    case VK_F3: return function("R");
    case VK_F4: return function("S");
    default: return {};
  }
}

void TakeKey(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) return;
  const wchar_t c = key.uChar.UnicodeChar;
  const DWORD held = key.dwControlKeyState;
  const bool alt = held & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
  const bool ctrl = held & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
  const int modifier = 1 + (held & SHIFT_PRESSED ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0);
  for (WORD i = 0; i < std::max<WORD>(key.wRepeatCount, 1); ++i) {
    if (c == 0) {
      // With virtual-terminal input such keys come as characters; these are Shift, Ctrl ...
      state.pending += KeySequence(key.wVirtualKeyCode, modifier);
    } else if (c >= 0xD800 && c < 0xDC00) {
      state.highSurrogate = c;
    } else if (c >= 0xDC00 && c < 0xE000) {
      if (state.highSurrogate)
        cp949::AppendUtf8(state.pending,
                          0x10000 + ((state.highSurrogate - 0xD800) << 10) + (c - 0xDC00));
      state.highSurrogate = 0;
    } else {
      // Alt with a character (AltGr, which is Ctrl+Alt, aside) is Escape before it, as a Unix
      // terminal sends it; so are the sequences of a terminal around Wine's console.
      if (alt && !ctrl) state.pending += '\x1B';
      // Ctrl with a letter is its control character (Ctrl+C the interrupt), as a terminal sends
      // it, where the console gives the letter itself.
      const bool letter = (c >= L'a' && c <= L'z') || (c >= L'@' && c <= L'_');
      cp949::AppendUtf8(state.pending,
                        ctrl && !alt && letter ? static_cast<char32_t>(c & 0x1F) : c);
    }
  }
}

// The console's own mouse records as the SGR reports a Unix terminal sends.
void TakeMouse(const MOUSE_EVENT_RECORD& mouse) {
  const int x = mouse.dwMousePosition.X + 1;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  const int top = GetConsoleScreenBufferInfo(state.out, &info) ? info.srWindow.Top : 0;
  const int y = mouse.dwMousePosition.Y - top + 1;
  auto report = [&](int code, bool press) {
    state.pending += "\x1B[<" + std::to_string(code) + ";" + std::to_string(x) + ";" +
                     std::to_string(y) + (press ? "M" : "m");
  };
  if (mouse.dwEventFlags & MOUSE_WHEELED) {
    report(static_cast<SHORT>(HIWORD(mouse.dwButtonState)) > 0 ? 64 : 65, true);
    return;
  }
  constexpr DWORD kButtons[3] = {FROM_LEFT_1ST_BUTTON_PRESSED, FROM_LEFT_2ND_BUTTON_PRESSED,
                                 RIGHTMOST_BUTTON_PRESSED};
  constexpr int kCodes[3] = {0, 1, 2};
  const DWORD now = mouse.dwButtonState;
  bool changed = false;
  for (int i = 0; i < 3; ++i) {
    const bool was = state.mouseButtons & kButtons[i], is = now & kButtons[i];
    if (was != is) {
      report(kCodes[i], is);
      changed = true;
    }
  }
  state.mouseButtons = now & (kButtons[0] | kButtons[1] | kButtons[2]);
  if (!changed && (mouse.dwEventFlags & MOUSE_MOVED)) {
    int held = 3;
    for (int i = 0; i < 3; ++i)
      if (now & kButtons[i]) {
        held = kCodes[i];
        break;
      }
    report(32 + held, true);
  }
}

// Takes every record the console holds now into `state.pending`; whether any came.
bool TakeRecords() {
  bool any = false;
  for (;;) {
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(state.in, &count) || count == 0) return any;
    INPUT_RECORD records[128];
    DWORD got = 0;
    if (!ReadConsoleInputW(state.in, records, 128, &got) || got == 0) return any;
    any = true;
    for (DWORD i = 0; i < got; ++i) {
      const INPUT_RECORD& r = records[i];
      if (r.EventType == KEY_EVENT) TakeKey(r.Event.KeyEvent);
      if (r.EventType == MOUSE_EVENT && !state.virtualInput) TakeMouse(r.Event.MouseEvent);
      if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) state.wake = true;
    }
  }
}

bool SizeChanged() {
  const COORD size = WindowSize();
  if (size.X == state.lastSize.X && size.Y == state.lastSize.Y) return false;
  state.lastSize = size;
  return true;
}

// Drops what the console sends until the answer to the device attributes has come (or it has
// been quiet for a moment), or `deadline` passes (GetTickCount64 milliseconds).
void DrainBefore(ULONGLONG deadline, bool awaitAnswer) {
  int awaiting = 1 + std::max(0, state.unansweredAttributes.load());
  int step = 0;
  state.pending.clear();
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    const DWORD left = static_cast<DWORD>(deadline - now);
    if (WaitForSingleObject(state.in, awaitAnswer ? left : std::min(left, kQuietMs)) !=
        WAIT_OBJECT_0)
      return;
    TakeRecords();
    for (const char c : state.pending) {
      if (c == '\x1B')
        step = 1;
      else if (step == 1)
        step = c == '[' ? 2 : 0;
      else if (step == 2)
        step = c == '?' ? 3 : 0;
      else if (step == 3 && c == 'c' && awaitAnswer && --awaiting == 0)
        return;
      else if (step == 3 && c == 'c')
        step = 0;
      else if (step == 3 && !((c >= '0' && c <= '9') || c == ';'))
        step = 0;
    }
    state.pending.clear();
  }
}

void RestoreNow() {
  if (restored.exchange(true)) return;
  std::lock_guard<std::mutex> hold(writes);
  const ULONGLONG deadline = GetTickCount64() + kRestoreBudgetMs;
  state.partialOutput.clear();
  WriteBytes(kReportsOff);
  // Only the program's own thread reads the console: a control event's thread (Ctrl+Break, the
  // console closed, Ctrl+C in Wine's console) reading it too, while the program's own waits in a
  // read, would leave both waiting for good in Wine's console. What was sent meanwhile is dropped
  // unread.
  if (GetCurrentThreadId() == state.owner) {
    if (state.answersAttributes) WriteBytes(kAttributesQuery);
    DrainBefore(std::min(deadline, GetTickCount64() + state.drainMs), state.answersAttributes);
  }
  WriteBytes(state.restore);
  PutBackTextConsole();
  SetConsoleMode(state.in, state.savedInputMode);
  SetConsoleMode(state.out, state.savedOutputMode);
  if (state.savedInputCodePage) SetConsoleCP(state.savedInputCodePage);
  if (state.savedOutputCodePage) SetConsoleOutputCP(state.savedOutputCodePage);
  if (GetCurrentThreadId() == state.owner) FlushConsoleInputBuffer(state.in);
}

// Ctrl+C that comes as the console's event instead of a key is given to the program as the key,
// from its own thread, so that it ends as on any other terminal (status 130, the console put back
// with what was typed dropped). The other events end the program through signals' farewells.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT || restored.load()) return FALSE;
  SetEvent(state.interrupt);
  return TRUE;
}

HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

bool IsRedirected(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && !GetConsoleMode(handle, &mode) &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

bool TerminalSession::Start(std::string* error) {
  if (IsRedirected(STD_INPUT_HANDLE) || IsRedirected(STD_OUTPUT_HANDLE)) {
    if (error) *error = _("the terminal presenter needs a terminal on standard input and output");
    return false;
  }
  if (state.in == INVALID_HANDLE_VALUE) {
    // A window program started from a console (by tarvelin.com) is not attached to it yet.
    HANDLE out = OpenConsole(L"CONOUT$");
    if (out == INVALID_HANDLE_VALUE && AttachConsole(ATTACH_PARENT_PROCESS))
      out = OpenConsole(L"CONOUT$");
    HANDLE in = out != INVALID_HANDLE_VALUE ? OpenConsole(L"CONIN$") : INVALID_HANDLE_VALUE;
    if (in == INVALID_HANDLE_VALUE) {
      if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
      if (error) *error = _("the terminal presenter needs a terminal on standard input and output");
      return false;
    }
    state.in = in;
    state.out = out;
  }
  if (!GetConsoleMode(state.in, &state.savedInputMode) ||
      !GetConsoleMode(state.out, &state.savedOutputMode)) {
    if (error) *error = _("the terminal presenter needs a terminal on standard input and output");
    return false;
  }
  if (!SetConsoleMode(state.out, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                     DISABLE_NEWLINE_AUTO_RETURN) &&
      !SetConsoleMode(state.out, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    SetConsoleMode(state.out, state.savedOutputMode);
    if (error)
      *error =
          _("this console does not take virtual-terminal sequences (Windows 10 or later, or "
            "Windows Terminal, does)");
    return false;
  }
  // No line editing, no echo, Ctrl+C a key; no quick edit, whose selection would take the mouse.
  constexpr DWORD kRawInput = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
  state.virtualInput = SetConsoleMode(state.in, kRawInput | ENABLE_VIRTUAL_TERMINAL_INPUT) != 0;
  if (!state.virtualInput) SetConsoleMode(state.in, kRawInput | ENABLE_MOUSE_INPUT);
  state.savedInputCodePage = GetConsoleCP();
  state.savedOutputCodePage = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  state.restore = kRestore;
  state.answersAttributes = true;
  state.drainMs = kDrainDefaultMs;
  state.lastSize = WindowSize();
  LearnWhetherSequencesAreText();
  FlushConsoleInputBuffer(state.in);

  signals::AddFarewell(RestoreNow);
  if (state.interrupt == nullptr) {
    state.interrupt = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);  // asked before signals' own handler
  }
  static bool atExitInstalled = false;
  if (!atExitInstalled) {
    std::atexit(Restore);
    atExitInstalled = true;
  }
  restored.store(false);
  state.active = true;
  state.owner = GetCurrentThreadId();
  Write(kSetup);
  return true;
}

void TerminalSession::AddRestoreBytes(std::string_view bytes) {
  state.restore.insert(0, bytes.data(), bytes.size());
}

void TerminalSession::Restore() {
  if (!state.active) return;
  RestoreNow();
}

// Windows has no job control: Ctrl+Z is only a key.
void TerminalSession::Suspend() {}

void TerminalSession::Write(std::string_view bytes) {
  std::lock_guard<std::mutex> hold(writes);
  if (restored.load()) return;
  WriteBytes(bytes);
}

void TerminalSession::AttributesAsked() { ++state.unansweredAttributes; }

void TerminalSession::AttributesAnswered() {
  if (state.unansweredAttributes > 0) --state.unansweredAttributes;
}

void TerminalSession::SetAnswerTime(bool answersAttributes, std::chrono::milliseconds roundTrip) {
  state.answersAttributes = answersAttributes;
  state.drainMs = static_cast<DWORD>(std::clamp<long long>(
      static_cast<long long>(roundTrip.count()) * 4 + 100, 200, kRestoreBudgetMs - 200));
}

TerminalSession::Ready TerminalSession::WaitForInput(std::chrono::microseconds timeout) {
  Ready ready;
  const ULONGLONG start = GetTickCount64();
  const bool forever = timeout.count() < 0;
  const ULONGLONG total = forever ? 0 : static_cast<ULONGLONG>((timeout.count() + 999) / 1000);
  for (;;) {
    if (SizeChanged()) state.wake = true;
    ready.wake = state.wake;
    ready.input = !state.pending.empty();
    if (ready.input || ready.wake) return ready;
    DWORD slice = kSizePollMs;
    if (!forever) {
      const ULONGLONG spent = GetTickCount64() - start;
      if (spent >= total) return ready;
      slice = static_cast<DWORD>(std::min<ULONGLONG>(total - spent, kSizePollMs));
    }
    const HANDLE waits[2] = {state.in, state.interrupt};
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, slice);
    if (woke == WAIT_OBJECT_0) TakeRecords();
    if (woke == WAIT_OBJECT_0 + 1) {
      ResetEvent(state.interrupt);
      state.pending += '\x03';
    }
  }
}

long TerminalSession::ReadInput(char* buffer, size_t size) {
  if (state.pending.empty()) return -1;
  const size_t n = std::min(size, state.pending.size());
  std::memcpy(buffer, state.pending.data(), n);
  state.pending.erase(0, n);
  return static_cast<long>(n);
}

bool TerminalSession::TakeWake() {
  const bool any = state.wake;
  state.wake = false;
  return any;
}

TerminalSession::Size TerminalSession::QuerySize() {
  Size size;
  const COORD window = WindowSize();
  size.columns = window.X;
  size.rows = window.Y;
  return size;
}

}  // namespace terminal
