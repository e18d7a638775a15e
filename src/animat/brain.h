#pragma once
#include <cstdint>
#include <vector>

// One incoming link of a node: its source is a position in the same brain.
struct BrainLink {
    std::int16_t source = 0;
    std::int16_t weight = 0;
};

// A two-valued threshold node.
struct BrainNode {
    std::int32_t sum = 0;
    std::int16_t output = 0;
    std::int16_t threshold = 4096;
    std::int16_t linkCount = 0;
    std::vector<BrainLink> links; // the first linkCount entries are the links

    int FindLink(std::int16_t source) const;
    bool SetLinkWeight(int index, std::int16_t weight);
    int AddLink(std::int16_t source, std::int16_t weight);
    bool RemoveLink(int index);
    bool ConnectFromAll(std::int16_t count);
    // Whether link a can ever change the node's output.
    bool IsLinkRelevant(int a) const;
    int PruneNode();
};

// A recurrent network of threshold nodes: inputs first, then hidden nodes,
// then outputs. Evaluated one synchronous cycle at a time.
class CBrain {
public:
    std::int16_t m_nodeCount = 0;
    std::int16_t m_inputCount = 0;
    std::int16_t m_hiddenCount = 0;
    std::int16_t m_outputCount = 0;
    std::vector<BrainNode> m_nodes;

    // Views into m_nodes.
    BrainNode* InputNodes() { return m_nodes.data(); }
    BrainNode* HiddenNodes() { return m_nodes.data() + m_inputCount; }
    BrainNode* OutputNodes() { return m_nodes.data() + (m_nodeCount - m_outputCount); }
    const BrainNode* OutputNodes() const { return m_nodes.data() + (m_nodeCount - m_outputCount); }
    bool HasNodes() const { return !m_nodes.empty(); }

    // Sets the counts and allocates fresh nodes (none if memory runs out).
    std::int16_t Build(std::int16_t total, std::int16_t inputs, std::int16_t outputs);
    bool ConnectAll();
    void DisconnectAll();
    std::int16_t Prune();
    void ClearActivity();
    // One synchronous cycle; returns how many nodes are set after it.
    int Cycle();
    void CopyFrom(const CBrain& source);
};
