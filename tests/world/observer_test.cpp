// The world's observers: what they are told, when, and that watching a world
// never changes a bit of it.
#include <functional>
#include <vector>

#include "base/null_surface.h"
#include "world_fixture.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"

namespace {

// Counts every notification and checks each birth against the members it
// names while the cycle is still running.
class Recorder : public WorldObserver {
public:
    explicit Recorder(CQuorvelDoc& doc) : m_doc(doc) {}

    void OnCycleDone(std::int32_t cycle) override { cycles.push_back(cycle); }
    void OnBirth(const Birth& birth) override
    {
        // The birth is stored before the checks because a failed ASSERT returns from this function
        // at once, and the list should still hold it.
        births.push_back(birth);
        // The range of child is checked first because it is used as an index below.
        ASSERT_GE(birth.child, 0);
        ASSERT_LT(birth.child, m_doc.m_count);
        EXPECT_NE(birth.parent1, birth.parent2);
        // The birth has to be told before the cycle counter advances, or the two numbers would
        // differ by one.
        EXPECT_EQ(birth.cycle, m_doc.m_cycle);
        // A child may take the place of one of its own parents. That parent's generation is then
        // gone from the world, so the expected value can no longer be worked out from the members.
        if (birth.child != birth.parent1 && birth.child != birth.parent2) {
            // The mean of the parents plus one: parents of generations 1 and 2 give (2 + 1) * 0.5
            // + 1 = 2.5. The comparison is exact, so the world must reach the same double.
            const double expected = (m_doc.m_animats[birth.parent2]->m_generation +
                                     m_doc.m_animats[birth.parent1]->m_generation) * 0.5 + 1.0;
            EXPECT_EQ(m_doc.m_animats[birth.child]->m_generation, expected);
            // The newborn must not have aged yet when the observers hear of it.
            EXPECT_EQ(m_doc.m_animats[birth.child]->m_age, 0);
        }
    }
    void OnMembersReplaced() override { membersReplaced++; }
    void OnMemberEdited(int) override { membersEdited++; }
    void OnModifiedChanged(bool modified) override { modifiedFlags.push_back(modified); }
    void OnSettingsChanged() override { settings++; }
    void OnRunStateChanged() override { runStates++; }

    std::vector<std::int32_t> cycles;
    std::vector<Birth> births;
    std::vector<bool> modifiedFlags;
    int membersReplaced = 0;
    int membersEdited = 0;
    int settings = 0;
    int runStates = 0;

private:
    // Held by reference and read during OnBirth, so the document must outlive the recorder.
    CQuorvelDoc& m_doc;
};

// What is left of a run once its document is gone. The generator's state is kept because one extra
// draw would show there even if no body had been affected by it yet.
struct RunResult {
    std::vector<BodyState> bodies;
    std::vector<double> generations;
    std::uint32_t randomState = 0;
    std::int32_t cycle = 0;
};

// Runs a fixed world of 20 members for 1500 steps, the same each time apart from the two flags.
// The recorder is built in both cases but registered only when watched, so births stays empty for
// an unwatched run. The births pointer may be null when the caller does not want them.
RunResult RunWorld(bool intercourse, bool watched, std::vector<Birth>* births = nullptr)
{
    CQuorvelDoc doc;
    // Seeded before NewWorld, because placing the members and giving them genomes already draws
    // from the generator.
    doc.m_random.state = 3;
    Recorder recorder(doc);
    if (watched) {
        doc.AddObserver(&recorder);
    }
    doc.m_intercourse = intercourse ? 1 : 0;
    doc.NewWorld(20);
    // A new document is paused and NewWorld leaves that setting alone, so without this line the
    // loop would advance nothing.
    doc.m_paused = 0;
    NullSurface surface;
    WorldPicture picture(doc);
    for (int i = 0; i < 1500; i++) {
        AdvanceAndDraw(picture, surface);
    }
    RunResult result;
    // Values are copied out, since the document and its members are destroyed when the function
    // returns.
    for (int i = 0; i < doc.m_count; i++) {
        result.bodies.push_back(StateOf(*doc.m_animats[i]));
        result.generations.push_back(doc.m_animats[i]->m_generation);
    }
    result.randomState = doc.m_random.state;
    result.cycle = doc.m_cycle;
    if (births != nullptr) {
        *births = recorder.births;
    }
    return result;
}

} // namespace

using ObserverTest = WorldTest;

TEST_F(ObserverTest, WatchingAWorldChangesNoBitOfIt)
{
    for (bool intercourse : {false, true}) {
        const RunResult alone = RunWorld(intercourse, false);
        std::vector<Birth> births;
        const RunResult watched = RunWorld(intercourse, true, &births);
        // Bodies are compared with exact equality and no tolerance. A NaN in either run would fail
        // as well, because it does not equal itself.
        EXPECT_EQ(watched.bodies, alone.bodies) << "intercourse " << intercourse;
        EXPECT_EQ(watched.generations, alone.generations) << "intercourse " << intercourse;
        EXPECT_EQ(watched.randomState, alone.randomState) << "intercourse " << intercourse;
        EXPECT_EQ(watched.cycle, alone.cycle);
        // The run is long enough to breed, and each birth is of its kind.
        EXPECT_FALSE(births.empty()) << "intercourse " << intercourse;
        // With the switch on, each birth must be reported as a mating, and with it off none may
        // be.
        for (const Birth& b : births) {
            EXPECT_EQ(b.mating, intercourse);
        }
    }
}

