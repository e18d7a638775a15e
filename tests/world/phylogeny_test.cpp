// The phylogeny kept beside a world: numbering, the two forms and the state
// a checkpoint keeps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "world/phylogeny.h"

namespace {

std::vector<std::string> Rows(const Phylogeny& p)
{
    std::vector<std::string> rows;
    p.WriteRemaining([&rows](const std::string& row) { rows.push_back(row); });
    return rows;
}

} // namespace

TEST(PhylogenyTest, BirthsTakeTheNextNumbersAndEndTheLifeTheyReplace)
{
    Phylogeny p;
    p.Start(10, {1.0, 1.0, 2.0});
    p.NoteBirth(1, 0, 2, 12, 2.5); // 4 into the place of 2, from 1 and 3
    p.NoteBirth(0, 0, 1, 15, 2.75); // 5 into the place of 1, its own parent
    EXPECT_EQ(p.IndividualAt(0), 5);
    EXPECT_EQ(p.Parent1At(0), 1);
    EXPECT_EQ(p.Parent2At(0), 4);
    EXPECT_EQ(p.FamilyAt(0), 1);
    EXPECT_EQ(p.FamilyAt(1), 1);
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"2,[],10,12,1,2,1", "1,[],10,15,1,1,0", "3,[],10,inf,2,3,2",
                                                 "4,\"[1, 3]\",12,inf,2.5,1,1", "5,\"[1, 4]\",15,inf,2.75,1,0"}));
}

TEST(PhylogenyTest, TheFoundersAreTakenAfreshUntilTheFirstBirth)
{
    Phylogeny p;
    p.Start(0, {1.0, 1.0});
    p.Resize(40, {3.0, 4.0, 5.0}); // a world read whole after its members were built
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"1,[],40,inf,3,1,0", "2,[],40,inf,4,2,1", "3,[],40,inf,5,3,2"}));
    p.NoteBirth(2, 0, 1, 41, 4.5);
    p.Resize(50, {3.0, 4.0}); // shrunk: the life at the end ends
    p.Resize(60, {3.0, 4.0, 1.0});
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"3,[],40,41,5,3,2", "4,\"[1, 2]\",41,50,4.5,1,2", "1,[],40,inf,3,1,0",
                                                 "2,[],40,inf,4,2,1", "5,[],60,inf,1,5,2"}));
    p.Resize(70, {});
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.NextNumber(), 1);
}

// The pruned form keeps exactly the ancestors of the members and forgets
// the rest as soon as it can, so a long run holds little.
TEST(PhylogenyTest, ThePrunedFormForgetsLinesThatDiedOut)
{
    Phylogeny whole(Phylogeny::Form::kWhole);
    Phylogeny living(Phylogeny::Form::kLiving);
    std::vector<std::string> ended;
    whole.SetSink([&ended](const std::string& row) { ended.push_back(row); });
    for (Phylogeny* p : {&whole, &living}) {
        p->Start(0, {1.0, 1.0, 1.0, 1.0});
        // Member 3 keeps being replaced by children of 0 and 1; 2 by
        // children of 3 (whose line then dies out with it).
        for (int cycle = 1; cycle <= 200; ++cycle) {
            p->NoteBirth(3, 0, 1, cycle, 2.0);
            if (cycle % 50 == 0) {
                p->NoteBirth(2, 3, 0, cycle, 2.5);
            }
        }
    }
    EXPECT_EQ(ended.size(), 200u + 4u); // every replaced life, each once
    EXPECT_LE(living.Held(), 8u);
    EXPECT_EQ(whole.Held(), 4u);
    const std::vector<std::string> rows = Rows(living);
    // The members only: 1, 2, the last child in place 3 and its child in
    // place 2; every earlier line died out.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "1,[],0,inf,1,1,0");
    EXPECT_EQ(rows[1], "2,[],0,inf,1,2,1");
}

TEST(PhylogenyTest, ARestoredStateGoesOnAsTheOriginal)
{
    for (const Phylogeny::Form form : {Phylogeny::Form::kWhole, Phylogeny::Form::kLiving}) {
        Phylogeny a(form);
        a.Start(5, {1.0, 1.5, 0.1 + 0.2});
        a.NoteBirth(2, 0, 1, 7, 2.25);
        a.NoteBirth(0, 2, 1, 9, 1.0 / 3.0);
        Phylogeny b(form);
        ASSERT_TRUE(b.RestoreState(a.SaveState()));
        for (Phylogeny* p : {&a, &b}) {
            p->NoteBirth(1, 0, 2, 11, 4.0);
        }
        EXPECT_EQ(a.Csv(), b.Csv());
        EXPECT_EQ(a.SaveState(), b.SaveState());
    }
    Phylogeny whole(Phylogeny::Form::kWhole);
    Phylogeny living(Phylogeny::Form::kLiving);
    living.Start(0, {1.0, 1.0, 1.0});
    EXPECT_FALSE(whole.RestoreState(living.SaveState())) << "a state of the other form";
    EXPECT_FALSE(whole.RestoreState("garbage"));
    std::string cut = living.SaveState();
    cut.resize(cut.size() - 4);
    EXPECT_FALSE(living.RestoreState(cut));
}
