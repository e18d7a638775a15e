#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// What the runner needs of the system, on POSIX systems and Windows alike
// (and WebAssembly, which has no processes of its own).

// Flushes what the stream has written through to the disk: 0 or the error
// number (none where the file cannot be synced, a pipe say).
int SyncToDisk(std::FILE* file);
// This machine's name, or empty.
std::string MachineName();
// Cuts the file at path to size bytes: 0 or the error number.
int CutFile(const std::string& path, std::uint64_t size);
// Whether standard error is a terminal.
bool StandardErrorIsTerminal();
