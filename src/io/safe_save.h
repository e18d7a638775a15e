#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Saving a file so that it behaves like writing it would, only safer.
//
// The bytes go to a temporary file of this save alone beside the target
// (one without a name while it is written, where the system allows it),
// which replaces the target in one rename once every byte is on the disk, so
// a failed or killed save leaves the old file whole, and two saves of one
// file at once each put their own file in place whole. Where a rename would
// change what the user has, the file is written in place instead, once
// everything that can be checked beforehand says it will fit:
//   - a file with more than one hard link keeps its links;
//   - a writable file in a folder that cannot take new files is still saved;
//   - devices and pipes (/dev/stdout, a shell's >(...)) are written directly.
// A symbolic link is followed to the file it names, even one that does not
// exist yet, and stays a link. A file that may not be written is refused
// ("Permission denied") as writing it would be; a folder is refused as "Is a
// directory". A named temporary file left by a save that was killed is
// removed by a later save of the same target once no save holds it.
//
// Each function returns 0 or the system's error number.

// A file written piece by piece, put in place whole by Commit: until then
// the old file stays as it was, and a file never committed (the process
// killed, Abandon, or the object destroyed first) leaves it so. Pipes,
// devices and standard output receive the bytes as they come.
class SafeFile {
public:
    SafeFile() = default;
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Starts the file at path; nothing the user has changes yet.
    int Open(const std::string& path);
    // Writes to this process's standard output instead of a file.
    int OpenStandardOutput();
    bool IsOpen() const { return m_mode != Mode::kClosed; }

    // Adds bytes; the first error is kept and returned by Commit.
    void Write(const void* data, std::size_t size);
    // Puts the file in place: 0, or the first error met since Open (the old
    // file is then left as it was).
    int Commit();
    // Gives the file up, leaving the target as it was.
    void Abandon();

private:
    enum class Mode { kClosed, kTemporary, kInPlace, kDirect, kStandardOutput };

    // A temporary file beside the target; mode < 0 for a new file.
    int OpenTemporary(long mode);
    void Drain();
    void Close();

    Mode m_mode = Mode::kClosed;
    int m_fd = -1;
    std::string m_target;    // the file the bytes are for, links followed
    std::string m_temporary; // the temporary's name, empty while it has none
    std::vector<unsigned char> m_buffer;
    int m_failure = 0;
};

// Writes the bytes as the file at path.
int SaveFileSafely(const std::string& path, const std::vector<unsigned char>& bytes);

// Whether a save to path could create or replace it, found without changing
// anything the user has: the error the save would meet first, or 0.
int CheckSaveTarget(const std::string& path);

// The hidden name of a temporary file for a save of the file named fileName
// in its folder, no longer than nameMax whenever fileName itself is no
// longer than nameMax. A tag (a few letters and digits) makes the name one
// save's own.
std::string TemporaryName(const std::string& fileName, long nameMax, const std::string& tag = "");

// Flushes a folder's entries (the renames inside it) to the disk.
void SyncFolder(const std::string& folder);

// Takes the exclusive lock of a lock file, made when missing: the open file
// or the negated error; -EWOULDBLOCK when another process holds it. The
// holder gives it up with RemoveLockFile, which removes the file while it
// still holds the lock (one that finds the file gone or replaced after
// taking the lock takes that of the new file instead).
int LockFileExclusively(const std::string& path);
void RemoveLockFile(int fd, const std::string& path);
