// The link list of one node. The first linkCount entries of `links` are the
// links; removing one moves the last into the gap and leaves the array as long
// as it was.
#include "animat/brain.h"
#include "animat/link_relevance.h"

#include <limits>
#include <new>

int BrainNode::FindLink(std::int16_t source) const
{
    for (int k = 0; k < linkCount; ++k) {
        if (links[k].source == source) {
            return k;
        }
    }
    return -1;
}

bool BrainNode::SetLinkWeight(int index, std::int16_t weight)
{
    if (index < 0 || index >= linkCount) {
        return false;
    }
    links[index].weight = weight;
    return true;
}

int BrainNode::AddLink(std::int16_t source, std::int16_t weight)
{
    const int existing = FindLink(source);
    if (existing >= 0) {
        links[existing].weight = weight;
        return 0;
    }
    if (linkCount == std::numeric_limits<std::int16_t>::max()) {
        return 0;
    }
    try {
        std::vector<BrainLink> grown(static_cast<std::size_t>(linkCount) + 1);
        for (int k = 0; k < linkCount; ++k) {
            grown[k] = links[k];
        }
        grown[linkCount] = BrainLink{source, weight};
        links.swap(grown);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    ++linkCount;
    return 1;
}

bool BrainNode::RemoveLink(int index)
{
    if (index < 0 || index >= linkCount) {
        return false;
    }
    links[index] = links[linkCount - 1];
    --linkCount;
    return true;
}

bool BrainNode::ConnectFromAll(std::int16_t count)
{
    const int n = count > 0 ? count : 0;
    // An array that is long enough already (a brain rewired by breeding) is
    // reused, so breeding allocates nothing.
    if (links.size() < static_cast<std::size_t>(n)) {
        try {
            std::vector<BrainLink> fresh(static_cast<std::size_t>(n));
            links.swap(fresh);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    for (int k = 0; k < n; ++k) {
        links[k] = BrainLink{static_cast<std::int16_t>(k), 0};
    }
    linkCount = static_cast<std::int16_t>(n);
    return true;
}

// Every link's relevance is decided at once; then the links go in the order
// the one-by-one pruning removes them, so the survivors stand where it
// leaves them. Nodes of more links than an animat's brain has are pruned
// one link at a time.
int BrainNode::PruneNode()
{
    constexpr int kAtOnce = 64;
    int removed = 0;
    int i = 0;
    if (linkCount > kAtOnce) {
        while (i < linkCount) {
            if (links[i].weight == 0 || !IsLinkRelevant(i)) {
                RemoveLink(i);
                ++removed;
            } else {
                ++i;
            }
        }
        return removed;
    }
    bool keep[kAtOnce];
    RelevantLinks(*this, keep);
    while (i < linkCount) {
        if (!keep[i]) {
            keep[i] = keep[linkCount - 1];
            RemoveLink(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}
