#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/sim_options.h"
#include "world/lineage.h"
#include "world/world_observer.h"

class CQuorvelDoc;

// One birth as the module reports it: the row of quorvel-sim --lineage
// (cycle, child and parents by individual number, the child's generation),
// whether it was a mating, and the place the child took.
struct BirthRecord {
    std::int64_t cycle = 0;
    std::int64_t child = 0;
    std::int64_t parent1 = 0;
    std::int64_t parent2 = 0;
    double generation = 0.0;
    bool mating = false;
    int place = 0;
};

// A world owned by Python: the world itself, built or opened as quorvel-sim
// does, the individual numbers of its lives (the members it started with are
// the founders 1 ... N, as --lineage numbers them) and the births since the
// last call to TakeBirths. Knows nothing of Python.
class WorldHandle : private WorldObserver {
public:
    WorldHandle();
    ~WorldHandle() override;
    WorldHandle(const WorldHandle&) = delete;
    WorldHandle& operator=(const WorldHandle&) = delete;

    // A new world as quorvel-sim makes it with these options (seed,
    // population, intercourse, nodes, initial mutation, threads); the
    // settings already set on World() are kept. Or the file opened as
    // quorvel-sim --load does. False with the program's message.
    bool Build(const SimOptions& options, std::string& error);

    // One cycle, through the step quorvel-sim and the desktop program use.
    void Step();
    // The careful save; false with the system's message.
    bool Save(const std::string& path, std::string& error);

    CQuorvelDoc& World() { return *m_doc; }
    const CQuorvelDoc& World() const { return *m_doc; }
    const Lineage& Lives() const { return m_lineage; }

    // The births noted since the last call, in the order they happened.
    std::vector<BirthRecord> TakeBirths();
    bool HasBirths() const { return !m_births.empty(); }

private:
    void OnBirth(const Birth& birth) override;
    void OnMembersReplaced() override;

    std::unique_ptr<CQuorvelDoc> m_doc;
    Lineage m_lineage;
    std::vector<BirthRecord> m_births;
};
