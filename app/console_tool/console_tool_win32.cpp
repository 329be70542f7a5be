// tarvelin.com: the console companion of Tarvelin.exe, for the command prompt and PowerShell.
//
// Tarvelin.exe is a window program: a console does not wait for it, gets no exit status from it,
// and shows its UTF-8 output byte by byte in the console's code page. Typed as `tarvelin`, cmd.exe
// and PowerShell run tarvelin.com before Tarvelin.exe (.COM comes first in PATHEXT), as large
// Windows programs ship a console companion beside their window program. This one runs
// Tarvelin.exe beside it with the same arguments and:
// - for the command line's own work (--list, --export, --import, --help, --headless, a bad
//   option ...) waits for it and ends with its exit status (%ERRORLEVEL%, $LASTEXITCODE);
//   output to a console is decoded from UTF-8 and written as wide text (WriteConsoleW), so Korean
//   reads right in any console code page; output to a file or a pipe gets Tarvelin.exe's UTF-8
//   bytes unchanged;
// - for the window (no arguments, or only --window, --records-dir, --no-music, --mute) starts it
//   as a program of its own, apart from this console, and returns at once; over SSH without
//   --window, as the terminal below;
// - for the terminal (--terminal) hands it this console itself (no handles of its own: it attaches
//   to the console, draws in it and reads its keys) and waits for it, with its exit status.
// Ctrl+C, Ctrl+Break or closing the console while it waits ends the work it waits for; the
// terminal takes Ctrl+C as a key and the other events itself, putting the console back first.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kEndedByControlC = 0xC000013A;  // the status Windows gives a program Ctrl+C ended

HANDLE work = nullptr;           // the Tarvelin.exe this waits for
bool consoleHandedOver = false;  // it draws in this console: it ends on the events itself
std::mutex consoleWrites;

BOOL WINAPI OnConsoleEvent(DWORD) {
  if (work != nullptr && !consoleHandedOver) TerminateProcess(work, kEndedByControlC);
  return TRUE;  // this program ends once the work has, with its status
}

void Say(const std::wstring& text) {
  DWORD written = 0;
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(err, &mode)) {
    WriteConsoleW(err, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = text != nullptr ? text : L"error " + std::to_wstring(error);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
    message.pop_back();
  return message;
}

// Tarvelin.exe in this program's own folder.
std::wstring WindowProgram() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) return L"Tarvelin.exe";
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  const size_t slash = self.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? L"" : self.substr(0, slash + 1)) + L"Tarvelin.exe";
}

// This program's command line after its own name, as typed: Tarvelin.exe takes it unchanged.
std::wstring ArgumentsAsTyped() {
  const wchar_t* line = GetCommandLineW();
  bool quoted = false;
  for (; *line != L'\0'; ++line) {
    if (*line == L'"') quoted = !quoted;
    if (!quoted && (*line == L' ' || *line == L'\t')) break;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

// Whether the arguments ask for the window alone (the options that only change the window's run).
bool AsksForTheWindow(const std::vector<std::wstring>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    if (arg == L"--records-dir" && i + 1 < args.size()) {
      ++i;
    } else if (arg != L"--window" && arg != L"--no-music" && arg != L"--mute") {
      return false;
    }
  }
  return true;
}

// Whether the program is to draw in this console (--terminal, unless it only prints its help or
// version).
bool AsksForTheTerminal(const std::vector<std::wstring>& args) {
  bool terminal = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == L"--terminal") terminal = true;
    if (args[i] == L"--help" || args[i] == L"--version" || args[i] == L"/?") return false;
  }
  return terminal;
}

// Whether this console is reached over SSH. Windows' OpenSSH server sets these in the session's
// environment, and a window started there is shown on no screen: a start without --window then
// takes the terminal, as a Unix terminal without a display does.
bool ReachedOverSsh() {
  for (const wchar_t* name : {L"SSH_CONNECTION", L"SSH_CLIENT", L"SSH_TTY"}) {
    wchar_t value[2];
    if (GetEnvironmentVariableW(name, value, 2) > 0) return true;
  }
  return false;
}

bool Names(const std::vector<std::wstring>& args, const wchar_t* option) {
  for (size_t i = 1; i < args.size(); ++i)
    if (args[i] == option) return true;
  return false;
}

