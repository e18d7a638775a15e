/*
 * Hands lines to a SafeFile and turns its error numbers into messages.
 */
#include "cli/line_file.h"

#include <cstring>

#include "io/archive_error.h"

bool LineFile::Open(const std::string& path, std::string& error)
{
    // Either way of opening gives 0 for success or an error number, and SystemMessage makes the
    // text that the caller shows.
    const int failure = path == "-" ? m_file.OpenStandardOutput() : m_file.Open(path);
    if (failure != 0) {
        error = SystemMessage(failure);
        return false;
    }
    return true;
}

void LineFile::Line(const char* text)
{
    m_file.Write(text, std::strlen(text));
    m_file.Write("\n", 1);
}

void LineFile::Line(const std::string& text)
{
    m_file.Write(text.data(), text.size());
    m_file.Write("\n", 1);
}

bool LineFile::Close(std::string& error)
{
    const int failure = m_file.Commit();
    if (failure != 0) {
        error = SystemMessage(failure);
        return false;
    }
    return true;
}
