/*
 * Turns a brain into a picture that can be drawn without the brain. The node list is read as
 * inputs first, outputs last and hidden nodes between, and each group gets its own columns. Links
 * are added in a second pass, because a link may start at a node that comes after its target and
 * needs that node's lit flag.
 */
#include "view/brain_layout.h"

#include <cstdlib>

#include "animat/brain.h"

namespace {

// Evenly spaced down a column, away from the edges.
double RowY(int index, int count)
{
    // Four rows stand at 0.125, 0.375, 0.625 and 0.875.
    return (index + 0.5) / count;
}

// Hidden nodes stand in one column, or two side by side when there are many.
constexpr int kHiddenPerColumn = 12;

} // namespace

BrainPicture PictureOfBrain(const CBrain& brain)
{
    BrainPicture picture;
    const int total = brain.HasNodes() ? brain.m_nodeCount : 0;
    const int inputs = brain.m_inputCount;
    const int outputs = brain.m_outputCount;
    const int hidden = total - inputs - outputs;
    picture.nodes.resize(static_cast<std::size_t>(total));
    const int hiddenColumns = hidden > kHiddenPerColumn ? 2 : 1;
    // Rounds up: 13 hidden nodes give 2 columns of 7 rows, so hidden node 7 lands in column 1, row
    // 0. With no hidden nodes this is 0, but then the branch that divides by it is not reached.
    const int hiddenRows = (hidden + hiddenColumns - 1) / (hiddenColumns > 0 ? hiddenColumns : 1);
    for (int i = 0; i < total; ++i) {
        BrainPicture::Node& node = picture.nodes[static_cast<std::size_t>(i)];
        const BrainNode& source = brain.m_nodes[static_cast<std::size_t>(i)];
        node.lit = source.output != 0;
        node.threshold = source.threshold;
        if (i < inputs) {
            node.role = BrainPicture::Role::Input;
            node.indexInRole = i;
            node.x = 0.08;
            node.y = RowY(i, inputs);
        } else if (i >= total - outputs) {
            node.role = BrainPicture::Role::Output;
            node.indexInRole = i - (total - outputs);
            node.x = 0.92;
            node.y = RowY(node.indexInRole, outputs);
        } else {
            node.role = BrainPicture::Role::Hidden;
            node.indexInRole = i - inputs;
            const int column = node.indexInRole / hiddenRows;
            const int row = node.indexInRole % hiddenRows;
            node.x = hiddenColumns == 1 ? 0.5 : (column == 0 ? 0.38 : 0.62);
            node.y = RowY(row, hiddenRows);
        }
    }
    for (int target = 0; target < total; ++target) {
        const BrainNode& node = brain.m_nodes[static_cast<std::size_t>(target)];
        for (int k = 0; k < node.linkCount; ++k) {
            const BrainLink& link = node.links[static_cast<std::size_t>(k)];
            // A link whose source is outside the node list is left out, as it would index past the
            // nodes below.
            if (link.source < 0 || link.source >= total) {
                continue;
            }
            BrainPicture::Link shown;
            shown.source = link.source;
            shown.target = target;
            shown.weight = link.weight;
            shown.sourceLit = picture.nodes[static_cast<std::size_t>(link.source)].lit;
            picture.links.push_back(shown);
        }
    }
    return picture;
}

double LinkWidth(std::int16_t weight)
{
    // Taken as int, -32768 has the absolute value 32768 and gives 4.5; a weight of 16384 gives
    // 2.5.
    return 0.5 + 4.0 * std::abs(static_cast<int>(weight)) / 32768.0;
}
