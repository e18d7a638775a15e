#pragma once
#include <cstdint>

#include "animat/animat_params.h"
#include "animat/brain.h"
#include "base/world_limits.h"
#include "base/dialog_exchange.h"
#include "world/settings_table.h"

class CAnimat;
class CGlidon;
struct ColourMaxima;
class DialogHost;

// Control ids of Animat Properties besides its settings' fields (those are
// in world/settings_table.h).
enum : int {
    IDC_RANDOM_MUTATION = 143,
    IDC_ANIMAT_RESET = 154,
};

// Control ids of Edit Animat.
enum : int {
    IDC_INPUT_LEFT = 157,
    IDC_INPUT_CENTRE = 159,
    IDC_INPUT_RIGHT = 160,
    IDC_INPUT_ENERGY = 161,
    IDC_CYCLE_NETWORK = 162,
    IDC_GENERATION = 163,
    IDC_MUTATION = 164,
    IDC_SHOW_VISION = 166,
    IDC_THRUST_FORWARD = 168,
    IDC_THRUST_BACKWARD = 169,
    IDC_TURN_CLOCKWISE = 170,
    IDC_TURN_ANTICLOCKWISE = 171,
    IDC_EDIT_GLIDON = 32771,
};

// The hidden-node counts Animat Properties accepts.
constexpr std::int16_t kMinHiddenNodes = kLeastHiddenNodes;
constexpr std::int16_t kMaxHiddenNodes = kMostHiddenNodes;

// "Animat Properties": the world's animat settings, the ones the settings
// table gives this dialog in the table's order of exchange, with the Random
// check box after Visual Range. The Fixed field edits initialMutation, and
// on OK a ticked Random makes it -1.
struct AnimatPropertiesData : DialogData {
    AnimatParams m_params{8, 0.0, 0.5, 0, 16};
    std::int16_t m_randomMutation = 0;

    AnimatPropertiesData();

    // The members from a settings record.
    void Load(const AnimatParams& params);
    // While the world has animats their brains keep their size: the Hidden
    // Nodes field is shown but cannot be edited.
    void LockNodeCount();
    bool NodeCountLocked() const;
    // "&Reset": the animat settings a new program starts with (a locked
    // node count stays as it is). The record changes only on OK.
    void OnReset();

protected:
    void DoDataExchange(DataExchange& dx) override;
};

// "Edit Animat": one animat's genetics, the states of its input and output
// nodes on a working copy of its brain, and its vision switch.
struct EditAnimatData : DialogData {
    std::int16_t m_inputChecks[4] = {0, 0, 0, 0};
    std::int16_t m_outputChecks[4] = {0, 0, 0, 0};
    float m_mutation = 0.0f;
    float m_generationShown = 0.0f;
    std::int16_t m_showVisionCheck = 0;
    CBrain m_brain;
    // The animat's glidon part, which the Glidon button edits, and the
    // colour scale that edit raises (none when no view shows the animat).
    CGlidon* m_pDrawnPart = nullptr;
    ColourMaxima* m_pMaxima = nullptr;
    DialogHost* m_host = nullptr; // runs the nested Edit Glidon

    EditAnimatData();

    // "Cycle &Neural Network": the ticked inputs into the working brain, one
    // cycle, the outputs back into their boxes.
    void OnCycleNeuralNetwork();
    // "&Glidon": Edit Glidon on the animat's body, stored at once on its OK.
    void OnGlidon();
    // The output boxes from the working brain's output nodes.
    void ReadOutputs();

protected:
    void DoDataExchange(DataExchange& dx) override;
};

// Runs Animat Properties on the record; with lockNodeCount not 0 the Hidden
// Nodes field cannot be edited and a change of
// the hidden-node count is dropped. 1 when it ended with OK.
std::int16_t EditAnimatParams(AnimatParams& params, std::int16_t lockNodeCount, DialogHost& host);
// Runs Edit Animat on one animat; 1 when it ended with OK.
std::int16_t EditAnimat(CAnimat& animat, DialogHost& host, ColourMaxima* maxima = nullptr);

// The mutation gene as the fraction the dialog shows (0 taken as 1), and the
// gene a fraction gives back.
float MutationFraction(std::uint16_t gene);
std::uint16_t MutationGeneFromFraction(float fraction);
