#pragma once
#include "world/phylogeny.h"
#include "world/world_observer.h"

class CQuorvelDoc;

// Keeps a phylogeny up with a world: the world's members as founders when it
// starts, each birth the world tells of, and each change of the population
// as a whole (New, Open and a resize start or resize it).
class PhylogenyWatch : public WorldObserver {
public:
    PhylogenyWatch(Phylogeny& phylogeny, CQuorvelDoc& doc) : m_phylogeny(phylogeny), m_doc(doc) {}
    ~PhylogenyWatch() override;
    PhylogenyWatch(const PhylogenyWatch&) = delete;
    PhylogenyWatch& operator=(const PhylogenyWatch&) = delete;

    // Starts watching; with start, the phylogeny first starts anew from the
    // world's members (founders at the world's cycle). A phylogeny restored
    // from a checkpoint is watched without starting.
    void Attach(bool start);
    void Detach();

    void OnBirth(const Birth& birth) override;
    void OnMembersReplaced() override;

private:
    Phylogeny& m_phylogeny;
    CQuorvelDoc& m_doc;
    bool m_attached = false;
};

// The generations of the world's members, in member order.
std::vector<double> MemberGenerations(const CQuorvelDoc& doc);
