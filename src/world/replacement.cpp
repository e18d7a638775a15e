// Breeding into the population, as both cycles do it: the parents of a
// dead member's replacement drawn from the generator, and every birth made
// and told to the observers in one place.
#include "animat/animat.h"
#include "world/quorvel_doc.h"

// Two distinct parents other than the dead member are drawn until found, so
// at least three members are needed; with fewer, the dead member stays as it
// is and nothing is drawn.
bool CQuorvelDoc::DrawParents(int dead, int count, int& p1, int& p2)
{
    if (count < 3 || dead < 0 || dead >= count) {
        return false;
    }
    do {
        p1 = m_random.Draw() % count;
        p2 = m_random.Draw() % count;
    } while (p1 == dead || p2 == dead || p1 == p2);
    return true;
}

void CQuorvelDoc::ReplaceDead(int dead, int count)
{
    int p1 = 0;
    int p2 = 0;
    if (count <= m_count && DrawParents(dead, count, p1, p2)) {
        BreedMember(dead, p1, p2, false);
    }
}

bool CQuorvelDoc::BreedMember(int child, int parent1, int parent2, bool mating, CNeuralGlidon::Wiring wiring)
{
    if (!m_animats[child]->Breed(m_random, *m_animats[parent1], *m_animats[parent2], wiring)) {
        return false;
    }
    const Birth birth{child, parent1, parent2, m_cycle, mating};
    Notify([&birth](WorldObserver& o) { o.OnBirth(birth); });
    return true;
}
