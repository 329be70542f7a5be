#pragma once
#include "platform/console/console_host.h"

// The one console host of the program, set by main before anything runs.
void InstallConsoleHost(console::ConsoleHost* host);
console::ConsoleHost& Host();
