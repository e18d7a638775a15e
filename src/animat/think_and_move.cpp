// One step of an animat: the senses gathered since the last step enter the
// brain, the brain runs one cycle, its activity costs energy and its outputs
// turn and push the body.
#include "animat/animat_params.h"
#include "animat/neural_glidon.h"

namespace {

constexpr int kSenses = 4;

// A brain with its four sense inputs and four motor outputs in place.
bool HasSensesAndMotors(const CBrain& brain)
{
    return brain.m_inputCount == kSenses && brain.m_outputCount == 4 && brain.m_nodeCount >= kSenses
           && brain.m_nodes.size() == static_cast<std::size_t>(brain.m_nodeCount);
}

} // namespace

void CNeuralGlidon::ThinkAndMove()
{
    if (!IsBuilt() || m_pAnimatParams == nullptr || !HasSensesAndMotors(m_brain)) {
        return;
    }
    m_inputFlags[3] = m_energy > m_energyThreshold ? 1 : 0;
    BrainNode* inputs = m_brain.InputNodes();
    for (int i = 0; i < kSenses; ++i) {
        inputs[i].output = m_inputFlags[i];
        m_inputFlags[i] = 0;
    }
    const int active = m_brain.Cycle();
    m_energy -= m_pAnimatParams->brainDrain * active;

    const BrainNode* outputs = m_brain.OutputNodes();
    const auto turn = static_cast<std::int16_t>((outputs[0].output != 0 ? 1 : 0) - (outputs[1].output != 0 ? 1 : 0));
    const auto thrust = static_cast<std::int16_t>((outputs[2].output != 0 ? 1 : 0) - (outputs[3].output != 0 ? 1 : 0));
    if (m_pParams != nullptr) {
        Step(turn, thrust);
    }
}
