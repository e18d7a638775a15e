/*
 * Writes one CSV row per member at each Sample call, while births reported by the document keep a
 * lineage in step so that each row can carry the member's individual number. Open writes the
 * header, numbers the members present and starts observing; Close or the destructor ends it.
 * Sample reads the document through m_doc, so it must fall between a successful Open and Close.
 */
#include "cli/genomes_report.h"

#include <cstdio>

#include "animat/animat.h"
#include "world/quorvel_doc.h"

const char* const kGenomesCsvHeader = "cycle,member,genome,energy,age,generation,individual";

GenomesReport::~GenomesReport()
{
    if (m_doc != nullptr) {
        m_doc->RemoveObserver(this);
    }
}

bool GenomesReport::Open(const std::string& path, CQuorvelDoc& doc, std::string& error)
{
    if (!m_file.Open(path, error)) {
        return false;
    }
    m_file.Line(kGenomesCsvHeader);
    m_lineage.Reset(doc.m_count);
    m_doc = &doc;
    doc.AddObserver(this);
    return true;
}

void GenomesReport::Sample()
{
    std::string row;
    for (int i = 0; i < m_doc->m_count; ++i) {
        const CAnimat& animat = *m_doc->m_animats[static_cast<std::size_t>(i)];
        row = std::to_string(m_doc->m_cycle) + "," + std::to_string(i) + ",";
        char word[8];
        for (std::size_t w = 0; w < animat.m_genome.size(); ++w) {
            std::snprintf(word, sizeof word, w == 0 ? "%04x" : " %04x", static_cast<unsigned>(animat.m_genome[w]));
            row += word;
        }
        char figures[96];
        // Seventeen significant digits let a double be read back to exactly the same value.
        std::snprintf(figures, sizeof figures, ",%.17g,%ld,%.17g,%lld", animat.m_energy,
                      static_cast<long>(animat.m_age), animat.m_generation,
                      static_cast<long long>(m_lineage.IndividualAt(i)));
        row += figures;
        m_file.Line(row);
    }
}

bool GenomesReport::Close(std::string& error)
{
    if (m_doc != nullptr) {
        m_doc->RemoveObserver(this);
        // Cleared so that the destructor does not remove the observer a second time.
        m_doc = nullptr;
    }
    return m_file.Close(error);
}

void GenomesReport::OnBirth(const Birth& birth)
{
    const double generation = m_doc->m_animats[static_cast<std::size_t>(birth.child)]->m_generation;
    m_lineage.NoteBirth(birth.child, birth.parent1, birth.parent2, birth.cycle, generation);
}

void GenomesReport::OnMembersReplaced() { m_lineage.Resize(m_doc->m_count); }
