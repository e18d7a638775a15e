#include "view/world_picture.h"

#include <cstddef>

#include "animat/animat.h"
#include "glidon/human_glidon.h"
#include "world/quorvel_doc.h"

WorldPicture::WorldPicture(CQuorvelDoc& doc) : m_doc(doc), m_drawParams(doc.m_glidonParams)
{
    m_doc.AddObserver(this);
    KeepInStep();
}

WorldPicture::~WorldPicture() { m_doc.RemoveObserver(this); }

void WorldPicture::KeepInStep()
{
    const auto count = static_cast<std::size_t>(m_doc.m_count > 0 ? m_doc.m_count : 0);
    if (m_drawn.size() != count) {
        m_drawn.resize(count);
        m_vision.resize(count);
    }
}

CDrawnGlidon& WorldPicture::Drawn(int index)
{
    KeepInStep();
    return m_drawn[static_cast<std::size_t>(index)];
}

DrawnVision& WorldPicture::Vision(int index)
{
    KeepInStep();
    return m_vision[static_cast<std::size_t>(index)];
}

void WorldPicture::RecomputeMaxima()
{
    m_maxima.maxEnergy = 0.0;
    m_maxima.maxAge = 0;
    for (int i = 0; i < m_doc.m_count; ++i) {
        m_maxima.UpdateMaxima(m_doc.m_animats[i]->m_energy, m_doc.m_animats[i]->m_age);
    }
    if (m_doc.HumanOn()) {
        m_maxima.UpdateMaxima(m_doc.m_human->m_energy, m_doc.m_human->m_age);
    }
}

int WorldPicture::FindNearest(WindowPoint point, double& distance)
{
    if (m_doc.m_count == 0) {
        return -1;
    }
    KeepInStep();
    int candidate = 0;
    double nearest = m_drawn[0].WindowDistance(point);
    for (int i = 1; i < m_doc.m_count; i++) {
        const double d = m_drawn[static_cast<std::size_t>(i)].WindowDistance(point);
        if (nearest > d) {
            candidate = i;
            nearest = d;
        }
    }
    distance = nearest;
    return candidate;
}

// Emptied, resized or read anew: emptied whole, the records go; members that
// joined get fresh ones.
void WorldPicture::OnMembersReplaced() { KeepInStep(); }

// The world moved its last member into the removed one's place: so do the
// records. Members that joined since the records were last kept in step
// (and so were never drawn) are given theirs first.
void WorldPicture::OnMemberRemoved(int index)
{
    const std::size_t before = static_cast<std::size_t>(m_doc.m_count) + 1;
    if (m_drawn.size() < before) {
        m_drawn.resize(before);
        m_vision.resize(before);
    }
    const auto at = static_cast<std::size_t>(index);
    if (at + 1 < m_drawn.size()) {
        m_drawn[at] = m_drawn.back();
        m_vision[at] = m_vision.back();
    }
    m_drawn.pop_back();
    m_vision.pop_back();
    KeepInStep();
}

// A New world is drawn on the colour scale of an empty one until its first
// full draw.
void WorldPicture::OnNewWorld()
{
    m_maxima.maxEnergy = 1.0;
    m_maxima.maxAge = 0;
}

// A human glidon that went is forgotten; one that comes has never been drawn.
void WorldPicture::OnRunStateChanged()
{
    if (!m_doc.HumanOn()) {
        m_humanDrawn = CDrawnGlidon();
    }
}
