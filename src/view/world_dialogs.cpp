// The world's commands that run a dialog. Only the dialogs that end with OK
// mark the world modified.
#include "view/world_dialogs.h"

#include "animat/homogenesis.h"
#include "view/animat_dialogs.h"
#include "view/dialog_host.h"
#include "view/glidon_dialogs.h"
#include "view/welcome_data.h"

bool EditPopulation(CQuorvelDoc& doc, bool running, std::int16_t& populationSize, DialogHost& host)
{
    WelcomeData dlg;
    dlg.m_population = populationSize;
    dlg.m_intercourseCheck = doc.m_intercourse;
    dlg.m_homogenesis = doc.m_count > 0 ? ToSingle(Homogenesis(doc.MemberPointers().data(), doc.m_count)) : 0.0f;
    dlg.m_cycleShown = doc.m_cycle;
    dlg.m_pAnimatParams = &doc.m_animatParams;
    dlg.m_pGlidonParams = &doc.m_glidonParams;
    dlg.m_running = running;
    dlg.m_seed = running && doc.m_seedKnown ? doc.m_seed : doc.m_random.state;
    dlg.m_host = &host;
    dlg.Show();
    if (!host.RunWelcome(dlg)) {
        return false;
    }
    doc.m_intercourse = dlg.m_intercourseCheck;
    populationSize = dlg.m_population;
    if (!running) {
        doc.m_random.state = dlg.m_seed; // the seed the new world is built from
    }
    doc.SetModifiedFlag();
    doc.NotifySettingsChanged();
    return true;
}

bool OnNewDocument(CQuorvelDoc& doc, std::int16_t& populationSize, DialogHost& host)
{
    doc.ResetForNew();
    if (!EditPopulation(doc, false, populationSize, host)) {
        return false;
    }
    doc.NoteSeed();
    doc.SetPopulation(populationSize);
    return true;
}

RedrawNeed OnSimulationProperties(CQuorvelDoc& doc, std::int16_t& populationSize, DialogHost& host)
{
    // Cancel leaves the world as it was. OK (which marks the world modified)
    // brings the population to the size chosen.
    if (EditPopulation(doc, true, populationSize, host) && populationSize != doc.m_count) {
        doc.SetPopulation(populationSize);
    }
    return RedrawNeed::kCleared;
}

void OnAnimatProperties(CQuorvelDoc& doc, DialogHost& host)
{
    if (EditAnimatParams(doc.m_animatParams, 1, host)) {
        doc.SetModifiedFlag();
        doc.NotifySettingsChanged();
    }
}

RedrawNeed OnGlidonProperties(CQuorvelDoc& doc, DialogHost& host)
{
    if (EditGlidonParams(doc.m_glidonParams, host)) {
        doc.SetModifiedFlag();
        doc.NotifySettingsChanged();
    }
    return RedrawNeed::kOver;
}
