#include "view/glidon_dialogs.h"

#include "glidon/glidon_params.h"
#include "view/dialog_host.h"
#include "glidon/drawn_glidon.h"

GlidonPropertiesData::GlidonPropertiesData()
    : DialogData({
          NumberField(IDC_BATTERY_DRAIN),
          WithRange(NumberField(IDC_DRAG), 0.0, 1.0),
          NumberField(IDC_THRUST_DRAIN),
          NumberField(IDC_TURN_DRAIN),
          NumberField(IDC_GRAVITY),
          NumberField(IDC_THRUST),
          NumberField(IDC_TURN),
          NumberField(IDC_IMPACT),
          WithRange(NumberField(IDC_RADIUS), 0.0, 0.25),
      })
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
    m_batteryDrain = params.batteryDrain;
    m_drag = params.drag;
    m_thrustDrain = params.thrustDrain;
    m_turnDrain = params.turnDrain;
    m_gravity = params.gravity;
    m_thrust = params.thrust;
    m_turn = params.turn;
    m_impact = params.impact;
    m_radius = params.radius;
}

void GlidonPropertiesData::CopyTo(GlidonParams& params) const
{
    params.batteryDrain = m_batteryDrain;
    params.drag = m_drag;
    params.thrustDrain = m_thrustDrain;
    params.turnDrain = m_turnDrain;
    params.gravity = m_gravity;
    params.thrust = m_thrust;
    params.turn = m_turn;
    params.impact = m_impact;
    params.radius = m_radius;
}

void GlidonPropertiesData::OnReset()
{
    SetDefaults();
    Show();
}

void GlidonPropertiesData::DoDataExchange(DataExchange& dx)
{
    dx.Double(IDC_BATTERY_DRAIN, m_batteryDrain);
    dx.Double(IDC_DRAG, m_drag);
    dx.Double(IDC_THRUST_DRAIN, m_thrustDrain);
    dx.Double(IDC_TURN_DRAIN, m_turnDrain);
    dx.Double(IDC_GRAVITY, m_gravity);
    dx.Double(IDC_THRUST, m_thrust);
    dx.Double(IDC_TURN, m_turn);
    dx.Double(IDC_IMPACT, m_impact);
    dx.Double(IDC_RADIUS, m_radius);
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

std::int16_t EditGlidon(CDrawnGlidon& glidon, DialogHost& host)
{
    EditGlidonData dlg;
    dlg.m_id = glidon.m_id;
    dlg.m_age = glidon.m_age;
    dlg.m_energy = glidon.m_energy;
    dlg.Show();
    if (!host.RunEditGlidon(dlg)) {
        return 0;
    }
    glidon.m_age = dlg.m_age;
    glidon.m_energy = dlg.m_energy;
    if (glidon.m_pDrawParams) {
        glidon.m_pDrawParams->UpdateMaxima(dlg.m_energy, dlg.m_age);
    }
    return 1;
}
