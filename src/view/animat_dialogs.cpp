/*
 * Fills, runs and stores two dialogs: the world's animat settings and the state of one animat.
 * Each works on copies held in a dialog data object, which is loaded, shown and handed to the
 * host; the results are written back only when the host reports OK. The settings dialog builds,
 * exchanges, loads and stores its fields by looping over the same table list. The nested glidon
 * edit is the exception, as it works on the animat itself.
 */
#include "view/animat_dialogs.h"

#include "animat/animat.h"
#include <vector>

#include "animat/animat_params.h"
#include "glidon/glidon_params.h"
#include "view/glidon_dialogs.h"
#include "view/dialog_host.h"

namespace {

// The position in each array is the index of the input or output node, so reordering the ids would
// tie a box to another node.
const int kInputIds[4] = {IDC_INPUT_LEFT, IDC_INPUT_CENTRE, IDC_INPUT_RIGHT, IDC_INPUT_ENERGY};
const int kOutputIds[4] = {IDC_TURN_CLOCKWISE, IDC_TURN_ANTICLOCKWISE, IDC_THRUST_FORWARD,
                           IDC_THRUST_BACKWARD};

// The Random check box of Animat Properties comes after the Visual Range
// field; Hidden Nodes is the field that a world with animats locks.
const Setting* RandomFollows()
{
    static const Setting* const setting = FindSetting("visualRange");
    return setting;
}

// The table must hold a nodeCount entry, since the result is dereferenced unchecked.
const Setting& NodeCount()
{
    static const Setting* const setting = FindSetting("nodeCount");
    return *setting;
}

std::vector<DialogField> AnimatFields()
{
    std::vector<DialogField> fields;
    for (const Setting* s : DialogSettings(SettingsDialog::Animat)) {
        fields.push_back(s->Field());
        // Compares addresses, which works because both lookups point into the one settings table.
        // DoDataExchange places the check box by the same test, which keeps the two orders alike.
        if (s == RandomFollows()) {
            fields.push_back(CheckField(IDC_RANDOM_MUTATION));
        }
    }
    return fields;
}

// Whether the brain's node array really holds the nodes its counts name.
bool HasAllNodes(const CBrain& brain)
{
    // Testing the count first keeps a negative one from turning into a huge size in the cast. A
    // count of 16 with 10 nodes stored gives false.
    return brain.m_nodeCount > 0 && brain.m_nodes.size() >= static_cast<std::size_t>(brain.m_nodeCount);
}

std::int16_t OutputCheck(const CBrain& brain, int i)
{
    if (!HasAllNodes(brain) || brain.m_outputCount <= i) {
        return 0;
    }
    return brain.OutputNodes()[i].output != 0 ? 1 : 0;
}

} // namespace

AnimatPropertiesData::AnimatPropertiesData() : DialogData(AnimatFields()) {}

void AnimatPropertiesData::DoDataExchange(DataExchange& dx)
{
    for (const Setting* s : DialogSettings(SettingsDialog::Animat)) {
        s->Exchange(dx, m_params);
        if (s == RandomFollows()) {
            dx.Check(IDC_RANDOM_MUTATION, m_randomMutation);
        }
    }
}

EditAnimatData::EditAnimatData()
    : DialogData({
          CheckField(IDC_INPUT_LEFT),
          CheckField(IDC_INPUT_CENTRE),
          CheckField(IDC_INPUT_RIGHT),
          CheckField(IDC_INPUT_ENERGY),
          CheckField(IDC_TURN_CLOCKWISE),
          CheckField(IDC_TURN_ANTICLOCKWISE),
          CheckField(IDC_THRUST_FORWARD),
          CheckField(IDC_THRUST_BACKWARD),
          Disabled(FloatField(IDC_MUTATION)),
          Disabled(FloatField(IDC_GENERATION)),
          CheckField(IDC_SHOW_VISION),
      })
{
}

void EditAnimatData::DoDataExchange(DataExchange& dx)
{
    for (int i = 0; i < 4; ++i) {
        dx.Check(kInputIds[i], m_inputChecks[i]);
    }
    for (int i = 0; i < 4; ++i) {
        dx.Check(kOutputIds[i], m_outputChecks[i]);
    }
    dx.Float(IDC_MUTATION, m_mutation);
    dx.Float(IDC_GENERATION, m_generationShown);
    dx.Check(IDC_SHOW_VISION, m_showVisionCheck);
}

void EditAnimatData::ReadOutputs()
{
    for (int i = 0; i < 4; ++i) {
        m_outputChecks[i] = OutputCheck(m_brain, i);
    }
}

