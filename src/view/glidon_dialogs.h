#pragma once
#include <cstdint>

#include "base/dialog_exchange.h"
#include "glidon/glidon_params.h"
#include "world/settings_table.h"

class CGlidon;
struct ColourMaxima;
class DialogHost;

// Control ids of Glidon Properties besides its settings' fields (those are
// in world/settings_table.h).
enum : int {
    IDC_GLIDON_RESET = 132,
};

// Control ids of Edit Glidon.
enum : int {
    IDC_KILL = 3,
    IDC_GLIDON_ENERGY = 139,
    IDC_GLIDON_AGE = 145,
    IDC_GLIDON_ID = 146,
};

// "Glidon Properties": the physics settings the settings table gives this
// dialog, in the table's order of exchange. Starts with the physics defaults.
struct GlidonPropertiesData : DialogData {
    // The settings edited; only the dialog's settings of it are used.
    GlidonParams m_params{};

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
// Runs Edit Glidon on a glidon's body; on OK stores age and energy and raises
// the colour scale of the view that shows it, when one is given.
std::int16_t EditGlidon(CGlidon& glidon, DialogHost& host, ColourMaxima* maxima = nullptr);
