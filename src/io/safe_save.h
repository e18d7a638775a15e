#pragma once
#include <string>
#include <vector>

// Saving a file so that it behaves like writing it would, only safer.
//
// The bytes go to a hidden temporary file beside the target, which then
// replaces the target in one rename, so a failed or killed save leaves the
// old file whole. Where a rename would change what the user has, the file is
// written in place instead, once everything that can be checked beforehand
// says it will fit:
//   - a file with more than one hard link keeps its links;
//   - a writable file in a folder that cannot take new files is still saved;
//   - devices and pipes are written directly.
// A symbolic link is followed to the file it names, even one that does not
// exist yet, and stays a link. A file that may not be written is refused
// ("Permission denied") as writing it would be; a folder is refused as "Is a
// directory". The temporary file of an earlier save that was killed is
// removed by the next save of the same target.
//
// Each function returns 0 or the system's error number.

// Writes the bytes as the file at path.
int SaveFileSafely(const std::string& path, const std::vector<unsigned char>& bytes);

// Whether a save to path could create or replace it, found without changing
// anything the user has: the error the save would meet first, or 0.
int CheckSaveTarget(const std::string& path);

// The hidden name of the temporary file that a save of the file named
// fileName uses in its folder, no longer than nameMax whenever fileName
// itself is no longer than nameMax.
std::string TemporaryName(const std::string& fileName, long nameMax);
