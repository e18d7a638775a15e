#include "animat/homogenesis.h"
#include "view/dialog_host.h"
#include "world/quorvel_doc.h"
#include "world/welcome_data.h"

// The Welcome dialog on this world. It never resizes the population: the
// callers do, from the size it leaves in populationSize.
bool CQuorvelDoc::EditPopulation(bool running, std::int16_t& populationSize)
{
    WelcomeData dlg;
    dlg.m_population = populationSize;
    dlg.m_intercourseCheck = m_intercourse;
    dlg.m_homogenesis = (m_count > 0 && m_animats) ? ToSingle(Homogenesis(m_animats, m_count)) : 0.0f;
    dlg.m_cycleShown = m_cycle;
    dlg.m_pAnimatParams = &m_animatParams;
    dlg.m_pGlidonParams = &m_glidonParams;
    dlg.m_running = running;
    dlg.Show();
    DialogHost* host = GetDialogHost();
    if (!host || !host->RunWelcome(dlg)) {
        return false;
    }
    m_intercourse = dlg.m_intercourseCheck;
    populationSize = dlg.m_population;
    SetModifiedFlag();
    NotifySettingsChanged();
    return true;
}
