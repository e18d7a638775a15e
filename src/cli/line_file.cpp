#include "cli/line_file.h"

#include <cerrno>
#include <cstring>

LineFile::~LineFile()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

bool LineFile::Open(const std::string& path, std::string& error)
{
    m_failure = 0;
    m_file = std::fopen(path.c_str(), "w");
    if (m_file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void LineFile::Line(const char* text)
{
    if (m_failure == 0 && (std::fputs(text, m_file) < 0 || std::fputc('\n', m_file) == EOF)) {
        m_failure = errno != 0 ? errno : EIO;
    }
}

bool LineFile::Close(std::string& error)
{
    int failure = m_failure;
    if (std::fclose(m_file) != 0 && failure == 0) {
        failure = errno != 0 ? errno : EIO;
    }
    m_file = nullptr;
    if (failure != 0) {
        error = std::strerror(failure);
        return false;
    }
    return true;
}
