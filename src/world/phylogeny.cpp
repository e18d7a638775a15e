/*
 * Keeps a numbered record of each life and writes the records as CSV rows or as text that can be
 * restored. m_places maps a place to a number, and m_held maps that number to its record, so
 * lookups by place go through both. Founders and births enter through Found and NoteBirth; lives
 * leave through EndLife, where the form decides what happens: the whole form passes the record to
 * the sink or to m_ended, while the living form keeps it in m_held until Forget finds no kept
 * children.
 */
#include "world/phylogeny.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

const char* const kPhylogenyCsvHeader = "id,ancestor_list,origin_time,destruction_time,generation,family,member";

namespace {

const char* const kStateTag = "quorvel-phylogeny-state 1";

std::string Number(std::int64_t n) { return std::to_string(n); }

// 17 significant digits are enough for a double to read back as the same value; 0.1 is written as
// 0.10000000000000001.
std::string ExactDouble(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool ReadDouble(const std::string& text, double& value)
{
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // The number must use up the whole text: "1.5x" stops at the x and is refused.
    return end == text.c_str() + text.size();
}

} // namespace

std::string PhylogenyCsvRow(const Phylogeny::Individual& individual)
{
    std::string ancestors;
    if (individual.parent1 == 0) {
        ancestors = "[]";
    } else if (individual.parent2 == 0) {
        ancestors = "[" + Number(individual.parent1) + "]";
    } else {
        // A field that holds a comma is quoted.
        ancestors = "\"[" + Number(individual.parent1) + ", " + Number(individual.parent2) + "]\"";
    }
    // A destruction below 0 marks a life that has not ended, so its row says inf.
    return Number(individual.id) + "," + ancestors + "," + Number(individual.origin) + "," +
           (individual.destruction < 0 ? std::string("inf") : Number(individual.destruction)) + "," +
           ExactDouble(individual.generation) + "," + Number(individual.family) + "," +
           std::to_string(individual.member);
}

// Lives still held are dropped here without passing through EndLife, so no rows for them reach the
// sink. The form and the sink stay as they are.
void Phylogeny::Start(std::int64_t cycle, const std::vector<double>& generations)
{
    m_next = 1;
    m_places.clear();
    m_held.clear();
    m_ended.clear();
    for (std::size_t i = 0; i < generations.size(); ++i) {
        m_places.push_back(Found(static_cast<int>(i), cycle, generations[i]));
    }
}

void Phylogeny::Resize(std::int64_t cycle, const std::vector<double>& generations)
{
    // Emptied, or nothing born and nothing ended yet (the members are still
    // the founders 1 .. N in order): the founders are taken afresh, with the
    // same numbers. A world being read tells of its members before their
    // records are read, and again after.
    if (generations.empty() ||
        (m_next - 1 == Count() && m_ended.empty() && m_held.size() == m_places.size())) {
        Start(cycle, generations);
        return;
    }
    // Members that stay keep the generation noted when they entered; only new places read from
    // generations. After 3 founders are cut to 2, m_next is still 4, so a place added later gets
    // number 4.
    while (m_places.size() > generations.size()) {
        const std::int64_t id = m_places.back();
        m_places.pop_back();
        EndLife(id, cycle);
    }
    while (m_places.size() < generations.size()) {
        const int member = static_cast<int>(m_places.size());
        m_places.push_back(Found(member, cycle, generations[m_places.size()]));
    }
}

std::int64_t Phylogeny::Found(int member, std::int64_t cycle, double generation)
{
    Individual founder;
    founder.id = m_next++;
    founder.origin = cycle;
    founder.generation = generation;
    founder.family = founder.id;
    founder.member = member;
    m_held.emplace(founder.id, founder);
    return founder.id;
}

void Phylogeny::NoteBirth(int child, int parent1, int parent2, std::int64_t cycle, double generation)
{
    Individual born;
    born.id = m_next++;
    born.parent1 = IndividualAt(parent1);
    born.parent2 = IndividualAt(parent2);
    born.origin = cycle;
    born.generation = generation;
    const std::int64_t family = FamilyAt(parent1);
    born.family = family != 0 ? family : born.id;
    born.member = child;
    if (child < 0 || child >= Count()) {
        return; // no such place: the number is spent, as the lineage spends it
    }
    // Only the living form needs these counts. A parent named twice is counted twice, and Forget
    // takes both counts off again. Parent 0 is not in the map and is passed over.
    if (m_form == Form::kLiving) {
        for (const std::int64_t parent : {born.parent1, born.parent2}) {
            const auto it = m_held.find(parent);
            if (it != m_held.end()) {
                it->second.children++;
            }
        }
    }
    // The old life ends last, after the child has been counted with its parents. With founders 1
    // and 2, a birth into place 0 from places 0 and 1 makes life 3; life 1 then ends with one
    // child and is kept as an ancestor. Ended before the count, it would be forgotten at once.
    const std::int64_t previous = m_places[static_cast<std::size_t>(child)];
    m_held.emplace(born.id, born);
    m_places[static_cast<std::size_t>(child)] = born.id;
    EndLife(previous, cycle);
}

void Phylogeny::EndLife(std::int64_t id, std::int64_t cycle)
{
    const auto it = m_held.find(id);
    if (it == m_held.end()) {
        return;
    }
    // Set before the form is looked at: the row needs the cycle, and in the living form a value of
    // 0 or more tells Forget that this life has ended.
    it->second.destruction = cycle;
    if (m_form == Form::kWhole) {
        if (m_sink) {
            m_sink(PhylogenyCsvRow(it->second));
        } else {
            m_ended.push_back(it->second);
        }
        m_held.erase(it);
    } else if (it->second.children == 0) {
        Forget(id);
    }
}

void Phylogeny::Forget(std::int64_t id)
{
    // An ended life without kept children goes, and so, in turn, does each
    // ancestor left without any.
    std::vector<std::int64_t> going{id};
    while (!going.empty()) {
        const auto it = m_held.find(going.back());
        going.pop_back();
        if (it == m_held.end()) {
            continue;
        }
        // Copied because the parents are still needed after the record is erased.
        const Individual gone = it->second;
        m_held.erase(it);
        for (const std::int64_t parent : {gone.parent1, gone.parent2}) {
            const auto p = m_held.find(parent);
            // A parent goes only when its last kept child is gone and it has itself ended. If life
            // 3 with parents 1 and 2 goes, and only 1 has ended, 1 is queued next while 2 stays as
            // a member with no children.
            if (p != m_held.end() && --p->second.children <= 0 && p->second.destruction >= 0) {
                going.push_back(parent);
            }
        }
    }
}

const Phylogeny::Individual* Phylogeny::At(int index) const
{
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    const auto it = m_held.find(m_places[static_cast<std::size_t>(index)]);
    return it != m_held.end() ? &it->second : nullptr;
}

std::int64_t Phylogeny::IndividualAt(int index) const
{
    const Individual* life = At(index);
    return life != nullptr ? life->id : 0;
}

std::int64_t Phylogeny::FamilyAt(int index) const
{
    const Individual* life = At(index);
    return life != nullptr ? life->family : 0;
}

std::int64_t Phylogeny::Parent1At(int index) const
{
    const Individual* life = At(index);
    return life != nullptr ? life->parent1 : 0;
}

std::int64_t Phylogeny::Parent2At(int index) const
{
    const Individual* life = At(index);
    return life != nullptr ? life->parent2 : 0;
}

void Phylogeny::WriteRemaining(const Sink& sink) const
{
    // In the living form m_ended gets nothing from EndLife; its ended ancestors come out of m_held
    // below, among the members.
    for (const Individual& ended : m_ended) {
        sink(PhylogenyCsvRow(ended));
    }
    for (const auto& [id, individual] : m_held) {
        sink(PhylogenyCsvRow(individual));
    }
}

std::string Phylogeny::Csv() const
{
    std::string text = std::string(kPhylogenyCsvHeader) + "\n";
    WriteRemaining([&text](const std::string& row) { text += row + "\n"; });
    return text;
}

namespace {

void WriteIndividual(std::ostringstream& out, const char* tag, const Phylogeny::Individual& i)
{
    out << tag << ' ' << i.id << ' ' << i.parent1 << ' ' << i.parent2 << ' ' << i.origin << ' ' << i.destruction
        << ' ' << ExactDouble(i.generation) << ' ' << i.family << ' ' << i.member << ' ' << i.children << '\n';
}

bool ReadIndividual(std::istringstream& in, Phylogeny::Individual& i)
{
    std::string generation;
    // The order must match WriteIndividual. The generation is read as a word and left to strtod,
    // which also takes the inf and nan that ExactDouble can write and that reading a double from
    // the stream would refuse.
    if (!(in >> i.id >> i.parent1 >> i.parent2 >> i.origin >> i.destruction >> generation >> i.family >> i.member >>
          i.children)) {
        return false;
    }
    return ReadDouble(generation, i.generation) && i.id > 0;
}

} // namespace

std::string Phylogeny::SaveState() const
{
    std::ostringstream out;
    // The places are written as their count and then their numbers, so that RestoreState knows how
    // many to read before the records begin.
    out << kStateTag << '\n'
        << "form " << (m_form == Form::kWhole ? "whole" : "living") << '\n'
        << "next " << m_next << '\n'
        << "places " << m_places.size();
    for (const std::int64_t id : m_places) {
        out << ' ' << id;
    }
    out << '\n';
    for (const auto& [id, individual] : m_held) {
        WriteIndividual(out, "held", individual);
    }
    for (const Individual& ended : m_ended) {
        WriteIndividual(out, "ended", ended);
    }
    out << "end\n";
    return out.str();
}

bool Phylogeny::RestoreState(std::string_view text)
{
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line) || line != kStateTag) {
        return false;
    }
    std::string word;
    std::string form;
    std::int64_t next = 0;
    std::size_t count = 0;
    // Each value is read before its label is checked, in the order SaveState writes them. The form
    // must be that of this object, because the two forms keep different records.
    if (!(in >> word >> form) || word != "form" || form != (m_form == Form::kWhole ? "whole" : "living") ||
        !(in >> word >> next) || word != "next" || next < 1 || !(in >> word >> count) || word != "places") {
        return false;
    }
    std::vector<std::int64_t> places(count);
    for (std::int64_t& id : places) {
        if (!(in >> id)) {
            return false;
        }
    }
    // Everything is read into locals and moved into the members only after the last check, so a
    // false return leaves the phylogeny as it was.
    std::map<std::int64_t, Individual> held;
    std::vector<Individual> ended;
    bool finished = false;
    while (in >> word) {
        if (word == "end") {
            finished = true;
            break;
        }
        Individual individual;
        if ((word != "held" && word != "ended") || !ReadIndividual(in, individual)) {
            return false;
        }
        if (word == "held") {
            held.emplace(individual.id, individual);
        } else {
            ended.push_back(individual);
        }
    }
    // Each place must name a held record, because At looks up members there and nowhere else.
    for (const std::int64_t id : places) {
        if (held.count(id) == 0) {
            return false;
        }
    }
    // Text cut off between two records would otherwise pass as complete; the closing word shows
    // that all of it was there.
    if (!finished) {
        return false;
    }
    m_next = next;
    m_places = std::move(places);
    m_held = std::move(held);
    m_ended = std::move(ended);
    return true;
}

void Phylogeny::ForEachHeld(const std::function<void(const Individual&)>& visit) const
{
    // Goes by ascending number, as the map is ordered by it; lives moved to m_ended are not
    // visited.
    for (const auto& [id, individual] : m_held) {
        visit(individual);
    }
}
