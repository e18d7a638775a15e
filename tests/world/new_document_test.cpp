// New through the Welcome dialog.
#include "view/dialog_host.h"
#include "view/welcome_data.h"
#include "world_fixture.h"
#include "view/world_dialogs.h"

namespace {

// Answers the Welcome dialog with a population and the Intercourse option,
// or cancels it.
class WelcomeAnswer : public DialogHost {
public:
    // The whole answer is fixed up front: ok is what RunWelcome returns, and the other two reach
    // the dialog's data only when ok is true.
    WelcomeAnswer(bool ok, std::int16_t population, std::int16_t intercourse)
        : m_ok(ok), m_population(population), m_intercourse(intercourse)
    {
    }

    bool RunWelcome(WelcomeData& data) override
    {
        // What the dialog was opened with is noted before the answer overwrites it, and on a
        // cancel too.
        shownPopulation = data.m_population;
        shownCycle = data.m_cycleShown;
        if (m_ok) {
            data.m_population = m_population;
            data.m_intercourseCheck = m_intercourse;
        }
        return m_ok;
    }
    bool RunGlidonProperties(GlidonPropertiesData&) override { return false; }
    bool RunEditGlidon(EditGlidonData&) override { return false; }
    bool RunAnimatProperties(AnimatPropertiesData&) override { return false; }
    bool RunEditAnimat(EditAnimatData&) override { return false; }

    // Both start at -1, which no test expects, so a dialog that was never run shows up as a
    // mismatch.
    int shownPopulation = -1;
    int shownCycle = -1;

private:
    bool m_ok;
    std::int16_t m_population;
    std::int16_t m_intercourse;
};

} // namespace

using NewDocumentTest = WorldTest;

TEST_F(NewDocumentTest, AcceptedWelcomeBuildsThePopulationItChose)
{
    Populate(4);
    doc.m_cycle = 40;
    WelcomeAnswer answer(true, 7, 1);
    EXPECT_TRUE(OnNewDocument(doc, populationSize, answer));
    EXPECT_EQ(answer.shownPopulation, 4);
    EXPECT_EQ(answer.shownCycle, 0); // the world was emptied and restarted first
    EXPECT_EQ(doc.m_count, 7);
    EXPECT_EQ(doc.m_intercourse, 1);
    // The accepted number goes back to the caller's variable as well as into the world.
    EXPECT_EQ(populationSize, 7);
    EXPECT_EQ(doc.m_cycle, 0);
}

TEST_F(NewDocumentTest, CancelledWelcomeLeavesAnEmptyWorld)
{
    Populate(4);
    AddHuman();
    doc.m_cycle = 40;
    doc.SetPathName("x.sim");
    WelcomeAnswer answer(false, 7, 1);
    EXPECT_FALSE(OnNewDocument(doc, populationSize, answer));
    // The old world goes before the dialog is answered, so cancelling does not bring back its
    // members, human glidon, cycle or path.
    EXPECT_EQ(doc.m_count, 0);
    EXPECT_TRUE(doc.m_animats.empty());
    EXPECT_EQ(doc.m_humanOn, 0);
    EXPECT_EQ(doc.m_cycle, 0);
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.m_intercourse, 0);
    // The answer's 7 was never written into the data, so the caller's size stays at 4 although the
    // world is now empty.
    EXPECT_EQ(populationSize, 4);
}
