/*
 * Passes the world's births and population changes on to the phylogeny, reading generations from
 * the live members each time and keeping no copy; the destructor detaches, so the world must
 * outlive an attached watch.
 */
#include "world/phylogeny_watch.h"

#include "animat/animat.h"
#include "world/quorvel_doc.h"

std::vector<double> MemberGenerations(const CQuorvelDoc& doc)
{
    std::vector<double> generations;
    // Unclamped, a negative count would convert to a huge size.
    generations.reserve(static_cast<std::size_t>(doc.m_count > 0 ? doc.m_count : 0));
    for (int i = 0; i < doc.m_count; ++i) {
        generations.push_back(doc.m_animats[static_cast<std::size_t>(i)]->m_generation);
    }
    return generations;
}

PhylogenyWatch::~PhylogenyWatch() { Detach(); }

void PhylogenyWatch::Attach(bool start)
{
    if (start) {
        m_phylogeny.Start(m_doc.m_cycle, MemberGenerations(m_doc));
    }
    // Attaching again can restart the phylogeny but does not register the observer twice.
    if (!m_attached) {
        m_doc.AddObserver(this);
        m_attached = true;
    }
}

void PhylogenyWatch::Detach()
{
    if (m_attached) {
        m_doc.RemoveObserver(this);
        m_attached = false;
    }
}

void PhylogenyWatch::OnBirth(const Birth& birth)
{
    // BreedMember notifies only after Breed has succeeded, so this slot is read as the child, not
    // as the member it replaced.
    const double generation = m_doc.m_animats[static_cast<std::size_t>(birth.child)]->m_generation;
    m_phylogeny.NoteBirth(birth.child, birth.parent1, birth.parent2, birth.cycle, generation);
}

void PhylogenyWatch::OnMembersReplaced()
{
    m_phylogeny.Resize(m_doc.m_cycle, MemberGenerations(m_doc));
}
