#pragma once

// Streams whose handling differs per platform: one file per platform behind this call.

// Standard input and output pass bytes as they are: CSV's CR LF must not become CR CR LF, nor
// a CR LF inside a quoted field a bare LF.
void UseBinaryStandardStreams();

// A write to a pipe whose reader has gone fails (EPIPE) instead of ending the program: for output
// written after the records were saved.
void KeepRunningWhenOutputCloses();
