#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animat/animat_params.h"
#include "animat/neural_glidon.h"
#include "glidon/glidon_params.h"
#include "glidon/random.h"
#include "world/document.h"
#include "world/observer_list.h"
#include "world/world_observer.h"

class CAnimat;
class CHumanGlidon;
class FastCycle;
class ParallelLoop;
class WorkerPool;

// What a command leaves for the view to draw: nothing, the world over what
// the window shows, or the world on a cleared window.
enum class RedrawNeed { kNone, kOver, kCleared };

// What one idle-time step did: whether a cycle ran, and whether the view is
// due to draw the world over what it shows (every m_redrawEvery cycles).
struct StepResult {
    bool ran = false;
    bool redrawDue = false;
};

// The world: the population, the human glidon, the two settings records, the
// cycle counter and the run-state flags. It is called and never calls out:
// it runs no dialog and draws nothing, and tells its observers what changed.
// Drawing and picking are in view/, dialogs in view/ too, files in io/.
class CQuorvelDoc : public CDocument {
public:
    std::int32_t m_cycle = 0;
    std::int16_t m_redrawEvery = 1;
    std::int16_t m_paused = 1;
    std::int16_t m_intercourse = 0;
    std::int16_t m_humanOn = 0;
    std::int16_t m_count = 0;
    // The members in order, exactly m_count of them, each built (with its
    // genome and brain); empty, holding no memory, when there are none.
    std::vector<std::unique_ptr<CAnimat>> m_animats;
    // The mouse-steered glidon, present exactly while m_humanOn is set.
    std::unique_ptr<CHumanGlidon> m_human;
    AnimatParams m_animatParams;
    GlidonParams m_glidonParams;
    // The world's own random generator and identity counter: every draw of
    // this world and every identity number it hands out come from these, so
    // worlds side by side do not change each other. Neither is saved, and
    // New and Open leave both as they stand (state 1 and 0 at construction).
    RandomGenerator m_random;
    // The state of the generator the population was built from, when this
    // world was made new (not opened from a file).
    std::uint32_t m_seed = 1;
    bool m_seedKnown = false;
    std::int32_t m_nextId = 0;

    CQuorvelDoc();
    ~CQuorvelDoc() override;
    CQuorvelDoc(const CQuorvelDoc&) = delete;
    CQuorvelDoc& operator=(const CQuorvelDoc&) = delete;

    // Observers, not owned: each is told of changes until it is removed.
    void AddObserver(WorldObserver* observer) { m_observers.Add(observer); }
    void RemoveObserver(WorldObserver* observer) { m_observers.Remove(observer); }
    // For the layers above, which change the world through its members.
    void NotifyMembersReplaced() const
    {
        Notify([](WorldObserver& o) { o.OnMembersReplaced(); });
    }
    void NotifyMemberEdited(int index) const
    {
        Notify([index](WorldObserver& o) { o.OnMemberEdited(index); });
    }
    void NotifySettingsChanged() const
    {
        Notify([](WorldObserver& o) { o.OnSettingsChanged(); });
    }
    void NotifyRunStateChanged() const
    {
        Notify([](WorldObserver& o) { o.OnRunStateChanged(); });
    }

    // Population.
    void DeleteContents();
    bool SetPopulation(int n);
    int FindWeakest() const;

    // What New does before the population is built: the world emptied, its
    // file forgotten, the counter restarted (and the observers told).
    // (New with the Welcome dialog: OnNewDocument in view/world_dialogs.h.)
    void ResetForNew();
    // New without the dialog: the population is built at populationSize
    // with the options and settings as they stand.
    void NewWorld(int populationSize);
    // Notes the generator's state as the seed of the world about to be built.
    void NoteSeed()
    {
        m_seed = m_random.state;
        m_seedKnown = true;
    }

    // The most members this world may be made or opened with: 1000, or
    // 32,767 once large worlds are allowed (the runner's --large).
    void AllowLargeWorlds(bool allow) { m_largeWorlds = allow; }
    int MostMembers() const;

    // The population setting once this world is open: its member count, so
    // that the Welcome dialog shows it and OK keeps the world; an empty world
    // leaves the setting as it was.
    std::int16_t PopulationSizeAfterOpen(std::int16_t setting) const;

