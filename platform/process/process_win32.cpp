#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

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
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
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