TEST_F(ObserverTest, EachStepTellsItsCycleOnceAndAPausedWorldTellsNothing)
{
    Populate(5);
    Recorder recorder(doc);
    doc.AddObserver(&recorder);
    // Set after Populate, because NewWorld puts the counter back to zero.
    doc.m_cycle = 41;
    NullSurface surface;
    WorldPicture picture(doc);
    doc.m_paused = 1;
    // The paused step comes first, so a cycle told by mistake would be caught before the running
    // steps add theirs.
    AdvanceAndDraw(picture, surface);
    EXPECT_TRUE(recorder.cycles.empty());
    doc.m_paused = 0;
    for (int i = 0; i < 3; i++) {
        AdvanceAndDraw(picture, surface);
    }
    // The number told is that of the cycle just finished. The counter moves on afterwards, which
    // is why it stands at 44 when the last one told was 43.
    EXPECT_EQ(recorder.cycles, (std::vector<std::int32_t>{41, 42, 43}));
    EXPECT_EQ(doc.m_cycle, 44);
}

TEST_F(ObserverTest, TheModifiedFlagIsToldOnlyWhenItChanges)
{
    Populate(5);
    // The recorder joins after Populate, so flag changes made while the world is built are not in
    // its list.
    Recorder recorder(doc);
    doc.AddObserver(&recorder);
    doc.m_paused = 0;
    NullSurface surface;
    WorldPicture picture(doc);
    for (int i = 0; i < 3; i++) {
        AdvanceAndDraw(picture, surface);
    }
    // The three steps turn the flag on once and tell one true. Of these two calls only the first
    // changes it, which adds one false.
    doc.SetModifiedFlag(false);
    doc.SetModifiedFlag(false);
    EXPECT_EQ(recorder.modifiedFlags, (std::vector<bool>{true, false}));
}

TEST_F(ObserverTest, CommandsTellWhatKindOfStateTheyChanged)
{
    Populate(5);
    // The three numbers are the exact notifications expected from one command, zeros included, so
    // a command that also tells an unrelated kind fails.
    struct Step {
        const char* name;
        std::function<void(CQuorvelDoc&)> command;
        int runStates;
        int settings;
        int membersReplaced;
    };
    // The rows share one world and run in order, and some rely on the row before. The resize to 7
    // makes the next row a request for the current size, and the second human command undoes the
    // first.
    const Step steps[] = {
        {"pause", [](CQuorvelDoc& d) { d.OnSimulationPause(); }, 1, 0, 0},
        {"play", [](CQuorvelDoc& d) { d.OnSimulationPlay(); }, 1, 0, 0},
        {"faster", [](CQuorvelDoc& d) { d.OnSpeedFaster(); }, 1, 0, 0},
        {"slower", [](CQuorvelDoc& d) { d.OnSpeedSlower(); }, 1, 0, 0},
        {"slowest", [](CQuorvelDoc& d) { d.OnSpeedSlowest(); }, 1, 0, 0},
        {"human on", [](CQuorvelDoc& d) { d.OnSimulationHuman(); }, 1, 0, 0},
        {"human off", [](CQuorvelDoc& d) { d.OnSimulationHuman(); }, 1, 0, 0},
        {"zoom in", [](CQuorvelDoc& d) { d.OnScaleZoomIn(); }, 0, 1, 0},
        {"zoom reset", [](CQuorvelDoc& d) { d.OnScaleReset(); }, 0, 1, 0},
        {"arrow", [](CQuorvelDoc& d) { d.OnStyleArrow(); }, 0, 1, 0},
        {"trails", [](CQuorvelDoc& d) { d.OnEffectsTrails(); }, 0, 1, 0},
        {"vision", [](CQuorvelDoc& d) { d.OnEffectsVision(); }, 0, 1, 0},
        {"resize", [](CQuorvelDoc& d) { d.SetPopulation(7); }, 0, 0, 1},
        {"same size", [](CQuorvelDoc& d) { d.SetPopulation(7); }, 0, 0, 0},
        {"new world", [](CQuorvelDoc& d) { d.NewWorld(4); }, 0, 0, 2}, // emptied, then built
        {"randomize", [](CQuorvelDoc& d) { d.RandomizeFrom(5); }, 0, 0, 0},
    };
    for (const Step& step : steps) {
        // A new recorder for each step starts its counters at zero, so the expected numbers are
        // per command and not running sums.
        Recorder recorder(doc);
        doc.AddObserver(&recorder);
        step.command(doc);
        // Taken off before the end of the iteration destroys the recorder, because the document
        // holds a pointer to it.
        doc.RemoveObserver(&recorder);
        EXPECT_EQ(recorder.runStates, step.runStates) << step.name;
        EXPECT_EQ(recorder.settings, step.settings) << step.name;
        EXPECT_EQ(recorder.membersReplaced, step.membersReplaced) << step.name;
    }
}

TEST_F(ObserverTest, ARemovedObserverHearsNothingMoreAndEachIsAddedOnce)
{
    Populate(5);
    Recorder recorder(doc);
    doc.AddObserver(&recorder);
    // Adding the same observer again must have no effect: the pause below is told once, not twice.
    doc.AddObserver(&recorder);
    doc.OnSimulationPause();
    EXPECT_EQ(recorder.runStates, 1);
    doc.RemoveObserver(&recorder);
    doc.OnSimulationPause();
    // Shrinking from 5 to 3 would raise membersReplaced for a registered observer, so the zero
    // below covers a second kind of notification after the removal.
    doc.SetPopulation(3);
    EXPECT_EQ(recorder.runStates, 1);
    EXPECT_EQ(recorder.membersReplaced, 0);
}
