// Glidon Properties and Edit Glidon through a host that types and presses.
#include <gtest/gtest.h>

#include "fake_dialog_host.h"
#include "glidon/glidon_params.h"
#include "glidon/glidon.h"
#include "view/colour_maxima.h"

namespace {

// Drives Glidon Properties and Edit Glidon from the call that opens them to the record they
// change. A test queues a script on the fake host and then calls the edit function; the host runs
// the script on the live form during that call. The script must be queued first, since a dialog
// without one is reported as a failure and cancelled. Afterwards the test checks the result, 1 for
// stored and 0 for cancelled, together with the target and what the host recorded. Parameter
// records are compared field by field and exactly, so a failure names the setting that differs.
void ExpectSameParams(const GlidonParams& a, const GlidonParams& b)
{
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.impact, b.impact);
    EXPECT_EQ(a.repulsion, b.repulsion);
    EXPECT_EQ(a.drag, b.drag);
    EXPECT_EQ(a.batteryDrain, b.batteryDrain);
    EXPECT_EQ(a.gravity, b.gravity);
    EXPECT_EQ(a.thrustDrain, b.thrustDrain);
    EXPECT_EQ(a.thrust, b.thrust);
    EXPECT_EQ(a.turnDrain, b.turnDrain);
    EXPECT_EQ(a.turn, b.turn);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.zoom, b.zoom);
    EXPECT_EQ(a.style, b.style);
}

// The record is zeroed first, so a setting that neither function fills is still defined and equal
// in two records built here.
GlidonParams DefaultParams()
{
    GlidonParams p{};
    SetPhysicsDefaults(p);
    SetDisplayDefaults(p);
    return p;
}

TEST(GlidonProperties, NoHostCountsAsCancelled)
{
    NullDialogHost host; // a host that cancels every dialog
    GlidonParams p = DefaultParams();
    // Differs from the default of 0.1, so a cancelled call that put the defaults in place would be
    // noticed.
    p.drag = 0.3;
    EXPECT_EQ(EditGlidonParams(p, host), 0);
    EXPECT_EQ(p.drag, 0.3);
}

TEST(GlidonProperties, ShowsTheRecordAndStoresOnlyTheEditedField)
{
    FakeDialogHost host;
    GlidonParams p = DefaultParams();
    // The script captures locals by reference. That holds because it runs inside the
    // EditGlidonParams call below, not after this test has returned.
    host.Expect<GlidonPropertiesData>([&](GlidonPropertiesData& d) {
        Type(d, IDC_TURN_DRAIN, "0.00002");
        return host.PressOk(d);
    });
    EXPECT_EQ(EditGlidonParams(p, host), 1);
    // The host copies the form before it runs the script, so this holds the texts from before the
    // typing: Turn Drain reads 1e-05 here, not 0.00002.
    const DialogForm& shown = host.opened.at(0).form;
    EXPECT_EQ(TextOf(shown, IDC_TURN_DRAIN), "1e-05");
    EXPECT_EQ(TextOf(shown, IDC_THRUST_DRAIN), "0.0001");
    EXPECT_EQ(TextOf(shown, IDC_BATTERY_DRAIN), "0.0001");
    EXPECT_EQ(TextOf(shown, IDC_DRAG), "0.1");
    EXPECT_EQ(TextOf(shown, IDC_GRAVITY), "0.0005");
    EXPECT_EQ(TextOf(shown, IDC_THRUST), "0.00075");
    EXPECT_EQ(TextOf(shown, IDC_TURN), "0.2");
    EXPECT_EQ(TextOf(shown, IDC_IMPACT), "1");
    EXPECT_EQ(TextOf(shown, IDC_RADIUS), "0.01");
    GlidonParams expected = DefaultParams();
    expected.turnDrain = 0.00002;
    EXPECT_EQ(p.turnDrain, 0.00002);
    EXPECT_EQ(p.thrustDrain, 0.0001);
    // The fields that were not typed into also went out as text and came back through the parser
    // on OK. The exact comparison shows that this trip altered none of them.
    ExpectSameParams(p, expected);
}

