/*
 * Backs the Welcome dialog: it declares the fields, ties them to the members and opens the two
 * nested setup dialogs on the records its caller supplies.
 */
#include "view/welcome_data.h"

#include "view/animat_dialogs.h"
#include "base/world_limits.h"
#include "view/glidon_dialogs.h"

WelcomeData::WelcomeData()
    : DialogData({
          WithRange(IntField16(IDC_POPULATION), kLeastMembers, kMostMembers),
          Disabled(FloatField(IDC_HOMOGENESIS)),
          Disabled(IntField32(IDC_CYCLE_SHOWN)),
          CheckField(IDC_INTERCOURSE),
          UIntField32(IDC_SEED),
      })
{
}

void WelcomeData::DoDataExchange(DataExchange& dx)
{
    dx.Int16(IDC_POPULATION, m_population);
    dx.Float(IDC_HOMOGENESIS, m_homogenesis);
    dx.Int32(IDC_CYCLE_SHOWN, m_cycleShown);
    dx.Check(IDC_INTERCOURSE, m_intercourseCheck);
    // Set here rather than in the constructor, because the caller assigns m_running only after
    // construction.
    form.Field(IDC_SEED).enabled = !m_running;
    dx.UInt32(IDC_SEED, m_seed);
}

void WelcomeData::OnAnimat()
{
    // Without both a record and a host the button does nothing.
    if (m_pAnimatParams && m_host) {
        EditAnimatParams(*m_pAnimatParams, m_running ? 1 : 0, *m_host);
    }
}

void WelcomeData::OnGlidon()
{
    if (m_pGlidonParams && m_host) {
        EditGlidonParams(*m_pGlidonParams, *m_host);
    }
}
