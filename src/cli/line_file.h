#pragma once
#include <cstdio>
#include <string>

// A text file written line by line while a run goes on. A failed write does
// not stop the run: the first error is kept and told when the file closes.
class LineFile {
public:
    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Makes the file anew; false with the system's message when it cannot.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return m_file != nullptr; }
    // Writes text and a newline, unless an earlier write failed.
    void Line(const char* text);
    // Closes the file; false with the message of the first error met.
    bool Close(std::string& error);

private:
    std::FILE* m_file = nullptr;
    int m_failure = 0;
};
