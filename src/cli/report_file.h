#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// A report written line by line while a run goes on, which a checkpoint can
// take up again: Flush says how long it is, and Reopen cuts a file back to
// such a length and appends from there, so that a resumed run writes the
// same bytes as one never stopped. A failed write does not stop the run:
// the first error is kept and told by Flush and Close.
class ReportFile {
public:
    ReportFile() = default;
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Makes the file anew; false with the path and the system's message.
    bool Create(const std::string& path, std::string& error);
    // The file of a stopped run, cut back to bytes; false (error empty) when
    // it is shorter than that or cannot be cut, with a message when it
    // cannot be opened.
    bool Reopen(const std::string& path, std::uint64_t bytes, std::string& error);
    bool IsOpen() const { return m_file != nullptr; }
    // Writes text and a newline, unless an earlier write failed.
    void Line(const std::string& text);
    // Everything so far on the disk; the file's length then.
    bool Flush(std::uint64_t& bytes, std::string& error);
    bool Close(std::string& error);
    // Closes the file without a word, as a run that starts again does.
    void Abandon();

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
    int m_failure = 0;
};
