#pragma once
#include <cstddef>

// What the careful save's parts share inside io/: safe_save.cpp holds what
// every system does alike, safe_save_posix.cpp and safe_save_windows.cpp
// what each system does its own way.

// The temporary files of a save end so (TemporaryName).
inline constexpr const char* kTemporarySuffix = ".quorvel-save";
// Bytes gathered before they go to the file.
inline constexpr std::size_t kSaveBufferBytes = 1 << 16;

// Writes every byte to the open file fd: 0 or the system's error number.
// (Each system's part.)
int WriteAll(int fd, const unsigned char* data, std::size_t size);
