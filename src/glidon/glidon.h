#pragma once
#include <cstdint>

struct GlidonParams;
struct RandomGenerator;

// The physical body of every glidon: kinematic state, energy and age, and a
// pointer to the world's shared settings. It is the virtual base of the
// neural glidon, so an animat holds exactly one body.
class CGlidon {
public:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_vx = 0.0;
    double m_vy = 0.0;
    double m_heading = 0.0; // radians clockwise from +y
    double m_energy = 0.0;
    std::int32_t m_age = 0;
    GlidonParams* m_pParams = nullptr;
    std::int32_t m_id = 0;

    CGlidon() = default;
    // Binds the body to the settings and places it at random with the
    // world's generator and identity counter.
    CGlidon(GlidonParams* params, RandomGenerator& random, std::int32_t& nextId);

    // Random position in the unit square around the origin, random heading,
    // zero velocity, energy 1, age 0, the next identity number of the
    // world's counter. Six draws of the world's generator.
    void PlaceAtRandom(RandomGenerator& random, std::int32_t& nextId);
    // One motion step with turn and thrust inputs of -1, 0 or +1.
    void Step(std::int16_t turn, std::int16_t thrust);
    // sin and cos of m_heading (correctly rounded): the ones the last Step
    // worked out, while the heading keeps the bits they were made for, so
    // that whoever reads the glidon right after it moved pays for no second
    // evaluation; otherwise worked out now.
    void HeadingSinCos(double& sinHeading, double& cosHeading) const;

    // Death: a glidon without energy (or whose energy is no number) is dead.
    // Both cycles replace members, and the impact refuses pairs, by this test.
    bool IsDead() const { return !(m_energy > 0.0); }

    // The impact condition: two glidons at this distance touch when they lie
    // closer than two radii (a distance that is no number never touches), and
    // they impact when they touch and neither is dead. The impact tests it,
    // and every search for contacts asks the same question.
    static bool Touching(double radius, double distance) { return 2.0 * radius > distance; }

    // Impact with another glidon: Collide measures distance and direction
    // itself, Impact takes them from the caller. 1 if they touched.
    std::int16_t Collide(CGlidon& other);
    std::int16_t Impact(CGlidon& other, double direction, double distance);
    // Whether this glidon and the other, this far apart, impact: neither is
    // dead and they touch (by this glidon's settings).
    bool Impacts(const CGlidon& other, double distance) const;

    // An impact in two halves: what it does, which depends only on where the
    // two are and how they head (for glidons within contact distance), and
    // doing it to both. Impact is the one after the other, when both have
    // energy and they touch.
    struct ImpactEffect {
        double energy;
        double px;
        double py;
    };
    ImpactEffect ImpactOf(const CGlidon& other, double direction, double distance) const;
    void ApplyImpact(CGlidon& other, const ImpactEffect& effect);

private:
    // The last Step's heading and its sin and cos (those of 0 to begin with).
    double m_stepHeading = 0.0;
    double m_stepSin = 0.0;
    double m_stepCos = 1.0;
};