    // The cycle and the idle-time step. RunCycle runs the fast cycle, or the
    // straightforward one when asked to; both give the same bits.
    void RunCycle();
    void RunReferenceCycle();
    // The contact pass of the straightforward cycle, pair by pair: the human
    // glidon meets member j before any lower member does, and the member of
    // lower index is the first of each pair. The fast cycle falls back on it
    // for worlds its fast tests are not made for.
    void ReferenceContactPass();
    // True when every member is built, as it is from the moment it joins.
    bool AllMembersBuilt() const;
    void SetReferenceCycle(bool reference) { m_referenceCycle = reference; }
    bool UsesReferenceCycle() const { return m_referenceCycle; }
    // The world's threads, the calling one included; 0 means all cores.
    void SetCycleThreads(int threads);
    int CycleThreads() const { return m_cycleThreads; }
    // The world's one pool of threads, made on first use with CycleThreads()
    // threads: the fast cycle, the building of members in bulk and the
    // drawing all run on it. Without memory or threads for it, the calling
    // thread alone.
    ParallelLoop& Workers();
    // The threads for work on this many items: the pool, or the calling
    // thread alone for fewer than ParallelFrom() items, where threads cost
    // more than they save.
    ParallelLoop& WorkersFor(int items);
    static constexpr int kParallelFrom = 256;
    void SetParallelFrom(int items) { m_parallelFrom = items < 1 ? 1 : items; }
    int ParallelFrom() const { return m_parallelFrom; }
    // The fast cycle's engine, made on first use.
    FastCycle& FastEngine();
    void ReplaceDead(int dead, int count);
    // The parents of dead's replacement among members 0 .. count-1, drawn
    // from the world's generator; false, with nothing drawn, when there are none.
    bool DrawParents(int dead, int count, int& p1, int& p2);
    // Breeds member child from the two parents; when it took, the observers
    // are told of the birth. Both cycles breed through here; the fast one
    // may have the child's brain wired later (see CNeuralGlidon::Breed).
    bool BreedMember(int child, int parent1, int parent2, bool mating,
                     CNeuralGlidon::Wiring wiring = CNeuralGlidon::Wiring::Now);
    // The idle-time step: a cycle unless paused, the exhausted human glidon
    // brought back, the counter, the modified flag. The caller draws.
    StepResult Advance();

    bool HumanOn() const { return m_humanOn != 0; }
    // Each member as a plain pointer, for what reads the whole population.
    std::vector<const CAnimat*> MemberPointers() const;

    // ---- Commands of the menus, keys and toolbar, with their states ----
    // Those that change what is shown say what the view is to redraw; the
    // settings dialogs are in view/world_dialogs.h.
    // Simulation.
    void OnSimulationRandomize();
    void RandomizeFrom(std::int64_t seconds); // seeds with the low 16 bits
    // Adds or removes the human glidon; the view erases it first or draws it
    // after (SimulationHuman in view/world_drawing.h).
    void OnSimulationHuman();
    void OnSimulationPause();
    void OnSimulationPlay();
    bool IsPauseChecked() const { return m_paused != 0; }
    bool IsPlayChecked() const { return m_paused == 0; }
    bool IsHumanChecked() const { return m_humanOn != 0; }
    // Speed: how many cycles run between two redraws.
    void OnSpeedFaster();
    void OnSpeedSlower();
    void OnSpeedSlowest();
    bool CanSpeedFaster() const { return m_redrawEvery < 32; }
    bool CanSpeedSlower() const { return m_redrawEvery > 1; }
    bool CanSpeedSlowest() const { return m_redrawEvery != 1; }
    // Scale.
    RedrawNeed OnScaleZoomIn();
    RedrawNeed OnScaleZoomOut();
    RedrawNeed OnScaleReset();
    bool CanScaleReset() const { return m_glidonParams.zoom != 1; }
    // Style, colour and effects: each toggles one style bit.
    RedrawNeed OnStyleArrow();
    RedrawNeed OnStyleCircle();
    RedrawNeed OnStyleSolid();
    RedrawNeed OnColourEnergy();
    RedrawNeed OnColourAge();
    RedrawNeed OnEffectsTrails();
    RedrawNeed OnEffectsVision();
    bool IsStyleChecked(std::int16_t bit) const { return (m_glidonParams.style & bit) != 0; }
    // ---- end of commands ----

protected:
    void ModifiedChanged(bool modified) override
    {
        Notify([modified](WorldObserver& o) { o.OnModifiedChanged(modified); });
    }

private:
    template <typename Call>
    void Notify(Call call) const
    {
        m_observers.Notify(call);
    }

    bool ResizePopulation(int n);
    bool GrowPopulation(int n);

    ObserverList m_observers;
    // The fast cycle's engine, let go by fast_cycle.cpp, so that the world's
    // own files need not know it.
    struct FastCycleDeleter {
        void operator()(FastCycle* engine) const;
    };
    std::unique_ptr<FastCycle, FastCycleDeleter> m_fastCycle;
    std::unique_ptr<WorkerPool> m_pool;
    bool m_referenceCycle = false;
    int m_cycleThreads = 0;
    int m_parallelFrom = kParallelFrom;
    bool m_largeWorlds = false;
};
