// The table of settings: every setting reached by its name, read and written
// where it lives, refused with the dialogs' own messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "animat/animat_params.h"
#include "glidon/glidon_params.h"
#include "world/non_finite.h"
#include "world/quorvel_doc.h"
#include "world/settings_table.h"

namespace {

// A world with the settings a new program starts with.
void Defaults(CQuorvelDoc& doc)
{
    SetPhysicsDefaults(doc.m_glidonParams);
    SetDisplayDefaults(doc.m_glidonParams);
    doc.m_animatParams.SetDefaults();
}

// Writes one setting at a time into a fresh world and compares the rest with an untouched one. An
// entry that points at the wrong place, or writes more bytes than its field has, shows up as a
// change in another setting.
TEST(SettingsTable, EverySettingIsFoundByItsNameAndWritesOnlyItsOwnPlace)
{
    std::set<std::string> names;
    for (const Setting& s : Settings()) {
        // The second part of insert's result is false when the name is already in the set.
        EXPECT_TRUE(names.insert(s.name).second) << s.name << " twice";
        // Addresses are compared, not contents: the lookup must hand back the table's own entry,
        // and Index must lead to that same entry.
        EXPECT_EQ(FindSetting(s.name), &s);
        EXPECT_EQ(&Settings()[static_cast<std::size_t>(s.Index())], &s);
        CQuorvelDoc doc;
    Defaults(doc);
        // 0.125 has an exact binary form, so it can be compared without a tolerance. An integer
        // field could not hold it, so those get a whole number.
        const double value = s.IsNumber() ? 0.125 : 9.0;
        s.Put(doc, value);
        EXPECT_EQ(s.Get(doc), value) << s.name;
        // Every other setting keeps its default.
        CQuorvelDoc defaults;
    Defaults(defaults);
        for (const Setting& other : Settings()) {
            if (&other != &s) {
                EXPECT_EQ(other.Get(doc), other.Get(defaults)) << s.name << " wrote " << other.name;
            }
        }
    }
    // Names are matched with their case, and an unknown or empty name gives a null pointer.
    EXPECT_EQ(FindSetting("Drag"), nullptr);
    EXPECT_EQ(FindSetting(""), nullptr);
}

// The fields are written directly and read through the table. A round trip through Put and Get
// alone would still pass if two names of the same kind were swapped.
TEST(SettingsTable, TheRecordsFieldsAreWhereTheTableSays)
{
    CQuorvelDoc doc;
    Defaults(doc);
    doc.m_glidonParams.drag = 0.3;
    doc.m_glidonParams.repulsion = 0.7;
    doc.m_animatParams.nodeCount = 20;
    doc.m_animatParams.breedingAge = 44;
    EXPECT_EQ(FindSetting("drag")->Get(doc), 0.3);
    EXPECT_EQ(FindSetting("repulsion")->Get(doc), 0.7);
    EXPECT_EQ(FindSetting("nodeCount")->Get(doc), 20.0);
    EXPECT_EQ(FindSetting("breedingAge")->Get(doc), 44.0);
}

// For a refused text value is not looked at, and for an accepted one message is not.
struct TextCase {
    const char* name;
    const char* text;
    bool taken;
    double value;
    const char* message;
};

// Each text is read by the table's Parse and, where the numbers mean the same, by a real dialog
// field. The two must agree on acceptance and on the wording of a refusal, and both are then held
// against the row.
TEST(SettingsTable, TextsAreReadAsTheDialogFieldsReadThem)
{
    // The rows cover the points where reading could go astray: limits just exceeded (33 with a
    // maximum of 32), a fraction for an integer, which is refused and not cut to 1, an exponent,
    // and blanks around a number, which are ignored.
    const TextCase cases[] = {
        {"drag", "0.25", true, 0.25, ""},
        {"drag", "1.5", false, 0.0, "Please enter a number between 0 and 1."},
        {"radius", "0.3", false, 0.0, "Please enter a number between 0 and 0.25."},
        {"gravity", "x", false, 0.0, "Please enter a number."},
        {"gravity", "-3e2", true, -300.0, ""},
        {"breedingAge", "1.5", false, 0.0, "Please enter an integer."},
        {"breedingAge", "100000", false, 0.0, "Please enter an integer between 0 and 99999."},
        {"breedingAge", " 20 ", true, 20.0, ""},
        {"nodeCount", "33", false, 0.0, "Please enter an integer between 8 and 32."},
        {"nodeCount", "16", true, 16.0, ""},
        {"initialMutation", "-1", true, -1.0, ""},
        {"initialMutation", "65536", false, 0.0, "Please enter an integer between -1 and 65535."},
        {"visualRange", "10", true, 10.0, ""},
    };
    for (const TextCase& c : cases) {
        const Setting* s = FindSetting(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        std::string message;
        const std::optional<double> value = s->Parse(c.text, message);
        // What the dialog's own field does with the same text.
        DialogForm form({s->Field()});
        form.Fields()[0].text = c.text;
        // A setting shown with an offset is left out, because the same text means another value in
        // its dialog. The node count is shown less 8, so 16 typed there stands for 24 nodes, while
        // here it is 16.
        if (s->shownOffset == 0) {
            std::optional<double> dialogValue;
            DataExchange dx(form, true);
            double d = 0.0;
            std::int16_t i16 = 0;
            std::int32_t i32 = 0;
            // The exchange call has to match the type the setting is stored in, because the
            // integer and number readers give different messages.
            if (s->kind == FieldKind::Double) {
                dx.Double(s->control, d);
            } else if (s->kind == FieldKind::Int16) {
                dx.Int16(s->control, i16);
            } else {
                dx.Int32(s->control, i32);
            }
            EXPECT_EQ(value.has_value(), !dx.Failed()) << c.name << " '" << c.text << "'";
            if (dx.Failed()) {
                EXPECT_EQ(message, dx.Failure()->message) << c.name << " '" << c.text << "'";
            }
        }
        EXPECT_EQ(value.has_value(), c.taken) << c.name << " '" << c.text << "'";
        if (c.taken) {
            EXPECT_EQ(*value, c.value) << c.name;
        } else {
            EXPECT_EQ(message, c.message) << c.name << " '" << c.text << "'";
        }
    }
}

TEST(SettingsTable, SettingByNameRefusesWithoutChangingTheWorld)
{
    CQuorvelDoc doc;
    Defaults(doc);
    // A second world with the same defaults serves as the reference for the loop after the
    // refusals.
    CQuorvelDoc before;
    Defaults(before);
    std::string message;
    EXPECT_FALSE(SetSetting(doc, "friction", 0.5, message));
    EXPECT_EQ(message, "no setting named 'friction'");
    EXPECT_FALSE(SetSetting(doc, "drag", 2.0, message));
    EXPECT_EQ(message, "Please enter a number between 0 and 1.");
    // Infinity gets the message for text that is no number, not the one for a value out of range.
    EXPECT_FALSE(SetSetting(doc, "gravity", std::numeric_limits<double>::infinity(), message));
    EXPECT_EQ(message, "Please enter a number.");
    // A fraction is refused and not rounded, even though 2.5 lies within the allowed range.
    EXPECT_FALSE(SetSetting(doc, "breedingAge", 2.5, message));
    EXPECT_EQ(message, "Please enter an integer.");
    EXPECT_FALSE(SetSetting(doc, "nodeCount", 7.0, message));
    EXPECT_EQ(message, "Please enter an integer between 8 and 32.");
    EXPECT_FALSE(SetSetting(doc, "turn", "fast", message));
    EXPECT_EQ(message, "Please enter a number.");
    // Looking at the whole table after six refusals also catches a refused value that ended up in
    // some other setting.
    for (const Setting& s : Settings()) {
        EXPECT_EQ(s.Get(doc), s.Get(before)) << s.name;
    }
    // The value can be given as a number or as text. Both ways are shown to succeed here, so the
    // refusals above were due to the values.
    EXPECT_TRUE(SetSetting(doc, "drag", 0.5, message));
    EXPECT_TRUE(SetSetting(doc, "breedingAge", "30", message));
    EXPECT_EQ(doc.m_glidonParams.drag, 0.5);
    EXPECT_EQ(doc.m_animatParams.breedingAge, 30);
}

TEST(SettingsTable, EachDialogListsItsSettingsInItsOrderOfExchange)
{
    // Comparing whole vectors makes a missing, an extra or a swapped setting fail. Repulsion is in
    // the table but in neither dialog, so this list has nine entries, not ten.
    std::vector<std::string> glidon;
    for (const Setting* s : DialogSettings(SettingsDialog::Glidon)) {
        glidon.push_back(s->name);
    }
    EXPECT_EQ(glidon, (std::vector<std::string>{"batteryDrain", "drag", "thrustDrain", "turnDrain", "gravity",
                                                "thrust", "turn", "impact", "radius"}));
    std::vector<std::string> animat;
    for (const Setting* s : DialogSettings(SettingsDialog::Animat)) {
        animat.push_back(s->name);
    }
    EXPECT_EQ(animat,
              (std::vector<std::string>{"initialMutation", "visualRange", "nodeCount", "breedingAge", "brainDrain"}));
    // The Hidden Nodes field shows the node count less the fixed nodes.
    const DialogField hidden = FindSetting("nodeCount")->Field();
    // The range moves along with the shown value: 8 to 32 nodes less the 8 fixed ones gives 0 to
    // 24.
    EXPECT_EQ(hidden.id, IDC_HIDDEN_NODES);
    EXPECT_EQ(hidden.low, 0.0);
    EXPECT_EQ(hidden.high, 24.0);
}

// Walks the table instead of a list of names, so a number setting that is added to the table but
// not to CountNonFinite fails here.
TEST(SettingsTable, EveryNumberSettingCountsWhenItIsNotFinite)
{
    int numbers = 0;
    for (const Setting& s : Settings()) {
        // Integer settings are passed over because they cannot hold a NaN.
        if (!s.IsNumber()) {
            continue;
        }
        ++numbers;
        // A new world for each setting keeps the expected count at one instead of letting it grow
        // with the loop.
        CQuorvelDoc doc;
    Defaults(doc);
        s.Put(doc, std::nan(""));
        EXPECT_EQ(CountNonFinite(doc).settings, 1) << s.name;
    }
    // The ten physics settings and the animats' brain drain and visual range.
    EXPECT_EQ(numbers, 12);
}

} // namespace
