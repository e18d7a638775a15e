// The world's commands: pace, Randomize, zoom, display style, vision and the
// settings dialogs. Only the dialogs that end with OK mark the world modified.
#include <algorithm>
#include <ctime>

#include "animat/animat.h"
#include "animat/animat_dialogs.h"
#include "glidon/glidon_dialogs.h"
#include "glidon/random.h"
#include "view/view_mapping.h"
#include "world/quorvel_doc.h"

void CQuorvelDoc::OnSimulationProperties(std::int16_t& populationSize)
{
    // Cancel leaves the world as it was. OK (which marks the world
    // modified) brings the population to the size chosen.
    if (EditPopulation(true, populationSize) && populationSize != m_count) {
        SetPopulation(populationSize);
    }
    RedrawAll(1);
}

void CQuorvelDoc::RandomizeFrom(std::int64_t seconds)
{
    SetRandomState(static_cast<std::uint32_t>(seconds) & 0xffffu);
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

void CQuorvelDoc::OnScaleZoomIn()
{
    if (CanZoomIn(m_glidonParams)) {
        ZoomIn(m_glidonParams);
        NotifySettingsChanged();
        RedrawAll(1);
    }
}

void CQuorvelDoc::OnScaleZoomOut()
{
    if (CanZoomOut(m_glidonParams)) {
        ZoomOut(m_glidonParams);
        NotifySettingsChanged();
        RedrawAll(1);
    }
}

void CQuorvelDoc::OnScaleReset()
{
    if (ZoomReset(m_glidonParams)) {
        NotifySettingsChanged();
        RedrawAll(1);
    }
}

namespace {

void Flip(GlidonParams& params, std::int16_t bit) { params.style = static_cast<std::int16_t>(params.style ^ bit); }

} // namespace

void CQuorvelDoc::OnStyleArrow()
{
    Flip(m_glidonParams, STYLE_ARROW);
    NotifySettingsChanged();
    RedrawAll(1);
}

void CQuorvelDoc::OnStyleCircle()
{
    Flip(m_glidonParams, STYLE_CIRCLE);
    NotifySettingsChanged();
    RedrawAll(1);
}

void CQuorvelDoc::OnStyleSolid()
{
    Flip(m_glidonParams, STYLE_SOLID);
    NotifySettingsChanged();
    // Solid shapes without arrows cover the old outlines; anything else clears.
    const bool coversOld = IsStyleChecked(STYLE_SOLID) && !IsStyleChecked(STYLE_ARROW);
    RedrawAll(coversOld ? 0 : 1);
}

void CQuorvelDoc::OnColourEnergy()
{
    Flip(m_glidonParams, STYLE_COLOUR_ENERGY);
    NotifySettingsChanged();
    if (m_paused) {
        RedrawAll(0);
    }
}

void CQuorvelDoc::OnColourAge()
{
    Flip(m_glidonParams, STYLE_COLOUR_AGE);
    NotifySettingsChanged();
    if (m_paused) {
        RedrawAll(0);
    }
}

void CQuorvelDoc::OnEffectsTrails()
{
    Flip(m_glidonParams, STYLE_TRAILS);
    NotifySettingsChanged();
    RedrawAll(1);
}

void CQuorvelDoc::OnEffectsVision()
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
    RedrawAll(anyShown ? 1 : 0);
}

void CQuorvelDoc::OnAnimatProperties()
{
    if (EditAnimatParams(m_animatParams, 1)) {
        SetModifiedFlag();
        NotifySettingsChanged();
    }
}

void CQuorvelDoc::OnGlidonProperties()
{
    if (EditGlidonParams(m_glidonParams)) {
        SetModifiedFlag();
        NotifySettingsChanged();
    }
    RedrawAll(0);
}
