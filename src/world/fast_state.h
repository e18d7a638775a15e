#pragma once
// The fast cycle's working state, shared by the files of its passes:
//
//   fast_cycle.cpp            the engine: settings, arrays, the road of one
//                             cycle and the choice of contact pass
//   fast_human.cpp            the human glidon meets a member
//   fast_life_pass.cpp        think and move on all threads, the dead replaced
//                             in the reference order, brains wired afterwards
//   fast_member_geometry.cpp  each member's place, heading, sectors and the
//                             reach and box of its unset flags
//   fast_sight.cpp            one member looks at another by cross products,
//                             falling back on the reference bearing
//   fast_ordered_pass.cpp     every pair in the reference order, culled
//   fast_grid.cpp             the members sorted into the cells of a grid
//   fast_sweep.cpp            contacts from neighbouring cells, put in the
//                             reference order and applied
//   fast_contact_apply.cpp    many contacts applied on all threads, each in
//                             the reference order for its members
//   fast_mating_sweep.cpp     the sweep with births on contact: contacts found
//                             on all threads, walked in the reference order
//   fast_sector_search.cpp    each member's unset sectors searched over the grid
//
// Nothing here is seen outside the fast cycle.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "base/parallel_loop.h"
#include "glidon/glidon.h"
#include "world/fast_cycle.h"
#include "world/sector_test.h"

class CAnimat;
class CQuorvelDoc;

struct FastCycle::Impl {
    // Bounds on squared distances are widened by this much, so that rounding
    // can never cull a pair the reference distance test would keep.
    static constexpr double kWiden = 1.0 + 1.0e-9;
    // Geometry this far out, headings beyond a few turns, or anything not
    // finite: the cycle's contact pass then runs pair by pair as the
    // reference cycle does.
    static constexpr double kFarthest = 1.0e6;
    static constexpr double kWidestHeading = 8.0;
    // Pairs closer than this take the reference bearing (two on one point
    // take direction 0, and products of tinier numbers lose their bits).
    static constexpr double kNearest = 1.0e-100;
    // The grid of the contact pass: cells of about this fraction of the
    // visual range, at least as wide as the contact distance, at most this
    // many a side.
    static constexpr double kCellsPerRange = 16.0;
    static constexpr int kGridSide = 128;
    // Populations from which the ordered pass culls by blocks and by the
    // sector boxes too.
    static constexpr int kBoxesFrom = 64;
    // Members thinking and moving, and members searching the grid, per piece
    // of a parallel loop.
    static constexpr int kThinkGrain = 32;
    static constexpr int kSearchGrain = 16;
    // Rows of contacts applied at once, and rows and contacts put in pair
    // order per piece.
    static constexpr int kApplyRows = 16;
    static constexpr int kRowGrain = 256;
    static constexpr int kPlaceGrain = 2048;
    // Nodes pruned per piece: a node of a large brain takes long alone.
    static constexpr int kPruneGrain = 1;

    // A contact found by the sweep: member indices of the pair's first
    // (lower) and second member, and their distance.
    struct Contact {
        int k;
        int j;
        // What the pair does, worked out where it was found: the flags each
        // earns by sight (bit f for flag f) and the impact.
        unsigned char firstSees;
        unsigned char secondSees;
        // Whether each lies in the other's rear cone, as mating asks.
        bool backToBack;
        double distance;
        CGlidon::ImpactEffect impact;
    };

    // A member's senses as the fast tests use them, with the values they
    // were made from, so they are made again only when a birth changed them.
    struct Senses {
        double centreWidth = 0.0;
        double peripheralWidth = 0.0;
        double peripheralOffset = 0.0;
        double centreRange = 0.0;
        double peripheralRange = 0.0;
        SectorEdges sectors[3];
        bool made = false;
    };

    // The box, relative to the observer, that holds one of its sectors out
    // to the sector's range, a little widened.
    struct Box {
        double left, right, bottom, top;
    };
    static Box SectorBox(const SectorEdges& e, double range, double sh, double ch);

