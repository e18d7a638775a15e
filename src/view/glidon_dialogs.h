#pragma once
#include <cstdint>

#include "base/dialog_exchange.h"

struct GlidonParams;
class CDrawnGlidon;
class DialogHost;

// Control ids of Glidon Properties.
enum : int {
    IDC_RADIUS = 124,
    IDC_BATTERY_DRAIN = 125,
    IDC_DRAG = 126,
    IDC_GRAVITY = 127,
    IDC_THRUST = 128,
    IDC_TURN = 129,
    IDC_TURN_DRAIN = 130,
    IDC_THRUST_DRAIN = 131,
    IDC_GLIDON_RESET = 132,
    IDC_IMPACT = 133,
};

// Control ids of Edit Glidon.
enum : int {
    IDC_KILL = 3,
    IDC_GLIDON_ENERGY = 139,
    IDC_GLIDON_AGE = 145,
    IDC_GLIDON_ID = 146,
};

// "Glidon Properties": the nine editable physics settings. Starts with the
// physics defaults.
struct GlidonPropertiesData : DialogData {
    double m_batteryDrain = 0.0;
    double m_drag = 0.0;
    double m_thrustDrain = 0.0;
    double m_turnDrain = 0.0;
    double m_gravity = 0.0;
    double m_thrust = 0.0;
    double m_turn = 0.0;
    double m_impact = 0.0;
    double m_radius = 0.0;

    GlidonPropertiesData();

    void CopyFrom(const GlidonParams& params);
    void CopyTo(GlidonParams& params) const;

    // "&Reset": the physics defaults into the members and the fields.
    void OnReset();

protected:
    void DoDataExchange(DataExchange& dx) override;

private:
    void SetDefaults();
};

// "Edit Glidon": one glidon's age and energy; its identity number is shown.
struct EditGlidonData : DialogData {
    std::int32_t m_age = 0;
    double m_energy = 0.0;
    std::int32_t m_id = 0;

    EditGlidonData();

    // "&Kill": energy 0, and every member written into its field again.
    void OnKill();

protected:
    void DoDataExchange(DataExchange& dx) override;
};

// Runs Glidon Properties on the record; 1 when it ended with OK and the nine
// fields were written back.
std::int16_t EditGlidonParams(GlidonParams& params, DialogHost& host);
// Runs Edit Glidon on the body of a drawn glidon; on OK stores age and
// energy and raises the colour-scale maxima of its display settings.
std::int16_t EditGlidon(CDrawnGlidon& glidon, DialogHost& host);
