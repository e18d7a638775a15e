// The Human command: adds or removes the glidon that the mouse steers.
#include <new>

#include "glidon/human_glidon.h"
#include "view/draw_surface.h"
#include "world/quorvel_doc.h"

namespace {

// Runs draw on the view's client surface, if the world is shown at all.
template <typename Draw>
void OnClientSurface(CQuorvelDoc& doc, Draw draw)
{
    if (DocumentView* view = doc.GetView()) {
        view->WithClientSurface(draw);
    }
}

} // namespace

void CQuorvelDoc::OnSimulationHuman()
{
    if (m_humanOn) {
        OnClientSurface(*this, [this](DrawSurface& surface) { m_human->Erase(surface); });
        delete m_human;
        m_human = nullptr;
        m_humanOn = 0;
        NotifyRunStateChanged();
        return;
    }
    CHumanGlidon* human = nullptr;
    try {
        human = new CHumanGlidon(&m_glidonParams);
    } catch (const std::bad_alloc&) {
        return; // no memory: the world stays without a human glidon
    }
    // Placed a second time: the glidon keeps that place, heading and number.
    human->PlaceAtRandom();
    human->m_targetX = human->m_x;
    human->m_targetY = human->m_y;
    m_human = human;
    OnClientSurface(*this, [human](DrawSurface& surface) { human->Redraw(surface, 0); });
    m_humanOn = 1;
    NotifyRunStateChanged();
}
