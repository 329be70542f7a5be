#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/process/process.h"
#include "platform/win32/wide_text.h"

namespace process {

// The C runtime's argv is in the ANSI code page, which cannot hold every name (a Korean file name
// on an English system): the wide command line is taken instead.
std::vector<std::string> Arguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(win32::Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

namespace {

bool borrowedConsole = false;
// Set for the copy that ContinueApartFromConsole starts.
constexpr const wchar_t* kApartFromConsole = L"TARVELIN_APART_FROM_CONSOLE";

// Whether a standard stream is a console's (Wine hands a console's streams to a window program
// started from it, which then shares its control events).
bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

bool HasHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

// A program of the GUI subsystem opens no console window of its own when started from Explorer,
// and for the same reason gets no standard streams when started from a console. It borrows that
// console here; streams redirected to a file or a pipe are kept.
void UseParentConsole() {
  const bool out = HasHandle(STD_OUTPUT_HANDLE);
  const bool err = HasHandle(STD_ERROR_HANDLE);
  if (out && err) return;
  if (GetEnvironmentVariableW(kApartFromConsole, nullptr, 0) > 0) {
    SetEnvironmentVariableW(kApartFromConsole, nullptr);  // not for the programs it starts
    return;
  }
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  borrowedConsole = true;
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

// Every process attached to a console gets its control events (Ctrl+C, Ctrl+Break, the console
// closed), whose default ends the process; letting go of the console (FreeConsole) is enough on
// Windows. Wine delivers Ctrl+C and the closing of its console as Unix signals to every process
// started from that console, attached or not (and hands it the console's streams), except those
// started detached: so the window runs
// in a copy of this program started detached, in a process group of its own, with the same
// command line, and this process ends. The copy is told not to borrow the console again.
void ContinueApartFromConsole() {
  if (!borrowedConsole && !IsConsole(STD_INPUT_HANDLE) && !IsConsole(STD_OUTPUT_HANDLE) &&
      !IsConsole(STD_ERROR_HANDLE))
    return;
  std::fflush(stdout);
  std::fflush(stderr);
  std::wstring self(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) ==
         self.size())
    self.resize(self.size() * 2);
  self.resize(length);
  std::wstring line = GetCommandLineW();
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION started{};
  SetEnvironmentVariableW(kApartFromConsole, L"1");
  if (length > 0 && CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, FALSE,
                                   DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                                   &start, &started)) {
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    ExitProcess(0);
  }
  SetEnvironmentVariableW(kApartFromConsole, nullptr);
  FreeConsole();
  borrowedConsole = false;
}

void BinaryStandardStreams() {
  std::fflush(stdout);
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

// Windows has no SIGPIPE: a write to a closed pipe just fails.
void KeepRunningWhenOutputCloses() {}

void SetEnv(const char* name, const char* value) { _putenv_s(name, value); }

}  // namespace process
