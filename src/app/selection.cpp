/*
 * Remembers which animat is being observed, by its place in the population and not by a pointer.
 * Animat() looks the place up on each call, so a place beyond a shrunken population gives null.
 * The searches end in Select, which announces the change.
 */
#include "selection.h"

#include "animat/animat.h"
#include "world/quorvel_doc.h"

Selection::Selection(CQuorvelDoc& doc, QObject* parent) : QObject(parent), m_doc(doc) {}

CAnimat* Selection::Animat() const
{
    if (m_index < 0 || m_index >= m_doc.m_count) {
        return nullptr;
    }
    return m_doc.m_animats[static_cast<std::size_t>(m_index)].get();
}

void Selection::Select(int index)
{
    // The searches pass -1 when they find nobody, which ends up here and clears the selection.
    if (index < 0 || index >= m_doc.m_count) {
        Clear();
        return;
    }
    m_index = index;
    m_reused = false;
    m_reusedAt = 0;
    emit Changed();
}

void Selection::Clear()
{
    const bool had = m_index >= 0;
    m_index = -1;
    m_reused = false;
    if (had) {
        emit Changed();
    }
}

void Selection::SelectFittest()
{
    int best = -1;
    for (int i = 0; i < m_doc.m_count; ++i) {
        const CAnimat& a = *m_doc.m_animats[i];
        // Written as a negation so that a NaN energy is skipped too; as best it would win every
        // later comparison.
        if (!a.IsBuilt() || !(a.m_energy > 0.0)) {
            continue;
        }
        if (best < 0 || a.m_energy > m_doc.m_animats[best]->m_energy) {
            best = i;
        }
    }
    Select(best);
}

void Selection::SelectOldest()
{
    int best = -1;
    for (int i = 0; i < m_doc.m_count; ++i) {
        const CAnimat& a = *m_doc.m_animats[i];
        if (!a.IsBuilt()) {
            continue;
        }
        if (best < 0 || a.m_age > m_doc.m_animats[best]->m_age) {
            best = i;
        }
    }
    Select(best);
}

void Selection::NoteBirth(int child, std::int64_t cycle)
{
    // Only the first birth after a selection counts, so m_reusedAt keeps its cycle.
    if (child == m_index && m_index >= 0 && !m_reused) {
        m_reused = true;
        m_reusedAt = cycle;
        emit Changed();
    }
}

void Selection::NotePopulationReplaced()
{
    // Every place holds another animat now.
    Clear();
}
