#include "cli/lineage_report.h"

#include <cerrno>
#include <cstring>

#include "animat/animat.h"
#include "world/quorvel_doc.h"

LineageReport::~LineageReport()
{
    if (m_doc != nullptr) {
        m_doc->RemoveObserver(this);
    }
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

bool LineageReport::Open(const std::string& path, CQuorvelDoc& doc, std::string& error)
{
    m_file = std::fopen(path.c_str(), "w");
    if (m_file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    Line(kLineageCsvHeader);
    m_lineage.Reset(doc.m_count);
    m_doc = &doc;
    doc.AddObserver(this);
    return true;
}

bool LineageReport::Close(std::string& error)
{
    if (m_doc != nullptr) {
        m_doc->RemoveObserver(this);
        m_doc = nullptr;
    }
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

void LineageReport::OnBirth(const Birth& birth)
{
    const double generation = m_doc->m_animats[birth.child]->m_generation;
    const Lineage::Birth row = m_lineage.NoteBirth(birth.child, birth.parent1, birth.parent2, birth.cycle, generation);
    Line(LineageCsvRow(row).c_str());
}

void LineageReport::OnMembersReplaced()
{
    m_lineage.Resize(m_doc->m_count);
}

void LineageReport::Line(const char* text)
{
    if (m_failure == 0 && (std::fputs(text, m_file) < 0 || std::fputc('\n', m_file) == EOF)) {
        m_failure = errno != 0 ? errno : EIO;
    }
}
