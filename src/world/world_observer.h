#pragma once
#include <cstdint>

// A birth in the cycle: a dead member replaced by the child of two others, or
// the weakest member replaced by the child of two that touched.
struct Birth {
    int child = 0;         // index of the member that was bred into
    int parent1 = 0;       // index of the first parent
    int parent2 = 0;       // index of the second parent
    std::int32_t cycle = 0; // the world's counter while the cycle ran
    bool mating = false;   // true for two that touched, false for a replacement
};

// What a world tells those who watch it. Every callback is empty unless
// overridden; the world calls them synchronously, after the change, and
// never lets them change what it draws from the generator. An observer must
// not add or remove observers while it is being called.
class WorldObserver {
public:
    virtual ~WorldObserver() = default;

    // The idle-time step ran a cycle: cycle is the number the counter held
    // while it ran (the counter now holds the next one).
    virtual void OnCycleDone(std::int32_t cycle) { (void)cycle; }
    // A member was bred into during the cycle.
    virtual void OnBirth(const Birth& birth) { (void)birth; }
    // The members were replaced or the population resized as a whole: New,
    // Open, a population change, emptying.
    virtual void OnMembersReplaced() {}
    // Member index left the population, and the last member, when it was
    // another, took its place (the population shrinks by its weakest).
    virtual void OnMemberRemoved(int index) { (void)index; }
    // New emptied the world to make it afresh: its counter restarted, and
    // what was scaled to the old world starts over.
    virtual void OnNewWorld() {}
    // One member was changed by the user (Edit Animat, Edit Glidon).
    virtual void OnMemberEdited(int index) { (void)index; }
    // The modified flag took a new value.
    virtual void OnModifiedChanged(bool modified) { (void)modified; }
    // The settings records or the display options changed.
    virtual void OnSettingsChanged() {}
    // Pause, play, the human glidon or the speed changed.
    virtual void OnRunStateChanged() {}
};
