#pragma once
#include <stdexcept>
#include <string>

// The message for a file that is short or does not hold a world.
inline constexpr const char* kUnexpectedFileFormat = "Unexpected file format.";

// Loading found the end of the data too early, or a value the world cannot
// take: the file is not a world.
class ArchiveError : public std::runtime_error {
public:
    ArchiveError() : std::runtime_error(kUnexpectedFileFormat) {}
};

// The file holds a whole world of more members than the world being opened
// may take (more than 1000 where large worlds are not allowed).
class LargeWorldError : public std::runtime_error {
public:
    explicit LargeWorldError(int members)
        : std::runtime_error("The world has " + std::to_string(members)
                             + " members; worlds of more than 1000 open with quorvel-sim --large."),
          m_members(members)
    {
    }
    int Members() const { return m_members; }

private:
    int m_members;
};

// The file itself failed: reading or writing it gave a system error. The
// message is the system's own.
class FileError : public std::runtime_error {
public:
    explicit FileError(int error);
    int Error() const { return m_error; }

private:
    int m_error;
};

// The system's message for an error number.
std::string SystemMessage(int error);
