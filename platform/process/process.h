#pragma once
#include <string>
#include <vector>

// The process's own edges: its command line, its console and its environment.
namespace process {

// The command line as UTF-8, the program's name first.
std::vector<std::string> Arguments(int argc, char** argv);

// Gives standard output and standard error to the console the program was started from, where
// the platform starts a windowed program without them. Streams already redirected stay as they are.
void UseParentConsole();

// For a program about to open its own window: when it borrowed the console it was started from
// (UseParentConsole), it goes on as a program of its own, which Ctrl+C in that console or closing
// it does not end. May end this process once a copy apart from the console has started. Where a
// window program never borrows a console, nothing.
void ContinueApartFromConsole();

// Standard input and output as bytes: a line break stays the one byte "\n" (a Windows program's
// text mode writes CR LF for it, and reads CR LF as it), so that a transcript is the same on every
// platform, and CSV's CR LF neither becomes CR CR LF nor, inside a quoted field, a bare LF.
void BinaryStandardStreams();

// A write to a pipe whose reader has gone fails (EPIPE) instead of ending the program: for output
// written after the records were saved.
void KeepRunningWhenOutputCloses();

// Files the program creates get the permissions that the platform's programs usually give them.
// The user's own mask stands where there is one; the web page's C library starts with a mask of
// 0777, under which a new file could be neither read nor written again: there it becomes 022.
void UseUsualFileMask();

// Sets an environment variable of this process, for the libraries it loads.
void SetEnv(const char* name, const char* value);

}  // namespace process
