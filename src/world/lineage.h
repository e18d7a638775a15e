#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Who descends from whom. Every life gets its own individual number: the
// members a population starts with are the founders 1, 2, 3 ... in member
// order, and every birth (a dead member replaced, or a mating) gives the
// child the next number. A body's identity number stays what it is; the
// individual number tells the lives that one body carries apart. The numbers
// live beside the world, not in it: they are not saved, and keeping them
// draws no random number and changes no bit of the world.
//
// A family is the founder a life descends from along its first parents.
class Lineage {
public:
    struct Birth {
        std::int64_t cycle = 0;
        std::int64_t child = 0;
        std::int64_t parent1 = 0;
        std::int64_t parent2 = 0;
        double generation = 0.0;
    };

    // A new population of count founders, numbered from 1.
    void Reset(int count);
    // The population grew or shrank at its end: the members that stay keep
    // their numbers, new ones are founders with the next numbers. Emptied
    // (a count of 0), it starts again as Reset does.
    void Resize(int count);

    // A birth into place child from the members in places parent1 and
    // parent2 (the child may be one of them: the parent's number is read
    // before the child gets its own). Returns the record of the birth.
    Birth NoteBirth(int child, int parent1, int parent2, std::int64_t cycle, double generation);

    int Count() const { return static_cast<int>(m_lives.size()); }
    // The individual number of the life in a place, its family and parents
    // (0 for a founder's parents); 0 for a place that does not exist.
    std::int64_t IndividualAt(int index) const;
    std::int64_t FamilyAt(int index) const;
    std::int64_t Parent1At(int index) const;
    std::int64_t Parent2At(int index) const;
    std::int64_t Births() const { return m_births; }
    std::int64_t NextNumber() const { return m_next; }

private:
    struct Life {
        std::int64_t individual = 0;
        std::int64_t family = 0;
        std::int64_t parent1 = 0;
        std::int64_t parent2 = 0;
    };
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    std::vector<Life> m_lives;
    std::int64_t m_next = 1;
    std::int64_t m_births = 0;
};

// The rows of quorvel-sim --lineage: a header, then one row per birth.
extern const char* const kLineageCsvHeader; // cycle,child,parent1,parent2,generation
std::string LineageCsvRow(const Lineage::Birth& birth);
