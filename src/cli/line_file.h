#pragma once
#include <string>

#include "io/safe_save.h"

// A text report written line by line while a run goes on, through the
// careful save: the old file stays whole until Close puts the new one in its
// place, so a run that fails or is killed leaves the old report, never a cut
// one. "-" names standard output; pipes and devices get their lines as they
// come. A failed write does not stop the run: the first error is kept and
// told when the file closes.
class LineFile {
public:
    // Starts the file anew; false with the system's message when it cannot.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return m_file.IsOpen(); }
    // Writes text and a newline, unless an earlier write failed.
    void Line(const char* text);
    void Line(const std::string& text);
    // Puts the file in place; false with the message of the first error met.
    bool Close(std::string& error);

private:
    SafeFile m_file;
};