    double margin = kDefaultMargin;
    // The world's threads for the cycle under way.
    ParallelLoop* loop = nullptr;
    // Below this many members one ordered pass over the pairs beats the sweep.
    int sweepFrom = 64;
    // From this many contacts they are put in pair order and applied on the
    // threads; fewer take less time on one.
    int contactsOnThreadsFrom = kDefaultContactsOnThreadsFrom;
    // From this many members the grid is built on the threads.
    int gridOnThreadsFrom = kDefaultGridOnThreadsFrom;

    // Per member, by index in the world.
    std::vector<CAnimat*> member;
    std::vector<double> preX;
    std::vector<double> preY;
    std::vector<unsigned char> brainPending;
    std::vector<int> pendingList;
    // The members replaced in this life pass, and whether any member's
    // geometry lies beyond the fast tests.
    std::vector<int> replaced;
    std::atomic<bool> unusual{false};
    // The members, in index order, and their geometry for the pass.
    std::vector<double> X, Y, H, SH, CH;
    std::vector<Senses> senses; // by member
    std::vector<double> need2;  // squared reach of the flags still unset, -1 none
    // The box, relative to the member, that holds its unset sectors.
    std::vector<double> needLeft, needRight, needBottom, needTop;
    // Whom each member's sectors found last time: [3p + f]. Members move
    // little from one cycle to the next, so that one is asked first.
    std::vector<int> lastSeen;
    // The sense flags during the ordered pass, four per member.
    std::vector<std::int16_t> passFlags;
    // The members sorted into the cells of a grid, row by row and, in
    // a row, cell by cell: slot t holds member cellP[t] at
    // (cellX[t], cellY[t]) in cell cellOf[t]. The members of cells c0..c1 of
    // one row are the slots cellStart[c0] up to cellStart[c1 + 1].
    std::vector<double> cellX;
    std::vector<double> cellY;
    std::vector<int> cellP;
    std::vector<int> cellOf;
    std::vector<int> cellStart;
    // Sorting on the threads: each member's cell, the members by band of
    // rows, and for each run of members and band the count, then the place.
    static constexpr int kMostGridParts = 64;
    std::vector<int> memberCell;
    std::vector<int> gridByBand;
    std::vector<int> gridBandCount = std::vector<int>(kMostGridParts * kMostGridParts);
    std::vector<int> gridBandStart = std::vector<int>(kMostGridParts + 1);
    double gridX = 0.0; // the grid's lower left corner
    double gridY = 0.0;
    double gridScale = 1.0; // cells per unit of length
    int gridW = 1;
    int gridH = 1;
    // The contacts the sweep found, in any order and then in pair order.
    // Each thread takes places in the list kContactChunk at a time, from one
    // shared count, and fills them on its own; places it took but did not
    // fill hold j = -1. The list grows when the contacts outgrow it.
    static constexpr int kContactChunk = 64;
    struct alignas(64) ContactCursor {
        std::int64_t next = 0; // the next place to fill
        std::int64_t end = 0;  // the end of the places taken
        std::int64_t lost = 0; // contacts found with no room for them
        bool full = false;     // the list had no more room for this one
    };
    std::vector<Contact> contacts;
    std::vector<Contact> contactsInOrder;
    std::vector<int> contactsOf; // where each second member's contacts start
    std::vector<ContactCursor> cursors; // by worker
    std::atomic<std::int64_t> contactCount{0};
    // Putting the contacts in pair order on the threads: the contacts of
    // each row counted, then the next place of each row.
    std::unique_ptr<std::atomic<int>[]> rowFill; // by member
    // Applying them on the threads: for each contact in pair order, the
    // place of the contact before it of its first member (-1 none), and
    // whether it is applied in this pass (it holds doneMark then). The last
    // contact of each member while they are looked through.
    std::vector<int> contactBefore;
    std::unique_ptr<std::atomic<std::uint32_t>[]> contactDone;
    std::size_t doneRoom = 0;
    std::uint32_t doneMark = 0;
    std::vector<int> lastContact; // by member
    // The next row to apply.
    std::atomic<int> applyNext{0};