std::vector<std::wstring> Arguments() {
  std::vector<std::wstring> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 0; i < count; ++i) args.emplace_back(wide[i]);
  LocalFree(wide);
  return args;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// The length of `bytes` that ends on a whole UTF-8 character: the rest waits for the next read.
size_t WholeCharacters(const std::string& bytes) {
  size_t end = bytes.size();
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (length > back) end = bytes.size() - back;
    break;
  }
  return end;
}

// Copies what Tarvelin.exe writes into `from` (UTF-8) to the console `to` as wide text.
void CopyToConsole(HANDLE from, HANDLE to) {
  std::string pending;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(from, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    pending.append(chunk, got);
    const size_t whole = WholeCharacters(pending);
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, pending.data(), static_cast<int>(whole), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pending.data(), static_cast<int>(whole), text.data(), size);
    pending.erase(0, whole);
    std::lock_guard<std::mutex> hold(consoleWrites);
    DWORD written = 0;
    WriteConsoleW(to, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
  CloseHandle(from);
}

// The handle Tarvelin.exe gets for one standard stream: this program's own when it is a file, a
// pipe or nothing; for a console, a pipe whose reading end is copied to the console as wide text.
HANDLE ChildStream(DWORD which, std::vector<std::thread>* copiers) {
  HANDLE own = GetStdHandle(which);
  if (which != STD_INPUT_HANDLE && IsConsole(own)) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (CreatePipe(&read, &write, &inherit, 0)) {
      SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
      copiers->emplace_back(CopyToConsole, read, own);
      return write;
    }
  }
  HANDLE passed = nullptr;
  if (own != nullptr && own != INVALID_HANDLE_VALUE)
    DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &passed, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
  return passed;
}

}  // namespace

int wmain() {
  const std::vector<std::wstring> args = Arguments();
  const std::wstring program = WindowProgram();
  std::wstring typed = ArgumentsAsTyped();
  if (args.size() == 2 && args[1] == L"/?") typed = L"--help";  // Windows' own way to ask
  std::wstring line = L"\"" + program + L"\"" + (typed.empty() ? L"" : L" " + typed);

  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION started{};
  bool terminal = AsksForTheTerminal(args);
  if (AsksForTheWindow(args) && !Names(args, L"--window") && ReachedOverSsh()) {
    line += L" --terminal";
    terminal = true;
  } else if (AsksForTheWindow(args)) {
    // Its own program: no handle of this console, a process group of its own, and told not to
    // borrow this console (as Tarvelin.exe started from a console otherwise would; the name is
    // platform/process/process_win32.cpp's).
    SetEnvironmentVariableW(L"TARVELIN_APART_FROM_CONSOLE", L"1");
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS, nullptr, nullptr, &start,
                        &started)) {
      Say(L"tarvelin: cannot start " + program + L": " + SystemMessage(GetLastError()) + L"\n");
      return 2;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
  }

  if (terminal) {
    consoleHandedOver = true;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &start, &started)) {
      Say(L"tarvelin: cannot start " + program + L": " + SystemMessage(GetLastError()) + L"\n");
      return 2;
    }
    work = started.hProcess;
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(started.hProcess, &status);
    return static_cast<int>(status);
  }

  std::vector<std::thread> copiers;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = ChildStream(STD_INPUT_HANDLE, &copiers);
  start.hStdOutput = ChildStream(STD_OUTPUT_HANDLE, &copiers);
  start.hStdError = ChildStream(STD_ERROR_HANDLE, &copiers);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  const bool ran = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &start, &started);
  const DWORD error = GetLastError();
  // Only Tarvelin.exe holds the writing ends now: the copiers end when it does.
  for (HANDLE handle : {start.hStdInput, start.hStdOutput, start.hStdError})
    if (handle != nullptr) CloseHandle(handle);
  DWORD status = 2;
  if (ran) {
    work = started.hProcess;
    WaitForSingleObject(started.hProcess, INFINITE);
    GetExitCodeProcess(started.hProcess, &status);
  }
  for (std::thread& copier : copiers) copier.join();
  if (!ran) Say(L"tarvelin: cannot start " + program + L": " + SystemMessage(error) + L"\n");
  return static_cast<int>(status);
}