TEST(GlidonProperties, EachFieldGoesToItsOwnSetting)
{
    FakeDialogHost host;
    GlidonParams p = DefaultParams();
    host.Expect<GlidonPropertiesData>([&](GlidonPropertiesData& d) {
        const int ids[] = {IDC_BATTERY_DRAIN, IDC_DRAG, IDC_THRUST_DRAIN, IDC_TURN_DRAIN, IDC_GRAVITY,
                           IDC_THRUST, IDC_TURN, IDC_IMPACT, IDC_RADIUS};
        // The fields get 0.01 to 0.09 in the order of ids. The values are distinct, so two swapped
        // settings cannot go unnoticed, and all lie below 0.25, the upper bound of the radius.
        int k = 1;
        for (int id : ids) {
            Type(d, id, "0.0" + std::to_string(k++));
        }
        return host.PressOk(d);
    });
    ASSERT_EQ(EditGlidonParams(p, host), 1);
    EXPECT_EQ(p.batteryDrain, 0.01);
    EXPECT_EQ(p.drag, 0.02);
    EXPECT_EQ(p.thrustDrain, 0.03);
    EXPECT_EQ(p.turnDrain, 0.04);
    EXPECT_EQ(p.gravity, 0.05);
    EXPECT_EQ(p.thrust, 0.06);
    EXPECT_EQ(p.turn, 0.07);
    EXPECT_EQ(p.impact, 0.08);
    EXPECT_EQ(p.radius, 0.09);
    // Repulsion is not among the fields typed above and has to keep its default.
    EXPECT_EQ(p.repulsion, 1.0);
}

struct RangeCase {
    // Has to be IDC_DRAG or IDC_RADIUS, since the check of the stored value takes any other id for
    // the radius.
    int id;
    const char* text;
    bool accepted;
    // Compared for refused texts only; accepted rows leave it empty.
    const char* message;
};

class GlidonPropertiesRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(GlidonPropertiesRange, BoundsAreIncluded)
{
    const RangeCase& c = GetParam();
    FakeDialogHost host;
    GlidonParams p = DefaultParams();
    // Set from inside the script, so that the answer to OK and the result of the whole edit call
    // are checked separately.
    bool accepted = false;
    host.Expect<GlidonPropertiesData>([&](GlidonPropertiesData& d) {
        Type(d, c.id, c.text);
        accepted = host.PressOk(d);
        // After a refused OK the dialog is still open, and returning false then stands for Cancel.
        return accepted;
    });
    EXPECT_EQ(EditGlidonParams(p, host), c.accepted ? 1 : 0);
    EXPECT_EQ(accepted, c.accepted);
    if (c.accepted) {
        double value = *ParseNumber(c.text);
        EXPECT_EQ(c.id == IDC_DRAG ? p.drag : p.radius, value);
    } else {
        // Stops the test here if nothing was recorded, as the next lines index the first entry.
        ASSERT_EQ(host.failures.size(), 1u);
        EXPECT_EQ(host.failures[0].id, c.id);
        EXPECT_EQ(host.failures[0].message, c.message);
        // Both settings are checked whichever field was wrong, so a refusal may not store the
        // other one either.
        EXPECT_EQ(p.drag, 0.1);
        EXPECT_EQ(p.radius, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DragAndRadius, GlidonPropertiesRange,
    ::testing::Values(RangeCase{IDC_DRAG, "1", true, ""}, RangeCase{IDC_DRAG, "0", true, ""},
                      RangeCase{IDC_DRAG, "1.0001", false, "Please enter a number between 0 and 1."},
                      RangeCase{IDC_DRAG, "-0.1", false, "Please enter a number between 0 and 1."},
                      RangeCase{IDC_DRAG, "x", false, "Please enter a number."},
                      RangeCase{IDC_RADIUS, "0.25", true, ""}, RangeCase{IDC_RADIUS, "0", true, ""},
                      RangeCase{IDC_RADIUS, "0.3", false, "Please enter a number between 0 and 0.25."},
                      RangeCase{IDC_RADIUS, "", false, "Please enter a number."}));

// Three fields are wrong at once, yet each OK reports a single failure. Its choice follows the
// exchange order and not the order of typing: Radius is typed first and reported last.
TEST(GlidonProperties, FocusGoesToTheFirstFailureInExchangeOrder)
{
    FakeDialogHost host;
    GlidonParams p = DefaultParams();
    host.Expect<GlidonPropertiesData>([&](GlidonPropertiesData& d) {
        Type(d, IDC_RADIUS, "0.3");
        Type(d, IDC_DRAG, "1.0001");
        Type(d, IDC_GRAVITY, "heavy");
        EXPECT_FALSE(host.PressOk(d)); // Drag comes first
        Type(d, IDC_DRAG, "0.5");
        EXPECT_FALSE(host.PressOk(d)); // then Gravity
        Type(d, IDC_GRAVITY, "0.001");
        EXPECT_FALSE(host.PressOk(d)); // then Radius
        // With the last field corrected, this OK stores the values typed across all the earlier
        // attempts, as refused texts and good ones alike stay in the form.
        Type(d, IDC_RADIUS, "0.2");
        return host.PressOk(d);
    });
    EXPECT_EQ(EditGlidonParams(p, host), 1);
    // One entry for each refusal; the accepted OK adds none.
    ASSERT_EQ(host.failures.size(), 3u);
    EXPECT_EQ(host.failures[0].id, IDC_DRAG);
    EXPECT_EQ(host.failures[1].id, IDC_GRAVITY);
    EXPECT_EQ(host.failures[1].message, "Please enter a number.");
    EXPECT_EQ(host.failures[2].id, IDC_RADIUS);
    EXPECT_EQ(p.drag, 0.5);
    EXPECT_EQ(p.gravity, 0.001);
    EXPECT_EQ(p.radius, 0.2);
}

TEST(GlidonProperties, RefusedOkThenCancelStoresNothing)
{
    FakeDialogHost host;
    GlidonParams p = DefaultParams();
    GlidonParams before = p;
    host.Expect<GlidonPropertiesData>([&](GlidonPropertiesData& d) {
        // A valid change next to the Drag that is refused. Storing field by field until the first
        // failure would let this 0.5 reach the record.
        Type(d, IDC_BATTERY_DRAIN, "0.5");
        Type(d, IDC_DRAG, "2");
        EXPECT_FALSE(host.PressOk(d));
        return false;
    });
    EXPECT_EQ(EditGlidonParams(p, host), 0);
    ExpectSameParams(p, before);
}

// Each physics setting differs from its default, so a reset that misses one shows up. Drag and
// radius stay within the ranges the dialog accepts.
GlidonParams OddParams()
{
    GlidonParams p = DefaultParams();
    p.radius = 0.2;
    p.impact = 3.0;
    p.repulsion = 7.0;
    p.drag = 0.9;
    p.batteryDrain = 0.5;
    p.gravity = 0.25;
    p.thrustDrain = 0.125;
    p.thrust = 0.0625;
    p.turnDrain = 0.03125;
    p.turn = 1.5;
    return p;
}

TEST(GlidonProperties, ResetShowsTheDefaultsAndCancelKeepsTheRecord)
{
    FakeDialogHost host;
    GlidonParams p = OddParams();
    GlidonParams before = p;
    host.Expect<GlidonPropertiesData>([&](GlidonPropertiesData& d) {
        EXPECT_EQ(d.form.Field(IDC_DRAG).text, "0.9");
        // Reset rewrites the texts at once, without an OK, but works on the dialog alone: the
        // record keeps its odd values until an OK stores the new ones.
        d.OnReset();
        EXPECT_EQ(d.form.Field(IDC_DRAG).text, "0.1");
        EXPECT_EQ(d.form.Field(IDC_TURN_DRAIN).text, "1e-05");
        EXPECT_EQ(d.form.Field(IDC_RADIUS).text, "0.01");
        return false;
    });
    EXPECT_EQ(EditGlidonParams(p, host), 0);
    ExpectSameParams(p, before);
}

TEST(GlidonProperties, ResetThenOkStoresTheDefaultsAndLeavesRepulsion)
{
    FakeDialogHost host;
    GlidonParams p = OddParams();
    host.Expect<GlidonPropertiesData>([&](GlidonPropertiesData& d) {
        // 7 is outside the range of 0 to 1, so if Reset left this text in place the OK below would
        // be refused.
        Type(d, IDC_DRAG, "7"); // thrown away by Reset
        d.OnReset();
        return host.PressOk(d);
    });
    EXPECT_EQ(EditGlidonParams(p, host), 1);
    GlidonParams expected = OddParams();
    SetPhysicsDefaults(expected);
    // The dialog's Reset must leave repulsion at the 7 from OddParams, so whatever
    // SetPhysicsDefaults put there is overwritten in the expected record.
    expected.repulsion = 7.0;
    ExpectSameParams(p, expected);
}

// Supplies a glidon with known id, age and energy, fresh for each test, together with the host and
// the maxima that an edit may raise.
class EditGlidonTest : public ::testing::Test {
protected:
    EditGlidonTest()
    {
        params = DefaultParams();
        glidon.m_pParams = &params;
        glidon.m_id = 77;
        glidon.m_age = 120;
        glidon.m_energy = 0.75;
    }

    // The glidon keeps a pointer to this record. Members are destroyed in reverse order, so
    // declaring it before the glidon makes it outlive the glidon.
    GlidonParams params{};
    ColourMaxima maxima;
    CGlidon glidon;
    FakeDialogHost host;
};

TEST_F(EditGlidonTest, ShowsIdAgeAndEnergy)
{
    host.Expect<EditGlidonData>([](EditGlidonData&) { return false; });
    EXPECT_EQ(EditGlidon(glidon, host), 0);
    const DialogForm& shown = host.opened.at(0).form;
    EXPECT_EQ(TextOf(shown, IDC_GLIDON_ID), "77");
    EXPECT_EQ(TextOf(shown, IDC_GLIDON_AGE), "120");
    EXPECT_EQ(TextOf(shown, IDC_GLIDON_ENERGY), "0.75");
    EXPECT_FALSE(shown.Field(IDC_GLIDON_ID).enabled);
}

TEST_F(EditGlidonTest, OkStoresAgeAndEnergyAndRaisesTheMaxima)
{
    maxima.maxEnergy = 1.0;
    maxima.maxAge = 500;
    host.Expect<EditGlidonData>([&](EditGlidonData& d) {
        Type(d, IDC_GLIDON_AGE, "10000");
        Type(d, IDC_GLIDON_ENERGY, "5.0");
        return host.PressOk(d);
    });
    // Both typed values exceed the maxima, which follow them up: 1.0 to 5.0 for the energy and 500
    // to 10000 for the age.
    EXPECT_EQ(EditGlidon(glidon, host, &maxima), 1);
    EXPECT_EQ(glidon.m_age, 10000);
    EXPECT_EQ(glidon.m_energy, 5.0);
    EXPECT_EQ(maxima.maxEnergy, 5.0);
    EXPECT_EQ(maxima.maxAge, 10000);
}

// Neither field has a lower bound at zero, and the maxima do not follow a smaller value down: with
// an age of -3 the maximum stays at 500.
TEST_F(EditGlidonTest, NegativeAgeAndEnergyAreStoredAsTyped)
{
    maxima.maxEnergy = 2.0;
    maxima.maxAge = 500;
    host.Expect<EditGlidonData>([&](EditGlidonData& d) {
        Type(d, IDC_GLIDON_AGE, "-3");
        Type(d, IDC_GLIDON_ENERGY, "-0.5");
        return host.PressOk(d);
    });
    EXPECT_EQ(EditGlidon(glidon, host, &maxima), 1);
    EXPECT_EQ(glidon.m_age, -3);
    EXPECT_EQ(glidon.m_energy, -0.5);
    EXPECT_EQ(maxima.maxEnergy, 2.0);
    EXPECT_EQ(maxima.maxAge, 500);
}

TEST_F(EditGlidonTest, AgeMustBeAnInteger)
{
    host.Expect<EditGlidonData>([&](EditGlidonData& d) {
        // 12.5 would do for a number field, so its refusal shows that Age is read as an integer.
        // Energy is wrong as well, but Age comes first and is the one reported.
        Type(d, IDC_GLIDON_AGE, "12.5");
        Type(d, IDC_GLIDON_ENERGY, "zero");
        EXPECT_FALSE(host.PressOk(d));
        return false;
    });
    EXPECT_EQ(EditGlidon(glidon, host), 0);
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_EQ(host.failures[0].id, IDC_GLIDON_AGE);
    EXPECT_EQ(host.failures[0].message, "Please enter an integer.");
    EXPECT_EQ(glidon.m_age, 120);
}

TEST_F(EditGlidonTest, KillShowsZeroAndThrowsAwayAnUnconfirmedAge)
{
    host.Expect<EditGlidonData>([&](EditGlidonData& d) {
        Type(d, IDC_GLIDON_AGE, "999");
        // No OK has taken over the typed 999 yet, so Kill brings back the stored age of 120 while
        // it sets the shown energy to 0.
        d.OnKill();
        EXPECT_EQ(d.form.Field(IDC_GLIDON_ENERGY).text, "0");
        EXPECT_EQ(d.form.Field(IDC_GLIDON_AGE).text, "120");
        return host.PressOk(d);
    });
    EXPECT_EQ(EditGlidon(glidon, host), 1);
    EXPECT_EQ(glidon.m_energy, 0.0);
    EXPECT_EQ(glidon.m_age, 120);
}

// Kill changes what the dialog holds, not the glidon; the zero energy takes effect only with an
// OK.
TEST_F(EditGlidonTest, KillThenCancelLeavesTheGlidonAlive)
{
    host.Expect<EditGlidonData>([&](EditGlidonData& d) {
        d.OnKill();
        return false;
    });
    EXPECT_EQ(EditGlidon(glidon, host), 0);
    EXPECT_EQ(glidon.m_energy, 0.75);
}

TEST_F(EditGlidonTest, TheIdIsNeverWrittenBack)
{
    host.Expect<EditGlidonData>([&](EditGlidonData& d) {
        // Type writes to the form without regard to the enabled flag, which is how the test gets a
        // text into a field that is disabled. 5 is a valid id, so the OK passes and the glidon
        // must still keep 77.
        Type(d, IDC_GLIDON_ID, "5");
        return host.PressOk(d);
    });
    EXPECT_EQ(EditGlidon(glidon, host), 1);
    EXPECT_EQ(glidon.m_id, 77);
}

TEST_F(EditGlidonTest, AnIdBeyondTheRangeRefusesOk)
{
    // One above the upper bound, though still within 32 bits. The id is checked on OK despite its
    // disabled field, so the valid energy typed below is not stored either.
    glidon.m_id = 1000000001;
    host.Expect<EditGlidonData>([&](EditGlidonData& d) {
        Type(d, IDC_GLIDON_ENERGY, "3");
        EXPECT_FALSE(host.PressOk(d));
        return false;
    });
    EXPECT_EQ(EditGlidon(glidon, host), 0);
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_EQ(host.failures[0].id, IDC_GLIDON_ID);
    EXPECT_EQ(host.failures[0].message, "Please enter an integer between 0 and 1000000000.");
    EXPECT_EQ(glidon.m_energy, 0.75);
}

// The energy has more digits than the fifteen of the usual format. Cut to 0.734621983475612 it
// would read back as another double, and an OK without any edit would change the glidon.
TEST_F(EditGlidonTest, UneditedOkKeepsAnEnergyOfSeventeenDigits)
{
    glidon.m_energy = 0.7346219834756123;
    host.Expect<EditGlidonData>([&](EditGlidonData& d) { return host.PressOk(d); });
    EXPECT_EQ(EditGlidon(glidon, host), 1);
    EXPECT_EQ(glidon.m_energy, 0.7346219834756123);
}

} // namespace
