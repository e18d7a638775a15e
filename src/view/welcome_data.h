#pragma once
#include <cstdint>

#include "base/dialog_exchange.h"

struct AnimatParams;
struct GlidonParams;
class DialogHost;

// Control ids of the Welcome dialog.
enum : int {
    IDC_POPULATION = 142,
    IDC_HOMOGENESIS = 155,
    IDC_INTERCOURSE = 156,
    IDC_CYCLE_SHOWN = 158,
    IDC_SEED = 160,
    IDC_SETUP_GLIDON = 32769,
    IDC_SETUP_ANIMAT = 32771,
};

// "Welcome to Quorvel": the population size, the Intercourse option, the
// two setup buttons and two statistics of the current world.
struct WelcomeData : DialogData {
    AnimatParams* m_pAnimatParams = nullptr;
    DialogHost* m_host = nullptr; // runs the nested setup dialogs
    GlidonParams* m_pGlidonParams = nullptr;
    std::int16_t m_population = 0;
    float m_homogenesis = 0.0f;
    std::int32_t m_cycleShown = 0;
    std::int16_t m_intercourseCheck = 0;
    // The state of the world's generator the new world will be built from:
    // the same seed gives the same world, as quorvel-sim --seed does. On a
    // running world (Properties) it shows the seed the world was built from,
    // and cannot be changed.
    std::uint32_t m_seed = 1;
    bool m_running = false;

    WelcomeData();

    // "&Animat": Animat Properties on the world's record, the hidden-node
    // count locked on a running world. "&Glidon": Glidon Properties on the
    // world's record. Both store at once on their own OK.
    void OnAnimat();
    void OnGlidon();

protected:
    void DoDataExchange(DataExchange& dx) override;
};
