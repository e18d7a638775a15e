// The careful save, what every system does alike: the names of the
// temporary files, the gathering of the bytes, the save of a whole file.
// What each system does its own way is in safe_save_posix.cpp and
// safe_save_windows.cpp.
#include "io/safe_save.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "io/safe_save_system.h"

namespace {

std::uint32_t NameHash(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

} // namespace

std::string TemporaryName(const std::string& fileName, long nameMax, const std::string& tag)
{
    const std::string suffix = (tag.empty() ? "" : "." + tag) + kTemporarySuffix;
    std::string whole = "." + fileName + suffix;
    if (static_cast<long>(whole.size()) <= nameMax) {
        return whole;
    }
    // Too long with the suffix: a shortened name, told apart from others
    // that begin alike by a hash of the whole one.
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(NameHash(fileName)));
    const long room = nameMax - 1 - static_cast<long>(std::char_traits<char>::length(hash)) -
                      static_cast<long>(suffix.size());
    std::size_t keep = room > 0 ? std::min(static_cast<std::size_t>(room), fileName.size()) : 0;
    // Not in the middle of a character of more than one byte.
    while (keep > 0 && keep < fileName.size() && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) {
        keep--;
    }
    return "." + fileName.substr(0, keep) + hash + suffix;
}

SafeFile::~SafeFile()
{
    Abandon();
}

void SafeFile::Drain()
{
    if (m_failure == 0 && m_fd >= 0 && !m_buffer.empty()) {
        m_failure = WriteAll(m_fd, m_buffer.data(), m_buffer.size());
    }
    m_buffer.clear();
}

void SafeFile::Write(const void* data, std::size_t size)
{
    if (m_mode == Mode::kClosed || m_failure != 0) {
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    try {
        m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        m_failure = ENOMEM;
        return;
    }
    // Files written in place receive their bytes only once all are known.
    if (m_mode != Mode::kInPlace && m_buffer.size() >= kSaveBufferBytes) {
        Drain();
    }
}

int SaveFileSafely(const std::string& path, const std::vector<unsigned char>& bytes)
{
    SafeFile file;
    const int error = file.Open(path);
    if (error != 0) {
        return error;
    }
    file.Write(bytes.data(), bytes.size());
    return file.Commit();
}
