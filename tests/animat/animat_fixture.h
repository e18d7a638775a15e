#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "animat/animat.h"
#include "animat/animat_params.h"
#include "glidon/glidon_params.h"
#include "glidon/random.h"

// A world's two settings records at their defaults, and its generator and
// identity counter at their start states.
class AnimatWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPhysicsDefaults(glidonParams);
        SetDisplayDefaults(glidonParams);
        animatParams.SetDefaults();
        random.state = 1;
    }

    GlidonParams glidonParams{};
    AnimatParams animatParams{};
    RandomGenerator random;
    std::int32_t nextId = 0;
};

// The generator state after `draws` more draws from `state`.
inline std::uint32_t StateAfterDraws(std::uint32_t state, long long draws)
{
    for (long long i = 0; i < draws; ++i) {
        state = state * 214013u + 2531011u;
    }
    return state;
}

// A state whose next draw is `draw` (0..32767).
inline std::uint32_t StateBeforeDraw(int draw)
{
    // The inverse of 214013 modulo 2^32, by Newton's iteration.
    std::uint32_t inverse = 214013u;
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - 214013u * inverse;
    }
    const std::uint32_t next = static_cast<std::uint32_t>(draw) << 16;
    return (next - 2531011u) * inverse;
}
