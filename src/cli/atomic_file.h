#pragma once
#include <string>
#include <string_view>

#include "io/safe_save.h" // SyncFolder

// Files that appear whole or not at all: the bytes go to a temporary file in
// the same folder, are flushed to the disk, and the temporary file is renamed
// over the target (the io layer's safe save). A reader, or a run started
// after a crash, sees the old file or the new one, never a part.

// Writes the text to the path that way; false with the system's message.
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error);
// Renames a finished file over its target and makes the rename durable.
bool RenameDurably(const std::string& from, const std::string& to, std::string& error);
