// Building, wiring and evaluating a brain. The counts may say more nodes than
// the node array holds (when memory ran out in Build), so every loop runs over
// the nodes that actually exist.
#include "animat/brain.h"

#include <algorithm>
#include <bit>
#include <new>

#include "animat/brain_sums.h"

#include "glidon/fixed_width.h"

namespace {

// Nodes that exist among the first `count` positions.
int Existing(const CBrain& brain, int count)
{
    return std::clamp(count, 0, static_cast<int>(brain.m_nodes.size()));
}

// First position of the nodes that are not inputs.
int FirstNonInput(const CBrain& brain)
{
    return std::max(0, static_cast<int>(brain.m_inputCount));
}

} // namespace

std::int16_t CBrain::Build(std::int16_t total, std::int16_t inputs, std::int16_t outputs)
{
    m_nodeCount = total;
    m_inputCount = inputs;
    m_outputCount = outputs;
    m_hiddenCount = static_cast<std::int16_t>(total - inputs - outputs);
    m_nodes.clear();
    m_nodes.shrink_to_fit();
    if (total > 0) {
        try {
            m_nodes.resize(static_cast<std::size_t>(total));
        } catch (const std::bad_alloc&) {
            m_nodes.clear();
            m_nodes.shrink_to_fit();
        }
    }
    return total;
}

bool CBrain::ConnectAll()
{
    const int last = Existing(*this, m_nodeCount);
    for (int i = FirstNonInput(*this); i < last; ++i) {
        if (!m_nodes[i].ConnectFromAll(m_nodeCount)) {
            DisconnectAll();
            return false;
        }
    }
    return true;
}

void CBrain::DisconnectAll()
{
    const int last = Existing(*this, m_nodeCount);
    for (int i = 0; i < m_nodeCount; ++i) {
        for (int j = 0; j < last; ++j) {
            BrainNode& node = m_nodes[j];
            node.RemoveLink(node.FindLink(static_cast<std::int16_t>(i)));
        }
    }
}

std::int16_t CBrain::Prune()
{
    std::int16_t removed = 0;
    const int last = Existing(*this, m_nodeCount);
    for (int i = FirstNonInput(*this); i < last; ++i) {
        removed = WrapAdd16(removed, static_cast<std::int16_t>(m_nodes[i].PruneNode()));
    }
    return removed;
}

void CBrain::ClearActivity()
{
    const int last = Existing(*this, m_nodeCount);
    for (int i = 0; i < last; ++i) {
        m_nodes[i].sum = 0;
        m_nodes[i].output = 0;
    }
}

int CBrain::Cycle()
{
    const int last = Existing(*this, m_nodeCount);
    const int first = FirstNonInput(*this);
    const std::size_t size = m_nodes.size();
    if (size <= 64) {
        // The outputs as they stand, one bit per node, read once: every sum
        // is taken from these, so each output may be written at once.
        std::uint64_t active = 0;
        for (std::size_t i = 0; i < size; ++i) {
            active |= static_cast<std::uint64_t>(m_nodes[i].output != 0) << i;
        }
        if (first >= last) {
            return std::popcount(active);
        }
        const int set = brain_sums::Fastest()(m_nodes.data(), first, last, active);
        // The nodes not cycled keep their outputs.
        const std::uint64_t below = (std::uint64_t{1} << first) - 1;
        const std::uint64_t cycled = (last == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << last) - 1) & ~below;
        return set + std::popcount(active & ~cycled);
    }
    // Every sum first, from the outputs as they stand ...
    for (int i = first; i < last; ++i) {
        BrainNode& node = m_nodes[i];
        std::int32_t sum = 0;
        for (int k = 0; k < node.linkCount; ++k) {
            const BrainLink& link = node.links[k];
            const auto source = static_cast<std::size_t>(static_cast<std::uint16_t>(link.source));
            if (source < size && m_nodes[source].output != 0) {
                sum = WrapAdd32(sum, link.weight);
            }
        }
        node.sum = sum;
    }
    // ... then every output, so the evaluation is synchronous.
    int set = 0;
    for (std::size_t i = 0; i < size; ++i) {
        BrainNode& node = m_nodes[i];
        if (static_cast<int>(i) >= first && static_cast<int>(i) < last) {
            node.output = node.sum > node.threshold ? 1 : 0;
        }
        set += node.output != 0 ? 1 : 0;
    }
    return set;
}
