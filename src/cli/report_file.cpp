/*
 * Writes lines to a file through a C stream and keeps the first write error in m_failure, which
 * Flush or Close later reports. Create or Reopen must succeed before Line, Flush or Close, since
 * these need an open stream. Flush gives the length that a later Reopen takes to cut the file
 * back.
 */
#include "cli/report_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/platform.h"

namespace {

std::string SystemError(const std::string& path, int code) { return path + ": " + std::strerror(code); }

} // namespace

ReportFile::~ReportFile()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

bool ReportFile::Create(const std::string& path, std::string& error)
{
    Abandon();
    m_path = path;
    m_failure = 0;
    m_file = std::fopen(path.c_str(), "wb");
    if (m_file == nullptr) {
        error = SystemError(path, errno);
        return false;
    }
    return true;
}

bool ReportFile::Reopen(const std::string& path, std::uint64_t bytes, std::string& error)
{
    Abandon();
    m_path = path;
    m_failure = 0;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A shorter file is refused because resizing would pad it with zeros: with bytes 500, a file
    // of 620 loses its last 120 and one of 480 fails here.
    if (ec || size < bytes || CutFile(path, bytes) != 0) {
        return false;
    }
    m_file = std::fopen(path.c_str(), "ab");
    if (m_file == nullptr) {
        error = SystemError(path, errno);
        return false;
    }
    return true;
}

void ReportFile::Abandon()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void ReportFile::Line(const std::string& text)
{
    // After one failure later lines are dropped, so no text follows a gap.
    if (m_failure == 0 && (std::fwrite(text.data(), 1, text.size(), m_file) != text.size() ||
                           std::fputc('\n', m_file) == EOF)) {
        m_failure = errno != 0 ? errno : EIO;
    }
}

bool ReportFile::Flush(std::uint64_t& bytes, std::string& error)
{
    if (m_failure == 0 && std::fflush(m_file) != 0) {
        m_failure = errno;
    }
    if (m_failure == 0) {
        m_failure = SyncToDisk(m_file);
    }
    if (m_failure != 0) {
        error = SystemError(m_path, m_failure);
        return false;
    }
    const long at = std::ftell(m_file);
    if (at < 0) {
        error = SystemError(m_path, errno);
        return false;
    }
    bytes = static_cast<std::uint64_t>(at);
    return true;
}

bool ReportFile::Close(std::string& error)
{
    int failure = m_failure;
    if (failure == 0 && std::fflush(m_file) != 0) {
        failure = errno != 0 ? errno : EIO;
    }
    // The stream is closed even after a failure, and the earlier error is the one reported.
    if (std::fclose(m_file) != 0 && failure == 0) {
        failure = errno != 0 ? errno : EIO;
    }
    m_file = nullptr;
    if (failure != 0) {
        error = SystemError(m_path, failure);
        return false;
    }
    return true;
}
