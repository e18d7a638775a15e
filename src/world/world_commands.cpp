// The world's commands: pace, Randomize, zoom, display style and vision. None
// marks the world modified; each that changes the picture says how to redraw.
#include <algorithm>
#include <ctime>

#include "animat/animat.h"
#include "glidon/glidon_params.h"
#include "glidon/random.h"
#include "world/quorvel_doc.h"

void CQuorvelDoc::RandomizeFrom(std::int64_t seconds)
{
    m_random.state = static_cast<std::uint32_t>(seconds) & 0xffffu;
}

void CQuorvelDoc::OnSimulationRandomize() { RandomizeFrom(static_cast<std::int64_t>(std::time(nullptr))); }

void CQuorvelDoc::OnSimulationPause()
{
    m_paused = m_paused ? 0 : 1;
    NotifyRunStateChanged();
}

void CQuorvelDoc::OnSimulationPlay() { OnSimulationPause(); }

void CQuorvelDoc::OnSpeedFaster()
{
    const int n = m_redrawEvery;
    m_redrawEvery = static_cast<std::int16_t>(n < 4 ? n + 1 : std::min(2 * n, 32));
    NotifyRunStateChanged();
}

void CQuorvelDoc::OnSpeedSlower()
{
    const int n = m_redrawEvery;
    m_redrawEvery = static_cast<std::int16_t>(n > 4 ? n / 2 : std::max(n - 1, 1));
    NotifyRunStateChanged();
}

void CQuorvelDoc::OnSpeedSlowest()
{
    m_redrawEvery = 1;
    NotifyRunStateChanged();
}

RedrawNeed CQuorvelDoc::OnScaleZoomIn()
{
    if (CanZoomIn(m_glidonParams)) {
        ZoomIn(m_glidonParams);
        NotifySettingsChanged();
        return RedrawNeed::kCleared;
    }
    return RedrawNeed::kNone;
}

RedrawNeed CQuorvelDoc::OnScaleZoomOut()
{
    if (CanZoomOut(m_glidonParams)) {
        ZoomOut(m_glidonParams);
        NotifySettingsChanged();
        return RedrawNeed::kCleared;
    }
    return RedrawNeed::kNone;
}

RedrawNeed CQuorvelDoc::OnScaleReset()
{
    if (ZoomReset(m_glidonParams)) {
        NotifySettingsChanged();
        return RedrawNeed::kCleared;
    }
    return RedrawNeed::kNone;
}

namespace {

void Flip(GlidonParams& params, std::int16_t bit) { params.style = static_cast<std::int16_t>(params.style ^ bit); }

} // namespace

RedrawNeed CQuorvelDoc::OnStyleArrow()
{
    Flip(m_glidonParams, STYLE_ARROW);
    NotifySettingsChanged();
    return RedrawNeed::kCleared;
}

RedrawNeed CQuorvelDoc::OnStyleCircle()
{
    Flip(m_glidonParams, STYLE_CIRCLE);
    NotifySettingsChanged();
    return RedrawNeed::kCleared;
}

RedrawNeed CQuorvelDoc::OnStyleSolid()
{
    Flip(m_glidonParams, STYLE_SOLID);
    NotifySettingsChanged();
    // Solid shapes without arrows cover the old outlines; anything else clears.
    const bool coversOld = IsStyleChecked(STYLE_SOLID) && !IsStyleChecked(STYLE_ARROW);
    return coversOld ? RedrawNeed::kOver : RedrawNeed::kCleared;
}

RedrawNeed CQuorvelDoc::OnColourEnergy()
{
    Flip(m_glidonParams, STYLE_COLOUR_ENERGY);
    NotifySettingsChanged();
    return m_paused ? RedrawNeed::kOver : RedrawNeed::kNone;
}

RedrawNeed CQuorvelDoc::OnColourAge()
{
    Flip(m_glidonParams, STYLE_COLOUR_AGE);
    NotifySettingsChanged();
    return m_paused ? RedrawNeed::kOver : RedrawNeed::kNone;
}

RedrawNeed CQuorvelDoc::OnEffectsTrails()
{
    Flip(m_glidonParams, STYLE_TRAILS);
    NotifySettingsChanged();
    return RedrawNeed::kCleared;
}

RedrawNeed CQuorvelDoc::OnEffectsVision()
{
    bool anyShown = false;
    for (int i = 0; i < m_count; ++i) {
        anyShown = anyShown || m_animats[i]->m_showVision != 0;
    }
    for (int i = 0; i < m_count; ++i) {
        m_animats[i]->m_showVision = anyShown ? 0 : 1;
    }
    NotifySettingsChanged();
    // Erasing a visual field paints its dotted arcs in white, across any body
    // they cross; turning the fields off therefore redraws on a cleared
    // picture. Turning them on draws over the picture as it stands.
    return anyShown ? RedrawNeed::kCleared : RedrawNeed::kOver;
}
