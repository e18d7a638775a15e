/*
 * Checks how the individuals in a world's places are numbered and how their descent is kept. Reset
 * and Resize hand out numbers, NoteBirth puts a new individual into a place and returns the record
 * of that birth, and LineageCsvRow writes such a record as text. Places count from 0 and
 * individuals from 1, which leaves 0 free to mean none.
 */
#include <gtest/gtest.h>

#include "world/lineage.h"

namespace {

TEST(Lineage, FoundersAreNumberedFromOneInMemberOrder)
{
    Lineage lineage;
    lineage.Reset(4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lineage.IndividualAt(i), i + 1);
        EXPECT_EQ(lineage.FamilyAt(i), i + 1);
        EXPECT_EQ(lineage.Parent1At(i), 0);
    }
    // Four members fill places 0 to 3, so 4 and -1 are the nearest places outside on either side.
    EXPECT_EQ(lineage.IndividualAt(4), 0);
    EXPECT_EQ(lineage.IndividualAt(-1), 0);
}

TEST(Lineage, ABirthNamesTheParentsBeforeTheChildTakesItsNumber)
{
    Lineage lineage;
    lineage.Reset(3);
    // The child's place is the first parent's own: it is still the parent
    // that is named.
    const Lineage::Birth b = lineage.NoteBirth(0, 0, 2, 17, 1.5);
    EXPECT_EQ(b.cycle, 17);
    EXPECT_EQ(b.child, 4);
    EXPECT_EQ(b.parent1, 1);
    EXPECT_EQ(b.parent2, 3);
    EXPECT_EQ(lineage.IndividualAt(0), 4);
    EXPECT_EQ(lineage.FamilyAt(0), 1);
    EXPECT_EQ(lineage.Parent2At(0), 3);
    // The family follows the first parent down the generations.
    const Lineage::Birth c = lineage.NoteBirth(1, 0, 1, 18, 2.25);
    // Place 0 now holds individual 4 of family 1, so the child put into place 1 joins family 1,
    // not family 2 of the member it replaces.
    EXPECT_EQ(c.parent1, 4);
    EXPECT_EQ(c.parent2, 2);
    EXPECT_EQ(lineage.FamilyAt(1), 1);
    EXPECT_EQ(lineage.Births(), 2);
    EXPECT_EQ(LineageCsvRow(c), "18,5,4,2,2.25");
}

TEST(Lineage, ResizingKeepsTheNumbersOfTheMembersThatStay)
{
    Lineage lineage;
    lineage.Reset(3);
    lineage.NoteBirth(2, 0, 1, 1, 1.5); // individual 4 in place 2
    lineage.Resize(5);
    EXPECT_EQ(lineage.IndividualAt(2), 4);
    // Numbers 1 to 4 are used up, so the added places get 5 and 6, each starting a family of its
    // own.
    EXPECT_EQ(lineage.IndividualAt(3), 5);
    EXPECT_EQ(lineage.IndividualAt(4), 6);
    EXPECT_EQ(lineage.FamilyAt(4), 6);
    lineage.Resize(2);
    EXPECT_EQ(lineage.Count(), 2);
    EXPECT_EQ(lineage.IndividualAt(1), 2);
    // Emptied and filled again, as New and Open do: numbered from 1 anew.
    lineage.Resize(0);
    lineage.Resize(3);
    EXPECT_EQ(lineage.IndividualAt(2), 3);
    EXPECT_EQ(lineage.Births(), 0);
    lineage.Reset(2);
    EXPECT_EQ(lineage.IndividualAt(1), 2);
    EXPECT_EQ(lineage.Births(), 0);
}

TEST(Lineage, GenerationsAreWrittenInFull)
{
    Lineage::Birth b;
    b.cycle = 1;
    b.child = 2;
    b.parent1 = 3;
    b.parent2 = 4;
    b.generation = 1.0 / 3.0;
    // Seventeen significant digits are enough to read the same double back.
    EXPECT_EQ(LineageCsvRow(b), "1,2,3,4,0.33333333333333331");
    EXPECT_STREQ(kLineageCsvHeader, "cycle,child,parent1,parent2,generation");
}

} // namespace
