// The Human command: adds or removes the glidon that the mouse steers.
#include <memory>
#include <new>

#include "glidon/human_glidon.h"
#include "world/quorvel_doc.h"

void CQuorvelDoc::OnSimulationHuman()
{
    if (HumanOn()) {
        m_human.reset();
        m_humanOn = 0;
        NotifyRunStateChanged();
        return;
    }
    std::unique_ptr<CHumanGlidon> human;
    try {
        human = std::make_unique<CHumanGlidon>(&m_glidonParams, m_random, m_nextId);
    } catch (const std::bad_alloc&) {
        return; // no memory: the world stays without a human glidon
    }
    // Placed a second time: the glidon keeps that place, heading and number.
    human->PlaceAtRandom(m_random, m_nextId);
    human->m_targetX = human->m_x;
    human->m_targetY = human->m_y;
    m_human = std::move(human);
    m_humanOn = 1;
    NotifyRunStateChanged();
}
