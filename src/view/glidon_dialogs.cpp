/*
 * Runs the two glidon dialogs on copies of the data. Each Edit function fills an exchange object,
 * calls Show to write its members into the field texts, and hands it to the host; the caller's
 * record changes only when the host returns true. Glidon Properties takes its fields, copying and
 * exchange from the same list of settings, so these stay in step with each other.
 */
#include "view/glidon_dialogs.h"

#include <vector>

#include "animat/animat_params.h"
#include "glidon/glidon.h"
#include "glidon/glidon_params.h"
#include "view/colour_maxima.h"
#include "view/dialog_host.h"

namespace {

std::vector<DialogField> FieldsOf(SettingsDialog dialog)
{
    std::vector<DialogField> fields;
    for (const Setting* s : DialogSettings(dialog)) {
        fields.push_back(s->Field());
    }
    return fields;
}

} // namespace

GlidonPropertiesData::GlidonPropertiesData() : DialogData(FieldsOf(SettingsDialog::Glidon))
{
    SetDefaults();
}

void GlidonPropertiesData::SetDefaults()
{
    GlidonParams defaults{};
    SetPhysicsDefaults(defaults);
    CopyFrom(defaults);
}

void GlidonPropertiesData::CopyFrom(const GlidonParams& params)
{
    // Get and Put take an animat record as well; this empty one fills that argument.
    AnimatParams none{};
    for (const Setting* s : DialogSettings(SettingsDialog::Glidon)) {
        s->Put(m_params, none, s->Get(params, none));
    }
}

void GlidonPropertiesData::CopyTo(GlidonParams& params) const
{
    // Only the dialog's own settings are written, so the other members of params keep their
    // values.
    AnimatParams none{};
    for (const Setting* s : DialogSettings(SettingsDialog::Glidon)) {
        s->Put(params, none, s->Get(m_params, none));
    }
}

void GlidonPropertiesData::OnReset()
{
    // SetDefaults changes only the members; without Show the fields would keep the old texts.
    SetDefaults();
    Show();
}

void GlidonPropertiesData::DoDataExchange(DataExchange& dx)
{
    for (const Setting* s : DialogSettings(SettingsDialog::Glidon)) {
        s->Exchange(dx, m_params);
    }
}

EditGlidonData::EditGlidonData()
    : DialogData({
          IntField32(IDC_GLIDON_AGE),
          NumberField(IDC_GLIDON_ENERGY),
          Disabled(WithRange(IntField32(IDC_GLIDON_ID), 0, 1000000000)),
      })
{
}

void EditGlidonData::OnKill()
{
    // Only the dialog's copy is changed here; the glidon gets the zero energy when the dialog ends
    // with OK.
    m_energy = 0.0;
    Show();
}

void EditGlidonData::DoDataExchange(DataExchange& dx)
{
    dx.Int32(IDC_GLIDON_AGE, m_age);
    dx.Double(IDC_GLIDON_ENERGY, m_energy);
    dx.Int32(IDC_GLIDON_ID, m_id);
}

std::int16_t EditGlidonParams(GlidonParams& params, DialogHost& host)
{
    GlidonPropertiesData dlg;
    dlg.CopyFrom(params);
    dlg.Show();
    if (!host.RunGlidonProperties(dlg)) {
        return 0;
    }
    dlg.CopyTo(params);
    return 1;
}

std::int16_t EditGlidon(CGlidon& glidon, DialogHost& host, ColourMaxima* maxima)
{
    EditGlidonData dlg;
    // The number is copied in for display and is not stored back after OK.
    dlg.m_id = glidon.m_id;
    dlg.m_age = glidon.m_age;
    dlg.m_energy = glidon.m_energy;
    dlg.Show();
    if (!host.RunEditGlidon(dlg)) {
        return 0;
    }
    glidon.m_age = dlg.m_age;
    glidon.m_energy = dlg.m_energy;
    // The scale is raised at once so that an edited value above the old maximum does not give a
    // fraction over 1. It is not lowered here.
    if (maxima != nullptr) {
        maxima->UpdateMaxima(dlg.m_energy, dlg.m_age);
    }
    return 1;
}
