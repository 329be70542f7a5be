#include "app/help_places.h"
#include "platform/messages/messages.h"

// The installer's marker (installed.txt beside Tarvelin.exe) tells an installed copy from a zip.
// xgettext:no-c-format
const char* const kPlacesHelp = N_(
    "Data files (BGM.mp3, keymove.wav, keydown.wav, menuinfo.dat) are taken from the working\n"
    "folder, else from the folder of Tarvelin.exe.\n"
    "Records (UserInfo.dat, code page 949): a copy put in place by the installer keeps them in\n"
    "%APPDATA%\\Tarvelin however it is started. A copy unpacked from the zip keeps them in the\n"
    "working folder when it holds UserInfo.dat or any data file (beside Tarvelin.exe when\n"
    "started there), else in %APPDATA%\\Tarvelin. Headless runs keep them in the working folder.\n"
    "For another folder: --records-dir \"%USERPROFILE%\\Documents\\Tarvelin\"\n"
    "\n"
    "At a command prompt or in PowerShell, tarvelin runs tarvelin.com, the console companion\n"
    "beside Tarvelin.exe: it waits for the command, sets %ERRORLEVEL% ($LASTEXITCODE in\n"
    "PowerShell) and shows Korean in any console code page; files and pipes get UTF-8.\n"
    "tarvelin /? shows this help. With no option, or only --window, --records-dir, --no-music\n"
    "and --mute, it opens the window as a program of its own and returns at once. --terminal is\n"
    "not available on Windows yet.\n");
