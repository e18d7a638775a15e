#pragma once

struct BrainNode;

// For each of the node's links (relevant[k] for link k, at least linkCount
// entries) whether it can ever change the node's output: the answers of
// BrainNode::IsLinkRelevant, decided together.
void RelevantLinks(const BrainNode& node, bool* relevant);

// Steps the depth-first relevance search may take for one link before the
// table of reachable sums decides instead. Both answers are exact; the limit
// only bounds the time. Exposed so the table can be exercised on its own;
// each thread has its own.
int LinkSearchBudget();
void SetLinkSearchBudget(int budget);