void EditAnimatData::OnCycleNeuralNetwork()
{
    Accept(); // whatever fails to read keeps its member
    // With an incomplete brain the cycle is skipped and ReadOutputs clears the four output boxes.
    if (HasAllNodes(m_brain)) {
        for (int i = 0; i < 4 && i < m_brain.m_inputCount; ++i) {
            m_brain.InputNodes()[i].output = m_inputChecks[i];
        }
        m_brain.Cycle();
    }
    ReadOutputs();
    Show();
}

void EditAnimatData::OnGlidon()
{
    if (m_pDrawnPart && m_host) {
        EditGlidon(*m_pDrawnPart, *m_host, m_pMaxima);
    }
}

float MutationFraction(std::uint16_t gene)
{
    // Gene 0 shows the same fraction as gene 1.
    unsigned g = gene == 0 ? 1u : gene;
    return static_cast<float>(g * kGeneWordScale);
}

std::uint16_t MutationGeneFromFraction(float fraction)
{
    float x = fraction;
    // Written as a negated comparison because every comparison with NaN is false; x > 1.0f would
    // let NaN through to the integer conversion.
    if (!(x <= 1.0f)) {
        x = 1.0f; // NaN counts as the largest rate
    }
    if (x < 0.0f) {
        x = 0.0f;
    }
    // The cast drops the fractional part, so the gene is rounded down.
    return static_cast<std::uint16_t>(x * static_cast<double>(kMostGeneWord));
}

void AnimatPropertiesData::Load(const AnimatParams& params)
{
    // Get and Put take both records; the animat settings leave this one as a filler.
    GlidonParams none{};
    for (const Setting* s : DialogSettings(SettingsDialog::Animat)) {
        s->Put(none, m_params, s->Get(none, params));
    }
    m_randomMutation = params.initialMutation == kRandomMutation ? 1 : 0;
}

void AnimatPropertiesData::LockNodeCount() { form.Field(NodeCount().control).enabled = false; }

bool AnimatPropertiesData::NodeCountLocked() const { return !form.Field(NodeCount().control).enabled; }

void AnimatPropertiesData::OnReset()
{
    AnimatParams defaults{};
    defaults.SetDefaults();
    // Saved before Load overwrites it: a locked count of 12 stays 12 whatever the defaults hold.
    const std::int16_t nodeCount = m_params.nodeCount;
    Load(defaults);
    if (NodeCountLocked()) {
        m_params.nodeCount = nodeCount;
    }
    Show();
}

std::int16_t EditAnimatParams(AnimatParams& params, std::int16_t lockNodeCount, DialogHost& host)
{
    AnimatPropertiesData dlg;
    dlg.Load(params);
    if (lockNodeCount != 0) {
        dlg.LockNodeCount();
    }
    dlg.Show();
    if (!host.RunAnimatProperties(dlg)) {
        return 0;
    }
    GlidonParams none{};
    for (const Setting* s : DialogSettings(SettingsDialog::Animat)) {
        if (s != &NodeCount() || lockNodeCount == 0) {
            s->Put(none, params, s->Get(none, dlg.m_params));
        }
    }
    // Must follow the loop, which has just stored the number from the Fixed field in
    // initialMutation; a ticked Random overrides it.
    if (dlg.m_randomMutation != 0) {
        params.initialMutation = kRandomMutation;
    }
    return 1;
}

std::int16_t EditAnimat(CAnimat& animat, DialogHost& host, ColourMaxima* maxima)
{
    EditAnimatData dlg;
    // The network is cycled on this copy, so leaving without OK keeps the animat's own brain as it
    // was.
    dlg.m_brain.CopyFrom(animat.m_brain);
    for (int i = 0; i < 4; ++i) {
        // The input boxes start from the first four nodes; a box whose node does not exist stays
        // clear.
        bool exists = HasAllNodes(dlg.m_brain) && i < dlg.m_brain.m_nodeCount;
        dlg.m_inputChecks[i] = exists && dlg.m_brain.m_nodes[i].output != 0 ? 1 : 0;
    }
    dlg.ReadOutputs();
    // An empty genome has no gene to read, so 0 stands in, and the write after OK is skipped too.
    std::uint16_t gene = animat.m_genome.empty() ? 0 : animat.MutationGene();
    dlg.m_mutation = MutationFraction(gene);
    dlg.m_generationShown = ToSingle(animat.m_generation);
    dlg.m_pDrawnPart = &animat;
    dlg.m_pMaxima = maxima;
    dlg.m_host = &host;
    dlg.m_showVisionCheck = animat.m_showVision;
    dlg.Show();
    if (!host.RunEditAnimat(dlg)) {
        return 0;
    }
    if (!animat.m_genome.empty()) {
        animat.MutationGene() = MutationGeneFromFraction(dlg.m_mutation);
    }
    animat.m_generation = dlg.m_generationShown;
    animat.m_brain.CopyFrom(dlg.m_brain);
    animat.m_showVision = dlg.m_showVisionCheck;
    return 1;
}
