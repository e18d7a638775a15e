// The animat's costs: building a world's population (the genome, the brain
// wired from it and pruned), one step of every member, and the senses of
// every pair in a realistic crowd.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "animat/animat.h"
#include "animat/animat_params.h"
#include "animat/homogenesis.h"
#include "glidon/glidon_params.h"
#include "glidon/random.h"

namespace {

struct Settings {
    GlidonParams glidon{};
    AnimatParams animat{};
    RandomGenerator random; // at its start state
    std::int32_t nextId = 0;

    explicit Settings(int nodes)
    {
        SetPhysicsDefaults(glidon);
        SetDisplayDefaults(glidon);
        animat.SetDefaults();
        animat.nodeCount = static_cast<std::int16_t>(nodes);
    }
};

std::vector<std::unique_ptr<CAnimat>> Population(Settings& settings, int count)
{
    std::vector<std::unique_ptr<CAnimat>> members;
    members.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        members.push_back(std::make_unique<CAnimat>(&settings.animat, &settings.glidon, settings.random, settings.nextId));
    }
    return members;
}

// A new world of 1000 members with brains of the given node count.
void BM_BuildPopulation(benchmark::State& state)
{
    Settings settings(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto members = Population(settings, 1000);
        benchmark::DoNotOptimize(members.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BuildPopulation)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

// One ThinkAndMove of each of 1000 members.
void BM_ThinkAndMove(benchmark::State& state)
{
    Settings settings(static_cast<int>(state.range(0)));
    auto members = Population(settings, 1000);
    for (auto _ : state) {
        for (auto& member : members) {
            member->ThinkAndMove();
            // Keep the crowd alive and thinking.
            member->m_energy = 1.0;
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThinkAndMove)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// One brain cycle of each member's brain alone (1000 or 100 members), the sense inputs
// set from a fixed pattern that changes from cycle to cycle; the counter is
// the links of a brain, on average.
void BM_BrainCycle(benchmark::State& state)
{
    Settings settings(static_cast<int>(state.range(0)));
    const int count = static_cast<int>(state.range(1));
    auto members = Population(settings, count);
    long long links = 0;
    for (const auto& member : members) {
        for (const BrainNode& node : member->m_brain.m_nodes) {
            links += node.linkCount;
        }
    }
    std::uint32_t pattern = 12345;
    for (auto _ : state) {
        for (auto& member : members) {
            pattern = pattern * 1103515245u + 12345u;
            BrainNode* inputs = member->m_brain.InputNodes();
            for (int i = 0; i < 4; ++i) {
                inputs[i].output = static_cast<std::int16_t>((pattern >> (20 + i)) & 1u);
            }
            member->m_brain.Cycle();
        }
    }
    state.counters["links"] = static_cast<double>(links) / count;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BrainCycle)->ArgNames({"nodes", "members"})->Args({8, 1000})->Args({32, 1000})->Args({32, 100})->Unit(benchmark::kMicrosecond);

// Every pair of a crowd placed at random: most are farther apart than the
// visual range and leave after the square root.
void BM_SensePairAllPairs(benchmark::State& state)
{
    Settings settings(8);
    const int count = static_cast<int>(state.range(0));
    auto members = Population(settings, count);
    long long pairs = 0;
    for (auto _ : state) {
        for (int j = 0; j < count; ++j) {
            for (int k = 0; k < j; ++k) {
                benchmark::DoNotOptimize(SensePair(*members[k], *members[j]));
            }
        }
        pairs += static_cast<long long>(count) * (count - 1) / 2;
    }
    state.SetItemsProcessed(pairs);
}
BENCHMARK(BM_SensePairAllPairs)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Pairs within the visual range only: the full cost of seeing (and, for the
// closest, touching).
void BM_SensePairWithinRange(benchmark::State& state)
{
    Settings settings(8);
    auto members = Population(settings, 1000);
    std::vector<std::pair<CAnimat*, CAnimat*>> close;
    for (int j = 0; j < 1000 && close.size() < 100000; ++j) {
        for (int k = 0; k < j; ++k) {
            const double dx = members[k]->m_x - members[j]->m_x;
            const double dy = members[k]->m_y - members[j]->m_y;
            if (dx * dx + dy * dy <= 0.25) {
                close.emplace_back(members[k].get(), members[j].get());
            }
        }
    }
    for (auto _ : state) {
        for (auto& [first, second] : close) {
            benchmark::DoNotOptimize(SensePair(*first, *second));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(close.size()));
}
BENCHMARK(BM_SensePairWithinRange)->Unit(benchmark::kMillisecond);

// One child bred into the place of another member (the replacement of a dead
// member in the cycle).
void BM_Breed(benchmark::State& state)
{
    Settings settings(static_cast<int>(state.range(0)));
    auto members = Population(settings, 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(members[2]->Breed(settings.random, *members[0], *members[1]));
    }
}
BENCHMARK(BM_Breed)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// The homogenesis of 1000 members, as each statistics sample takes it.
void BM_Homogenesis(benchmark::State& state)
{
    Settings settings(static_cast<int>(state.range(0)));
    const auto members = Population(settings, 1000);
    std::vector<const CAnimat*> pointers;
    for (const auto& m : members) {
        pointers.push_back(m.get());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Homogenesis(pointers.data(), 1000));
    }
}
BENCHMARK(BM_Homogenesis)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// The hardest kind of node for the search: 32 links whose sums are all even
// and an odd threshold, so no link of weight 1 can ever tip it and the search
// must hand over to the table of reachable sums.
void BM_PruneNodeWithoutAWitness(benchmark::State& state)
{
    BrainNode node;
    for (auto _ : state) {
        node.ConnectFromAll(32);
        for (int k = 0; k < 31; ++k) {
            node.links[k].weight = static_cast<std::int16_t>((k % 2 ? 2 : -2) * (1000 + 31 * k));
        }
        node.links[31].weight = 1;
        node.threshold = 1001;
        benchmark::DoNotOptimize(node.PruneNode());
    }
}
BENCHMARK(BM_PruneNodeWithoutAWitness)->Unit(benchmark::kMicrosecond);

} // namespace
