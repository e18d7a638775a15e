// Copying a brain: structure, weights and node state, matched by position.
#include "animat/brain.h"

#include <algorithm>

namespace {

// Matches links by their source, not by their place in the list, so the order of links may differ
// between the copies. Both brains must hold at least count nodes.
void CopyLinks(CBrain& to, const CBrain& from, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto source = static_cast<std::int16_t>(i);
        for (int j = 0; j < count; ++j) {
            const BrainNode& theirs = from.m_nodes[j];
            BrainNode& mine = to.m_nodes[j];
            const int index = theirs.FindLink(source);
            if (index < 0) {
                mine.RemoveLink(mine.FindLink(source));
                continue;
            }
            if (mine.FindLink(source) < 0) {
                mine.AddLink(source, 0);
            }
            // Looked up again: if AddLink ran out of memory, the index is -1 and SetLinkWeight
            // does nothing.
            mine.SetLinkWeight(mine.FindLink(source), theirs.links[index].weight);
        }
    }
}

} // namespace

void CBrain::CopyFrom(const CBrain& source)
{
    if (&source == this) {
        return; // a brain is already a copy of itself
    }
    // With equal node counts the nodes and their link arrays are reused; otherwise Build replaces
    // them with fresh ones.
    if (source.m_nodeCount == m_nodeCount) {
        m_inputCount = source.m_inputCount;
        m_hiddenCount = source.m_hiddenCount;
        m_outputCount = source.m_outputCount;
    } else if (Build(source.m_nodeCount, source.m_inputCount, source.m_outputCount) == 0) {
        return;
    }
    // Either node array may be shorter than its count says, after an allocation failed in Build.
    const int count = std::min({static_cast<int>(m_nodeCount), static_cast<int>(m_nodes.size()),
                                static_cast<int>(source.m_nodes.size())});
    CopyLinks(*this, source, count);
    for (int i = 0; i < count; ++i) {
        m_nodes[i].sum = source.m_nodes[i].sum;
        m_nodes[i].threshold = source.m_nodes[i].threshold;
        m_nodes[i].output = source.m_nodes[i].output;
    }
}
