#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The phylogeny of a run as the artificial-life community's tools read it
// (the ALife Data Standards' phylogeny table): one CSV row per individual,
//
//   id,ancestor_list,origin_time,destruction_time,generation,family,member
//
// - id: the individual's number. The members a population starts with are
//   the founders 1, 2, 3 ... in member order (a loaded world's members are
//   founders too); every birth takes the next number. These are the numbers
//   of the lineage (world/lineage.h), and they are kept beside the world,
//   not in it: keeping them draws no random number and changes no bit.
// - ancestor_list: the parents by number, first parent first: `[]` for a
//   founder, `"[7, 9]"` for a child (quoted, as a field holding a comma).
// - origin_time: the cycle of the birth (the world's counter while that
//   cycle ran), or the cycle the founders were counted at.
// - destruction_time: the cycle at which another birth took the body, or
//   `inf` while the individual is still a member (a dead body that no
//   mating has taken yet counts as a member).
// - generation: the member's generation at its birth; family: the founder
//   it descends from along its first parents; member: the place it held.
//
// Two forms: the whole phylogeny, every individual of the run, and the
// pruned one, only the members at the end and their ancestors (with the
// same numbers), for long runs. The whole form can hand the rows of ended
// lives to a sink as they end, so that a long run keeps only its members in
// memory; the pruned form forgets an ended life as soon as no member
// descends from it.
class Phylogeny {
public:
    enum class Form { kWhole, kLiving };

    struct Individual {
        std::int64_t id = 0;
        std::int64_t parent1 = 0; // 0: none (a founder)
        std::int64_t parent2 = 0;
        std::int64_t origin = 0;
        std::int64_t destruction = -1; // -1: still a member
        double generation = 0.0;
        std::int64_t family = 0;
        int member = 0;
        int children = 0; // children kept (pruned form)
    };

    using Sink = std::function<void(const std::string& row)>;

    explicit Phylogeny(Form form = Form::kWhole) : m_form(form) {}

    Form GetForm() const { return m_form; }
    // The whole form writes the row of each ended life to the sink at once
    // and keeps none; without a sink it keeps them for Csv().
    void SetSink(Sink sink) { m_sink = std::move(sink); }

    // A new population at cycle: founders numbered from 1, in member order,
    // with the members' generations. Everything noted before is forgotten.
    void Start(std::int64_t cycle, const std::vector<double>& generations);
    // The population grew or shrank at its end: the members that stay keep
    // their numbers, those cut off end at cycle, new ones are founders with
    // the next numbers. Emptied, or before any birth, it starts again from 1
    // as Start does.
    void Resize(std::int64_t cycle, const std::vector<double>& generations);
    // A birth into place child from the members in places parent1 and
    // parent2 during cycle: the life that held the child's place ends (the
    // parents' numbers are read first, so the child may be one of them).
    void NoteBirth(int child, int parent1, int parent2, std::int64_t cycle, double generation);

    int Count() const { return static_cast<int>(m_places.size()); }
    // The life in a place: its number, family and parents (0 for a place
    // that does not exist, and for a founder's parents).
    std::int64_t IndividualAt(int index) const;
    std::int64_t FamilyAt(int index) const;
    std::int64_t Parent1At(int index) const;
    std::int64_t Parent2At(int index) const;
    std::int64_t NextNumber() const { return m_next; }
    // Individuals held now: the members, and in the pruned form the
    // ancestors they need; in the whole form without a sink, every one.
    std::size_t Held() const { return m_held.size() + m_ended.size(); }
    // Each individual held now (members and, in the pruned form, their
    // ancestors), by number.
    void ForEachHeld(const std::function<void(const Individual&)>& visit) const;

    // The rows not yet handed to the sink, in the order a file ends with
    // them: the kept ended lives in the order they ended, then the held
    // individuals by number, members with destruction_time inf.
    void WriteRemaining(const Sink& sink) const;
    // The whole table as it stands: the header and the rows above.
    std::string Csv() const;

    // Everything needed to go on exactly where the phylogeny stands (the
    // sink and the rows already handed to it aside), as text; Restore
    // reads it back and refuses what it did not write.
    std::string SaveState() const;
    bool RestoreState(std::string_view text);

private:
    void EndLife(std::int64_t id, std::int64_t cycle);
    void Forget(std::int64_t id);
    std::int64_t Found(int member, std::int64_t cycle, double generation);
    const Individual* At(int index) const;

    Form m_form;
    Sink m_sink;
    std::int64_t m_next = 1;
    std::vector<std::int64_t> m_places;            // the number of the life in each place
    std::map<std::int64_t, Individual> m_held;      // by number
    std::vector<Individual> m_ended;                // whole form without a sink
};

extern const char* const kPhylogenyCsvHeader;
// One row of the table.
std::string PhylogenyCsvRow(const Phylogeny::Individual& individual);
