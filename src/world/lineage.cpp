/*
 * Gives each life in a population a number and keeps one record per place in m_lives. Founders
 * made by Resize and children made by NoteBirth draw from the same counter, m_next, so a number is
 * not used twice until the population is emptied or reset. NoteBirth also returns the record that
 * LineageCsvRow turns into a row. Numbers start at 1, which leaves 0 free to mean no life.
 */
#include "world/lineage.h"

#include <cstdio>

const char* const kLineageCsvHeader = "cycle,child,parent1,parent2,generation";

void Lineage::Reset(int count)
{
    m_lives.clear();
    m_next = 1;
    m_births = 0;
    Resize(count);
}

void Lineage::Resize(int count)
{
    if (count <= 0) {
        // An emptied world: the next population is counted from 1 again.
        m_lives.clear();
        m_next = 1;
        m_births = 0;
        return;
    }
    while (Count() > count) {
        m_lives.pop_back();
    }
    // Numbers of members cut off are not given out again: 5 founders cut to 3 and grown back to 5
    // get 6 and 7 for the new places.
    while (Count() < count) {
        Life founder;
        founder.individual = m_next++;
        founder.family = founder.individual;
        m_lives.push_back(founder);
    }
}

Lineage::Birth Lineage::NoteBirth(int child, int parent1, int parent2, std::int64_t cycle, double generation)
{
    Birth birth;
    birth.cycle = cycle;
    birth.parent1 = IndividualAt(parent1);
    birth.parent2 = IndividualAt(parent2);
    birth.generation = generation;
    // Read before the child's place is overwritten, as both may be one place. With founders 1, 2,
    // 3, a birth into place 0 from places 0 and 2 makes life 4 of family 1.
    const std::int64_t family = Valid(parent1) ? m_lives[static_cast<std::size_t>(parent1)].family : 0;
    birth.child = m_next++;
    m_births++;
    // A child place outside the population still spends a number and counts as a birth, but no
    // member changes.
    if (Valid(child)) {
        Life& life = m_lives[static_cast<std::size_t>(child)];
        life.individual = birth.child;
        life.family = family != 0 ? family : birth.child;
        life.parent1 = birth.parent1;
        life.parent2 = birth.parent2;
    }
    return birth;
}

std::int64_t Lineage::IndividualAt(int index) const
{
    return Valid(index) ? m_lives[static_cast<std::size_t>(index)].individual : 0;
}

std::int64_t Lineage::FamilyAt(int index) const
{
    return Valid(index) ? m_lives[static_cast<std::size_t>(index)].family : 0;
}

std::int64_t Lineage::Parent1At(int index) const
{
    return Valid(index) ? m_lives[static_cast<std::size_t>(index)].parent1 : 0;
}

std::int64_t Lineage::Parent2At(int index) const
{
    return Valid(index) ? m_lives[static_cast<std::size_t>(index)].parent2 : 0;
}

std::string LineageCsvRow(const Lineage::Birth& birth)
{
    char line[160];
    std::snprintf(line, sizeof line, "%lld,%lld,%lld,%lld,%.17g", static_cast<long long>(birth.cycle),
                  static_cast<long long>(birth.child), static_cast<long long>(birth.parent1),
                  static_cast<long long>(birth.parent2), birth.generation);
    return line;
}
