/*
 * Writes a CSV row as each birth is reported, so no call to sample is needed. Open resets the
 * lineage to the present members before observing, and every later birth passes through that
 * lineage to get its numbers.
 */
#include "cli/lineage_report.h"

#include "animat/animat.h"
#include "world/quorvel_doc.h"

LineageReport::~LineageReport()
{
    if (m_doc != nullptr) {
        m_doc->RemoveObserver(this);
    }
}

bool LineageReport::Open(const std::string& path, CQuorvelDoc& doc, std::string& error)
{
    if (!m_file.Open(path, error)) {
        return false;
    }
    m_file.Line(kLineageCsvHeader);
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
    return m_file.Close(error);
}

void LineageReport::OnBirth(const Birth& birth)
{
    // The child must already stand in its slot here, since its generation is read from there.
    const double generation = m_doc->m_animats[static_cast<std::size_t>(birth.child)]->m_generation;
    const Lineage::Birth row = m_lineage.NoteBirth(birth.child, birth.parent1, birth.parent2, birth.cycle, generation);
    m_file.Line(LineageCsvRow(row).c_str());
}

void LineageReport::OnMembersReplaced()
{
    m_lineage.Resize(m_doc->m_count);
}