    // The members born into during the mating sweep's walk, and for each
    // member the place in the pair order of the pair at which it was first
    // born into (kNeverChanged for none): the pairs after that one see it
    // as it is now, not as the pass began.
    static constexpr std::int64_t kNeverChanged = INT64_MAX;
    std::vector<std::int64_t> changedAt;
    std::vector<int> changedList; // in index order
    bool anyChanged = false;
    // Where the members stand during the walk, once one is born into: the
    // places the pass began with but for those born into.
    std::vector<double> nowX;
    std::vector<double> nowY;
    // Each member's energy: as the life pass leaves it, and during the
    // mating walk as it stands.
    std::vector<double> E;
    // The place of pair (k, j), k < j, in the pair order.
    std::int64_t PairPlace(int k, int j) const
    {
        return static_cast<std::int64_t>(j) * static_cast<std::int64_t>(member.size()) + k;
    }
    // Whether the sight of p and q, as the pass began, is what their pair
    // saw: neither was born into before the pair came.
    bool SightCounts(int p, int q) const
    {
        const std::int64_t place = p < q ? PairPlace(p, q) : PairPlace(q, p);
        return place <= changedAt[static_cast<std::size_t>(p)] && place <= changedAt[static_cast<std::size_t>(q)];
    }

    double visualRange = 0.0;
    double radius = 0.0;
    double contact2 = -1.0;

    // fast_cycle.cpp
    // The threads for this cycle's loops; none when it runs on the calling
    // thread alone.
    ParallelLoop* Pool(int /*members*/) const { return loop != nullptr && loop->Threads() > 1 ? loop : nullptr; }
    void Size(int n);
    bool Gather(CQuorvelDoc& doc);
    void ContactPass(CQuorvelDoc& doc);
    // fast_human.cpp
    void HumanMeets(CQuorvelDoc& doc, CAnimat& animat);
    // fast_life_pass.cpp
    void LifePass(CQuorvelDoc& doc);
    void ReplaceDead(CQuorvelDoc& doc, int dead);
    void Breed(CQuorvelDoc& doc, int child, int parent1, int parent2, bool mating);
    void FinishBrains();
    // fast_member_geometry.cpp
    void Copy(const CQuorvelDoc& doc, int i);
    void Refresh(int p);
    void MakeNeed(int p);
    // fast_sight.cpp
    bool FastSee(int p, int q, double dX, double dY, double distance, std::int16_t* flags);
    void ExactSee(int p, int q, double distance, std::int16_t* flags);
    // fast_ordered_pass.cpp
    std::int16_t* FlagsOf(int p) { return &passFlags[4 * static_cast<std::size_t>(p)]; }
    void FlagsToMembers(int p);
    void OrderedPass(CQuorvelDoc& doc);
    // fast_grid.cpp (the cells inline, below)
    void BuildGrid(ParallelLoop* workers);
    void SortIntoCells(ParallelLoop& workers);
    int CellColumn(double x) const;
    int CellRow(double y) const;
    // fast_sweep.cpp
    bool SweepPass(CQuorvelDoc& doc);
    void ImpactsInOrder(CQuorvelDoc& doc);
    void ContactSight();
    bool PrepareContacts(std::size_t room);
    bool FinishContacts(ParallelLoop* workers);
    void FindContacts(int begin, int end, int worker);
    void PutContactsInOrder(ParallelLoop* workers);
    void SortRows(int begin, int end);
    // fast_contact_apply.cpp
    void ApplyInOrder(ParallelLoop& workers);
    void ApplyRows(int begin, int end);
    void ApplyImpact(const Contact& contact);
    void WorkOut(Contact& contact) const;
    // fast_mating_sweep.cpp
    bool MatingSweep(CQuorvelDoc& doc);
    void MatingWalk(CQuorvelDoc& doc);
    int Weakest() const;
    // fast_sector_search.cpp
    void SearchSectors(int p);
};

// The column and row of the grid cell a point lies in. Both only grow with
// the coordinate, whatever the rounding, so a range of coordinates maps to a
// range of cells holding every point within it.
inline int FastCycle::Impl::CellColumn(double x) const
{
    const double at = std::min(std::max((x - gridX) * gridScale, 0.0), static_cast<double>(gridW - 1));
    return static_cast<int>(at);
}

inline int FastCycle::Impl::CellRow(double y) const
{
    const double at = std::min(std::max((y - gridY) * gridScale, 0.0), static_cast<double>(gridH - 1));
    return static_cast<int>(at);
}
