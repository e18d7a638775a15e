#include "world/fast_cycle.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "animat/animat.h"
#include "animat/animat_params.h"
#include "animat/sight.h"
#include "glidon/angle.h"
#include "glidon/glidon_params.h"
#include "glidon/human_glidon.h"
#include "world/quorvel_doc.h"
#include "world/sector_test.h"
#include "world/worker_pool.h"

namespace {

// Bounds on squared distances are widened by this much, so that rounding can
// never cull a pair the reference distance test would keep.
constexpr double kWiden = 1.0 + 1.0e-9;
// Geometry this far out, headings beyond a few turns, or anything not finite:
// the cycle's contact pass then runs pair by pair as the reference cycle does.
constexpr double kFarthest = 1.0e6;
constexpr double kWidestHeading = 8.0;
// Pairs closer than this take the reference bearing (two on one point take
// direction 0, and products of tinier numbers lose their bits).
constexpr double kNearest = 1.0e-100;

// The grid of the contact pass: cells of about this fraction of the visual
// range, at least as wide as the contact distance, at most this many a side.
constexpr double kCellsPerRange = 16.0;
constexpr int kGridSide = 128;

bool IsDead(const CGlidon& glidon) { return !(glidon.m_energy > 0.0); }

// A contact found by the sweep: member indices of the pair's first (lower)
// and second member.
struct Contact {
    int k;
    int j;
    // What the pair does, worked out where it was found: the flags each
    // earns by sight (bit f for flag f) and the impact.
    unsigned char firstSees;
    unsigned char secondSees;
    CGlidon::ImpactEffect impact;
};

// A member's senses as the fast tests use them, with the values they were
// made from, so they are made again only when a birth changed them.
struct Senses {
    double centreWidth = 0.0;
    double peripheralWidth = 0.0;
    double peripheralOffset = 0.0;
    double centreRange = 0.0;
    double peripheralRange = 0.0;
    SectorEdges sectors[3];
    bool made = false;
};

// The box, relative to the observer, that holds one of its sectors out to
// the sector's range, a little widened.
struct Box {
    double left, right, bottom, top;
};

Box SectorBox(const SectorEdges& e, double range, double sh, double ch)
{
    // The edge directions in the world: the heading turned by the edge's bearing.
    const double loX = sh * e.loCos + ch * e.loSin;
    const double loY = ch * e.loCos - sh * e.loSin;
    const double hiX = sh * e.hiCos + ch * e.hiSin;
    const double hiY = ch * e.hiCos - sh * e.hiSin;
    Box box{std::min({0.0, range * loX, range * hiX}), std::max({0.0, range * loX, range * hiX}),
            std::min({0.0, range * loY, range * hiY}), std::max({0.0, range * loY, range * hiY})};
    // The arc bulges out to the full range where it crosses an axis; a
    // direction near an edge counts as crossed.
    auto crosses = [&](double wx, double wy) {
        const double forward = wx * sh + wy * ch;
        const double right = wx * ch - wy * sh;
        return SectorSide(e, forward, right, 1.0e-6) != Side::Outside;
    };
    if (crosses(1.0, 0.0)) box.right = range;
    if (crosses(-1.0, 0.0)) box.left = -range;
    if (crosses(0.0, 1.0)) box.top = range;
    if (crosses(0.0, -1.0)) box.bottom = -range;
    const double slack = 1.0e-9 * range + 1.0e-12;
    box.left -= slack;
    box.right += slack;
    box.bottom -= slack;
    box.top += slack;
    return box;
}


// Members of a row of the ordered pass whose cull is worked out at once.
constexpr int kBlock = 8;
// Populations from which the ordered pass culls by blocks and by the sector
// boxes too.
constexpr int kBoxesFrom = 64;

// Where the ordered pass stands with its second member j: its place, its
// reach and sector box, and the contact distance.
struct RowView {
    double x, y;
    double need2;
    double left, right, bottom, top;
    double contact2;
};

} // namespace

struct FastCycle::Impl {
    int threadsWanted = 0;
    double margin = kDefaultMargin;
    int parallelFrom = 256;
    // Below this many members one ordered pass over the pairs beats the sweep.
    int sweepFrom = 64;
    std::unique_ptr<WorkerPool> pool;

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
    double gridX = 0.0;     // the grid's lower left corner
    double gridY = 0.0;
    double gridScale = 1.0; // cells per unit of length
    int gridW = 1;
    int gridH = 1;
    // The contacts the sweep found, in any order and then in pair order; the
    // threads take places in it by one shared count.
    std::vector<Contact> contacts;
    std::vector<Contact> contactsInOrder;
    std::vector<int> contactsOf; // where each second member's contacts start
    std::atomic<int> contactCount{0};

    double visualRange = 0.0;
    double radius = 0.0;
    double contact2 = -1.0;

    WorkerPool* Pool(int members);
    void Size(int n);
    void LifePass(CQuorvelDoc& doc);
    void ReplaceDead(CQuorvelDoc& doc, int dead);
    void Breed(CQuorvelDoc& doc, int child, int parent1, int parent2, bool mating);
    void FinishBrains();
    bool Gather(CQuorvelDoc& doc);
    void Copy(const CQuorvelDoc& doc, int i);
    void Refresh(int p);
    void MakeNeed(int p);
    std::int16_t* FlagsOf(int p) { return &passFlags[4 * static_cast<std::size_t>(p)]; }
    void FlagsToMembers(int p);
    void ContactPass(CQuorvelDoc& doc);
    void ExactContactPass(CQuorvelDoc& doc);
    void OrderedPass(CQuorvelDoc& doc);
    unsigned NearMask(int kp, const RowView& j) const;
    bool SweepPass(CQuorvelDoc& doc);
    void BuildGrid();
    int CellColumn(double x) const;
    int CellRow(double y) const;
    void FindContacts(int begin, int end);
    void PutContactsInOrder(int found);
    void WorkOut(Contact& contact) const;
    void SearchSectors(int p);
    bool FastSee(int p, int q, double dX, double dY, double distance, std::int16_t* flags);
    void ExactSee(int p, int q, double distance, std::int16_t* flags);
    void HumanMeets(CQuorvelDoc& doc, CAnimat& animat);
};

FastCycle::FastCycle() : m(std::make_unique<Impl>())
{
    m->cellStart.resize(static_cast<std::size_t>(kGridSide) * kGridSide + 2);
}

FastCycle::~FastCycle() = default;

void FastCycle::SetThreads(int threads)
{
    m->threadsWanted = threads < 0 ? 0 : threads;
    if (m->pool && m->pool->Threads() != Threads()) {
        m->pool.reset();
    }
}

int FastCycle::Threads() const
{
    return m->threadsWanted == 0 ? WorkerPool::AllCores() : m->threadsWanted;
}

void FastCycle::SetMargin(double margin) { m->margin = margin; }

double FastCycle::Margin() const { return m->margin; }

void FastCycle::SetParallelFrom(int members) { m->parallelFrom = members < 1 ? 1 : members; }

void FastCycle::SetSweepFrom(int members) { m->sweepFrom = members; }

WorkerPool* FastCycle::Workers(int items) { return m->Pool(items); }

// The pool for a population of this size, made the first time it is needed;
// none for small populations or a single thread.
WorkerPool* FastCycle::Impl::Pool(int members)
{
    const int threads = threadsWanted == 0 ? WorkerPool::AllCores() : threadsWanted;
    if (threads <= 1 || members < parallelFrom) {
        return nullptr;
    }
    if (!pool || pool->Threads() != threads) {
        pool.reset();
        try {
            pool = std::make_unique<WorkerPool>(threads);
        } catch (const std::exception&) {
            // No memory or no threads to be had: the work runs here.
            return nullptr;
        }
    }
    return pool.get();
}

// Arrays for n members; they only grow, so a cycle after the first of a
// population allocates nothing.
void FastCycle::Impl::Size(int n)
{
    const auto size = static_cast<std::size_t>(n);
    if (member.size() != size) {
        member.resize(size);
        preX.resize(size);
        preY.resize(size);
        brainPending.assign(size, 0);
        pendingList.reserve(size);
        replaced.reserve(size);
        X.resize(size);
        Y.resize(size);
        H.resize(size);
        SH.resize(size);
        CH.resize(size);
        senses.resize(size);
        need2.resize(size);
        needLeft.resize(size);
        needRight.resize(size);
        needBottom.resize(size);
        needTop.resize(size);
        lastSeen.assign(3 * size, -1);
        passFlags.resize(4 * size);
        cellX.resize(size);
        cellY.resize(size);
        cellP.resize(size);
        cellOf.resize(size);
        contactsOf.resize(size + 2);
    }
}

void FastCycle::Run(CQuorvelDoc& doc)
{
    if (doc.HumanOn()) {
        doc.m_human->Step();
    }
    m->Size(doc.m_count);
    for (int i = 0; i < doc.m_count; ++i) {
        m->member[static_cast<std::size_t>(i)] = doc.m_animats[static_cast<std::size_t>(i)].get();
    }
    m->LifePass(doc);
    m->ContactPass(doc);
    m->FinishBrains();
}

// ---- Life pass ----

void FastCycle::Impl::LifePass(CQuorvelDoc& doc)
{
    const int n = doc.m_count;
    // Thinking and moving touches nothing but the member itself.
    // The contact pass's copy of its geometry is made at once, while the
    // member is at hand.
    unusual.store(false, std::memory_order_relaxed);
    auto think = [this, &doc](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            CAnimat& animat = *member[static_cast<std::size_t>(i)];
            preX[static_cast<std::size_t>(i)] = animat.m_x;
            preY[static_cast<std::size_t>(i)] = animat.m_y;
            animat.ThinkAndMove();
            Copy(doc, i);
        }
    };
    if (WorkerPool* workers = Pool(n)) {
        workers->ParallelFor(n, 32, think);
    } else {
        think(0, n, 0);
    }
    if (doc.m_intercourse != 0) {
        return;
    }
    // The replacements, in the reference order: from the last member down.
    replaced.clear();
    for (int i = n - 1; i >= 0; --i) {
        CAnimat& animat = *member[static_cast<std::size_t>(i)];
        if (IsDead(animat)) {
            ReplaceDead(doc, i);
        }
    }
    for (int i : replaced) {
        Copy(doc, i);
    }
}

// The reference replacement, with each parent where the reference pass has it
// at this moment: members below the dead one have not moved yet.
void FastCycle::Impl::ReplaceDead(CQuorvelDoc& doc, int dead)
{
    int p1 = 0;
    int p2 = 0;
    if (!CQuorvelDoc::DrawParents(dead, doc.m_count, p1, p2)) {
        return;
    }
    struct Moved {
        CAnimat* animat;
        double x, y;
    } moved[2];
    int movedCount = 0;
    for (int p : {p1, p2}) {
        if (p < dead) {
            CAnimat* a = member[static_cast<std::size_t>(p)];
            moved[movedCount++] = Moved{a, a->m_x, a->m_y};
            a->m_x = preX[static_cast<std::size_t>(p)];
            a->m_y = preY[static_cast<std::size_t>(p)];
        }
    }
    Breed(doc, dead, p1, p2, false);
    replaced.push_back(dead);
    for (int i = 0; i < movedCount; ++i) {
        moved[i].animat->m_x = moved[i].x;
        moved[i].animat->m_y = moved[i].y;
    }
}

// Breeds into member child, with its brain wired at the end of the cycle
// when it can be.
void FastCycle::Impl::Breed(CQuorvelDoc& doc, int child, int parent1, int parent2, bool mating)
{
    const auto c = static_cast<std::size_t>(child);
    const bool later = member[c]->CanRewireInPlace();
    if (doc.BreedMember(child, parent1, parent2, mating, later ? CNeuralGlidon::Wiring::Later : CNeuralGlidon::Wiring::Now)
        && later && brainPending[c] == 0) {
        brainPending[c] = 1;
        pendingList.push_back(child);
    }
}

void FastCycle::Impl::FinishBrains()
{
    if (pendingList.empty()) {
        return;
    }
    // The wiring of each child here, then the pruning, node by node, on all
    // threads: a brain of many nodes takes long to prune, and its nodes are
    // pruned each on its own.
    const int children = static_cast<int>(pendingList.size());
    for (int c : pendingList) {
        member[static_cast<std::size_t>(c)]->DecodeBrain(false);
    }
    const CBrain& brain = member[static_cast<std::size_t>(pendingList[0])]->m_brain;
    const int firstNode = std::max(0, static_cast<int>(brain.m_inputCount));
    const int perBrain = static_cast<int>(brain.m_nodes.size()) - firstNode;
    auto prune = [this, firstNode, perBrain](int begin, int end, int) {
        for (int t = begin; t < end; ++t) {
            CBrain& b = member[static_cast<std::size_t>(pendingList[static_cast<std::size_t>(t / perBrain)])]->m_brain;
            b.m_nodes[static_cast<std::size_t>(firstNode + t % perBrain)].PruneNode();
        }
    };
    const int tasks = perBrain > 0 ? children * perBrain : 0;
    WorkerPool* workers = Pool(static_cast<int>(member.size()));
    if (workers != nullptr) {
        workers->ParallelFor(tasks, 1, prune);
    } else {
        prune(0, tasks, 0);
    }
    for (int i : pendingList) {
        brainPending[static_cast<std::size_t>(i)] = 0;
    }
    pendingList.clear();
}

// ---- Contact pass ----

// Member i's geometry for the contact pass, and whether it lies within what
// the fast tests are made for.
void FastCycle::Impl::Copy(const CQuorvelDoc& doc, int i)
{
    Refresh(i);
    const auto p = static_cast<std::size_t>(i);
    const Senses& s = senses[p];
    const CAnimat& animat = *member[p];
    const bool fits = std::isfinite(X[p]) && std::isfinite(Y[p]) && std::fabs(X[p]) <= kFarthest
                      && std::fabs(Y[p]) <= kFarthest && std::isfinite(H[p]) && std::fabs(H[p]) <= kWidestHeading
                      && std::isfinite(s.centreRange) && std::isfinite(s.peripheralRange)
                      && std::isfinite(s.centreWidth) && std::isfinite(s.peripheralWidth)
                      && std::isfinite(s.peripheralOffset) && animat.m_pAnimatParams == &doc.m_animatParams
                      && animat.m_pParams == &doc.m_glidonParams;
    if (!fits) {
        unusual.store(true, std::memory_order_relaxed);
    }
}

// The contact pass's settings; false when some value lies outside what the
// fast tests are made for. The members' copies were made in the life pass.
bool FastCycle::Impl::Gather(CQuorvelDoc& doc)
{
    visualRange = doc.m_animatParams.visualRange;
    radius = doc.m_glidonParams.radius;
    contact2 = radius > 0.0 ? (2.0 * radius) * (2.0 * radius) * kWiden : -1.0;
    return std::isfinite(visualRange) && std::isfinite(radius) && !unusual.load(std::memory_order_relaxed);
}

// Member p's geometry and senses for the pass, as they stand.
void FastCycle::Impl::Refresh(int p)
{
    const auto i = static_cast<std::size_t>(p);
    const CAnimat& animat = *member[static_cast<std::size_t>(i)];
    X[i] = animat.m_x;
    Y[i] = animat.m_y;
    H[i] = animat.m_heading;
    SH[i] = std::sin(animat.m_heading);
    CH[i] = std::cos(animat.m_heading);
    Senses& s = senses[i];
    s.centreRange = animat.m_centreRange;
    s.peripheralRange = animat.m_peripheralRange;
    if (!s.made || s.centreWidth != animat.m_centreWidth || s.peripheralWidth != animat.m_peripheralWidth
        || s.peripheralOffset != animat.m_peripheralOffset) {
        s.centreWidth = animat.m_centreWidth;
        s.peripheralWidth = animat.m_peripheralWidth;
        s.peripheralOffset = animat.m_peripheralOffset;
        MakeSectors(s.centreWidth, s.peripheralWidth, s.peripheralOffset, s.sectors);
        s.made = true;
    }
}

// The squared distance within which member p may still earn a flag.
void FastCycle::Impl::MakeNeed(int p)
{
    const auto i = static_cast<std::size_t>(p);
    const std::int16_t* flags = FlagsOf(p);
    const Senses& s = senses[i];
    double reach = -1.0;
    if (flags[1] == 0) {
        reach = std::max(reach, s.centreRange);
    }
    if (flags[0] == 0 || flags[2] == 0) {
        reach = std::max(reach, s.peripheralRange);
    }
    need2[i] = reach > 0.0 ? reach * reach * kWiden : -1.0;
    // The box round the sectors that can still earn a flag; none is empty.
    // In a small world working the boxes out costs more than they save.
    if (static_cast<int>(member.size()) < kBoxesFrom) {
        constexpr double kAll = std::numeric_limits<double>::max();
        needLeft[i] = -kAll;
        needRight[i] = kAll;
        needBottom[i] = -kAll;
        needTop[i] = kAll;
        return;
    }
    Box all{1.0, -1.0, 1.0, -1.0};
    bool any = false;
    const double ranges[3] = {s.peripheralRange, s.centreRange, s.peripheralRange};
    for (int f = 0; f < 3; ++f) {
        if (flags[f] != 0 || !(ranges[f] > 0.0)) {
            continue;
        }
        const Box box = SectorBox(s.sectors[f], ranges[f], SH[i], CH[i]);
        all = any ? Box{std::min(all.left, box.left), std::max(all.right, box.right), std::min(all.bottom, box.bottom),
                        std::max(all.top, box.top)}
                  : box;
        any = true;
    }
    needLeft[i] = all.left;
    needRight[i] = all.right;
    needBottom[i] = all.bottom;
    needTop[i] = all.top;
}

void FastCycle::Impl::ContactPass(CQuorvelDoc& doc)
{
    if (!Gather(doc)) {
        ExactContactPass(doc);
        return;
    }
    if (doc.m_intercourse != 0 || static_cast<int>(member.size()) < sweepFrom || !SweepPass(doc)) {
        OrderedPass(doc);
    }
}

// The human glidon meets a member, skipped where the impact would refuse
// the pair for its distance alone.
void FastCycle::Impl::HumanMeets(CQuorvelDoc& doc, CAnimat& animat)
{
    CHumanGlidon& human = *doc.m_human;
    const double dx = animat.m_x - human.m_x;
    const double dy = animat.m_y - human.m_y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (human.m_pParams != nullptr && !(2.0 * human.m_pParams->radius > distance)) {
        return;
    }
    human.Collide(animat);
}

// The reference contact pass, pair by pair.
void FastCycle::Impl::ExactContactPass(CQuorvelDoc& doc)
{
    for (int j = 0; j < doc.m_count; j++) {
        CAnimat& second = *doc.m_animats[j];
        if (doc.HumanOn()) {
            doc.m_human->Collide(second);
        }
        for (int k = 0; k < j; k++) {
            CAnimat& first = *doc.m_animats[k];
            if (SensePair(first, second) && doc.m_intercourse) {
                doc.BreedMember(doc.FindWeakest(), j, k, true);
            }
        }
    }
}

// The reference bearing of q seen by p, and the sight test on it.
void FastCycle::Impl::ExactSee(int p, int q, double distance, std::int16_t* flags)
{
    const auto i = static_cast<std::size_t>(p);
    const auto o = static_cast<std::size_t>(q);
    const Senses& s = senses[i];
    double bearing = 0.0;
    if (p < q) {
        // p is the pair's first member, A: it sees B half a turn from theta.
        const double dx = X[i] - X[o];
        const double dy = Y[i] - Y[o];
        const double theta = distance == 0.0 ? 0.0 : std::atan2(dx, dy);
        bearing = NormalizeAngle((theta - H[i]) + kHalfTurn);
    } else {
        const double dx = X[o] - X[i];
        const double dy = Y[o] - Y[i];
        const double theta = distance == 0.0 ? 0.0 : std::atan2(dx, dy);
        bearing = NormalizeAngle(theta - H[i]);
    }
    SeeAt(flags, s.centreWidth, s.peripheralWidth,
          s.peripheralOffset, s.centreRange, s.peripheralRange, bearing, distance);
}

// Member p looks at q, which lies at (dX, dY) from it at the specified
// distance (not beyond the visual range): the flags it earns.
bool FastCycle::Impl::FastSee(int p, int q, double dX, double dY, double distance, std::int16_t* flags)
{
    const auto i = static_cast<std::size_t>(p);
    const Senses& s = senses[i];
    const std::int16_t before = static_cast<std::int16_t>(flags[0] | (flags[1] << 1) | (flags[2] << 2));
    if (distance < kNearest) {
        ExactSee(p, q, distance, flags);
    } else {
        const double forward = dX * SH[i] + dY * CH[i];
        const double right = dX * CH[i] - dY * SH[i];
        const double margin = this->margin * (std::fabs(dX) + std::fabs(dY));
        for (int f = 0; f < 3; ++f) {
            if (flags[f] != 0 || !(distance < (f == 1 ? s.centreRange : s.peripheralRange))) {
                continue;
            }
            const Side side = SectorSide(s.sectors[f], forward, right, margin);
            if (side == Side::Inside) {
                flags[f] = 1;
            } else if (side == Side::Unsure) {
                ExactSee(p, q, distance, flags);
                break;
            }
        }
    }
    return before != static_cast<std::int16_t>(flags[0] | (flags[1] << 1) | (flags[2] << 2));
}


// Bit b set when the pair of member kp + b with j may earn a flag or touch:
// within the contact distance, or within the reach and sector box of one of
// them, all tested with the operations of the pair itself.

// Every pair in the reference order, culled// Every pair in the reference order, culled by squared distance against the
// reach of the flags still unset and the contact distance. Pairs in contact
// go through the reference pair operation, with births where the reference cycle has them; after
// a birth the child's geometry is taken afresh.
unsigned FastCycle::Impl::NearMask(int kp, const RowView& j) const
{
    const auto k = static_cast<std::size_t>(kp);
    const double* x = &X[k];
    const double* y = &Y[k];
    const double* need = &need2[k];
    const double* left = &needLeft[k];
    const double* right = &needRight[k];
    const double* bottom = &needBottom[k];
    const double* top = &needTop[k];
    unsigned mask = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    const __m128d xj = _mm_set1_pd(j.x);
    const __m128d yj = _mm_set1_pd(j.y);
    const __m128d touch = _mm_set1_pd(j.contact2);
    const __m128d needJ = _mm_set1_pd(j.need2);
    const __m128d leftJ = _mm_set1_pd(j.left);
    const __m128d rightJ = _mm_set1_pd(j.right);
    const __m128d bottomJ = _mm_set1_pd(j.bottom);
    const __m128d topJ = _mm_set1_pd(j.top);
    for (int b = 0; b < kBlock; b += 2) {
        // (dx, dy) is k seen from j; k sees j at (-dx, -dy).
        const __m128d dx = _mm_sub_pd(_mm_loadu_pd(x + b), xj);
        const __m128d dy = _mm_sub_pd(_mm_loadu_pd(y + b), yj);
        const __m128d s = _mm_add_pd(_mm_mul_pd(dy, dy), _mm_mul_pd(dx, dx));
        const __m128d ndx = _mm_sub_pd(zero, dx);
        const __m128d ndy = _mm_sub_pd(zero, dy);
        const __m128d seenByJ = _mm_and_pd(
            _mm_and_pd(_mm_cmple_pd(s, needJ), _mm_and_pd(_mm_cmple_pd(leftJ, dx), _mm_cmple_pd(dx, rightJ))),
            _mm_and_pd(_mm_cmple_pd(bottomJ, dy), _mm_cmple_pd(dy, topJ)));
        const __m128d seenByK = _mm_and_pd(
            _mm_and_pd(_mm_cmple_pd(s, _mm_loadu_pd(need + b)),
                       _mm_and_pd(_mm_cmple_pd(_mm_loadu_pd(left + b), ndx), _mm_cmple_pd(ndx, _mm_loadu_pd(right + b)))),
            _mm_and_pd(_mm_cmple_pd(_mm_loadu_pd(bottom + b), ndy), _mm_cmple_pd(ndy, _mm_loadu_pd(top + b))));
        const __m128d keep = _mm_or_pd(_mm_cmple_pd(s, touch), _mm_or_pd(seenByJ, seenByK));
        mask |= static_cast<unsigned>(_mm_movemask_pd(keep)) << b;
    }
#else
    for (int b = 0; b < kBlock; ++b) {
        const double dx = x[b] - j.x;
        const double dy = y[b] - j.y;
        const double s = dy * dy + dx * dx;
        const double ndx = 0.0 - dx;
        const double ndy = 0.0 - dy;
        const bool seenByJ = s <= j.need2 && j.left <= dx && dx <= j.right && j.bottom <= dy && dy <= j.top;
        const bool seenByK = s <= need[b] && left[b] <= ndx && ndx <= right[b] && bottom[b] <= ndy && ndy <= top[b];
        mask |= static_cast<unsigned>(s <= j.contact2 || seenByJ || seenByK) << b;
    }
#endif
    return mask;
}

void FastCycle::Impl::OrderedPass(CQuorvelDoc& doc)
{
    const int count = static_cast<int>(member.size());
    for (int p = 0; p < count; ++p) {
        const std::int16_t* from = member[static_cast<std::size_t>(p)]->m_inputFlags;
        std::copy(from, from + 4, FlagsOf(p));
        MakeNeed(p);
    }
    const double vr = visualRange;
    const double touch = 2.0 * radius;
    for (int jp = 0; jp < count; ++jp) {
        const auto ji = static_cast<std::size_t>(jp);
        CAnimat& second = *member[static_cast<std::size_t>(ji)];
        if (doc.HumanOn()) {
            HumanMeets(doc, second);
        }
        double xj = X[ji];
        double yj = Y[ji];
        double needJ = need2[ji];
        // The members of the row in blocks: first which of them the cull
        // below could keep, all at once, then those one by one. The cull's
        // bounds only shrink within a block, except at a birth, after which
        // the rest of the block is looked at one by one.
        unsigned near = 0;
        int blockEnd = 0;
        for (int kp = 0; kp < jp; ++kp) {
            if (kp == blockEnd) {
                blockEnd = std::min(kp + kBlock, jp);
                const RowView row{xj, yj, needJ, needLeft[ji], needRight[ji], needBottom[ji], needTop[ji], contact2};
                near = blockEnd - kp == kBlock && count >= kBoxesFrom ? NearMask(kp, row) : ~0u;
            }
            const bool maybeNear = (near & 1u) != 0;
            near >>= 1;
            if (!maybeNear) {
                continue;
            }
            const auto ki = static_cast<std::size_t>(kp);
            const double dx = X[ki] - xj;
            const double dy = Y[ki] - yj;
            const double s = dy * dy + dx * dx;
            const double needK = need2[ki];
            if (s > std::max(std::max(needK, needJ), contact2)) {
                continue;
            }
            const double distance = std::sqrt(s);
            if (distance > vr) {
                continue;
            }
            if (touch > distance) {
                // The reference pair operation, on the members' own flags.
                CAnimat& first = *member[static_cast<std::size_t>(ki)];
                FlagsToMembers(kp);
                FlagsToMembers(jp);
                const bool mate = SensePair(first, second) && doc.m_intercourse;
                std::copy(first.m_inputFlags, first.m_inputFlags + 4, FlagsOf(kp));
                std::copy(second.m_inputFlags, second.m_inputFlags + 4, FlagsOf(jp));
                if (mate) {
                    const int w = doc.FindWeakest();
                    // Those told of the birth find every member as it stands.
                    for (int p = 0; p < count; ++p) {
                        FlagsToMembers(p);
                    }
                    Breed(doc, w, static_cast<int>(ji), static_cast<int>(ki), true);
                    Refresh(w);
                    xj = X[ji];
                    yj = Y[ji];
                    MakeNeed(w);
                    near = ~0u;
                }
                MakeNeed(kp);
                MakeNeed(jp);
                needJ = need2[ji];
                continue;
            }
            if (s <= needJ && FastSee(jp, kp, dx, dy, distance, FlagsOf(jp))) {
                MakeNeed(jp);
                needJ = need2[ji];
            }
            if (s <= needK && FastSee(kp, jp, -dx, -dy, distance, FlagsOf(kp))) {
                MakeNeed(kp);
            }
        }
    }
    for (int p = 0; p < count; ++p) {
        FlagsToMembers(p);
    }
}

void FastCycle::Impl::FlagsToMembers(int p)
{
    const std::int16_t* from = FlagsOf(p);
    std::copy(from, from + 4, member[static_cast<std::size_t>(p)]->m_inputFlags);
}

// ---- The sweep, for a contact pass without births ----

// The column and row of the grid cell a point lies in. Both only grow with
// the coordinate, whatever the rounding, so a range of coordinates maps to a
// range of cells holding every point within it.
int FastCycle::Impl::CellColumn(double x) const
{
    const double at = std::min(std::max((x - gridX) * gridScale, 0.0), static_cast<double>(gridW - 1));
    return static_cast<int>(at);
}

int FastCycle::Impl::CellRow(double y) const
{
    const double at = std::min(std::max((y - gridY) * gridScale, 0.0), static_cast<double>(gridH - 1));
    return static_cast<int>(at);
}

// Sorts the members into the grid's cells, by counting.
void FastCycle::Impl::BuildGrid()
{
    const int count = static_cast<int>(member.size());
    double loX = X[0], hiX = X[0], loY = Y[0], hiY = Y[0];
    for (int p = 1; p < count; ++p) {
        const auto i = static_cast<std::size_t>(p);
        loX = std::min(loX, X[i]);
        hiX = std::max(hiX, X[i]);
        loY = std::min(loY, Y[i]);
        hiY = std::max(hiY, Y[i]);
    }
    // Cells wider than the contact distance, so that members in contact lie
    // in neighbouring cells.
    double cell = std::max(visualRange / kCellsPerRange, 2.0 * radius * (1.0 + 1.0e-6));
    cell = std::max({cell, (hiX - loX) / (kGridSide - 1), (hiY - loY) / (kGridSide - 1), 1.0e-200});
    gridX = loX;
    gridY = loY;
    gridScale = 1.0 / cell;
    gridW = kGridSide;
    gridH = kGridSide;
    gridW = std::min(kGridSide, CellColumn(hiX) + 1);
    gridH = std::min(kGridSide, CellRow(hiY) + 1);
    const int cells = gridW * gridH;
    int* start = cellStart.data();
    std::fill(start, start + cells + 2, 0);
    for (int p = 0; p < count; ++p) {
        const auto i = static_cast<std::size_t>(p);
        const int c = CellRow(Y[i]) * gridW + CellColumn(X[i]);
        cellOf[i] = c;
        ++start[c + 2];
    }
    for (int c = 2; c < cells + 2; ++c) {
        start[c] += start[c - 1];
    }
    // start[c + 1] is now where cell c begins; filling moves it to where
    // cell c ends, which is where cell c + 1 begins.
    for (int p = 0; p < count; ++p) {
        const auto i = static_cast<std::size_t>(p);
        const auto t = static_cast<std::size_t>(start[cellOf[i] + 1]++);
        cellX[t] = X[i];
        cellY[t] = Y[i];
        cellP[t] = p;
    }
    for (int t = 0; t < count; ++t) {
        const auto u = static_cast<std::size_t>(t);
        cellOf[u] = CellRow(cellY[u]) * gridW + CellColumn(cellX[u]);
    }
}

// The pairs in contact among those whose member in grid slot t, for t in
// [begin, end), comes first in grid order. Past the list's room they are
// counted but not kept.
void FastCycle::Impl::FindContacts(int begin, int end)
{
    const int room = static_cast<int>(contacts.size());
    const double touch = 2.0 * radius;
    const double reach = touch * kWiden;
    const int* start = cellStart.data();
    for (int t = begin; t < end; ++t) {
        const auto u = static_cast<std::size_t>(t);
        const double x = cellX[u];
        const double y = cellY[u];
        const int a = cellP[u];
        const int column = cellOf[u] % gridW;
        const int row = cellOf[u] / gridW;
        const int right = std::min(column + 1, gridW - 1);
        const int left = std::max(column - 1, 0);
        auto meet = [&](int from, int to) {
            for (int v = from; v < to; ++v) {
                const auto w = static_cast<std::size_t>(v);
                if (!(std::fabs(cellX[w] - x) <= reach) || !(std::fabs(cellY[w] - y) <= reach)) {
                    continue;
                }
                const int k = std::min(a, cellP[w]);
                const int j = std::max(a, cellP[w]);
                const double dx = X[static_cast<std::size_t>(k)] - X[static_cast<std::size_t>(j)];
                const double dy = Y[static_cast<std::size_t>(k)] - Y[static_cast<std::size_t>(j)];
                const double distance = std::sqrt(dy * dy + dx * dx);
                if (distance > visualRange || !(touch > distance)) {
                    continue;
                }
                const int at = contactCount.fetch_add(1, std::memory_order_relaxed);
                if (at < room) {
                    Contact& contact = contacts[static_cast<std::size_t>(at)];
                    contact.k = k;
                    contact.j = j;
                    WorkOut(contact);
                }
            }
        };
        // The rest of its own cell and the cell to its right, then the three
        // cells above: every neighbouring pair once.
        meet(t + 1, start[row * gridW + right + 1]);
        if (row + 1 < gridH) {
            meet(start[(row + 1) * gridW + left], start[(row + 1) * gridW + right + 1]);
        }
    }
}

// What contact k, j does by the pair operation, from the two members' places,
// headings and senses, which the contact pass does not change: what each
// sees, and the impact the second has with the first. The pair is within
// contact distance and the visual range (found with the same operations).
void FastCycle::Impl::WorkOut(Contact& contact) const
{
    const CAnimat& first = *member[static_cast<std::size_t>(contact.k)];
    const CAnimat& second = *member[static_cast<std::size_t>(contact.j)];
    const CGlidon& a = first;
    const CGlidon& b = second;
    const double dx = a.m_x - b.m_x;
    const double dy = a.m_y - b.m_y;
    const double distance = std::sqrt(dy * dy + dx * dx);
    const double theta = distance == 0.0 ? 0.0 : std::atan2(dx, dy);
    auto sees = [distance](const CAnimat& observer, double bearing) {
        std::int16_t flags[4] = {0, 0, 0, 0};
        SeeAt(flags, observer.m_centreWidth, observer.m_peripheralWidth, observer.m_peripheralOffset,
              observer.m_centreRange, observer.m_peripheralRange, bearing, distance);
        return static_cast<unsigned char>((flags[0] != 0 ? 1u : 0u) | (flags[1] != 0 ? 2u : 0u) | (flags[2] != 0 ? 4u : 0u));
    };
    contact.secondSees = sees(second, NormalizeAngle(theta - b.m_heading));
    contact.firstSees = sees(first, NormalizeAngle((theta - a.m_heading) + kHalfTurn));
    contact.impact = b.ImpactOf(a, theta, distance);
}

// The contacts in pair order, by second member and then by first, into
// contactsInOrder; contactsOf[j] is where second member j's begin.
void FastCycle::Impl::PutContactsInOrder(int found)
{
    const int count = static_cast<int>(member.size());
    int* of = contactsOf.data();
    std::fill(of, of + count + 2, 0);
    for (int c = 0; c < found; ++c) {
        ++of[contacts[static_cast<std::size_t>(c)].j + 2];
    }
    for (int j = 2; j <= count + 1; ++j) {
        of[j] += of[j - 1];
    }
    // of[j + 1] is where member j's contacts begin; putting them in moves it
    // to where they end.
    for (int c = 0; c < found; ++c) {
        const Contact contact = contacts[static_cast<std::size_t>(c)];
        contactsInOrder[static_cast<std::size_t>(of[contact.j + 1]++)] = contact;
    }
    // A member has few contacts: each one's are sorted by insertion.
    for (int j = 0; j < count; ++j) {
        for (int a = of[j] + 1; a < of[j + 1]; ++a) {
            const Contact item = contactsInOrder[static_cast<std::size_t>(a)];
            int b = a;
            for (; b > of[j] && contactsInOrder[static_cast<std::size_t>(b - 1)].k > item.k; --b) {
                contactsInOrder[static_cast<std::size_t>(b)] = contactsInOrder[static_cast<std::size_t>(b - 1)];
            }
            contactsInOrder[static_cast<std::size_t>(b)] = item;
        }
    }
}


// Searches member p's unset sectors for anyone in them: first whoever
// each sector found last cycle, then each sector still open over the grid
// cells its box covers, rows nearest the observer first, until it finds
// someone or runs out of cells.
void FastCycle::Impl::SearchSectors(int p)
{
    const auto i = static_cast<std::size_t>(p);
    std::int16_t* flags = member[static_cast<std::size_t>(i)]->m_inputFlags;
    const Senses& s = senses[i];
    const double sh = SH[i];
    const double ch = CH[i];
    double reach2[3] = {-1.0, -1.0, -1.0};
    const double ranges[3] = {s.peripheralRange, s.centreRange, s.peripheralRange};
    unsigned open = 0;
    for (int f = 0; f < 3; ++f) {
        if (flags[f] == 0 && ranges[f] > 0.0) {
            open |= 1u << f;
            reach2[f] = ranges[f] * ranges[f] * kWiden;
        }
    }
    if (open == 0) {
        return;
    }
    const int count = static_cast<int>(member.size());
    const double x = X[i];
    const double y = Y[i];
    const double vr = visualRange;
    // Asks candidate q, at (dX, dY), whether it lies in the open sectors.
    auto ask = [&](int q, double dX, double dY) {
        const double d2 = dY * dY + dX * dX;
        const unsigned before = open;
        double distance = -1.0;
        double forward = 0.0;
        double rightward = 0.0;
        double margin = 0.0;
        for (int f = 0; f < 3; ++f) {
            if (((open >> f) & 1u) == 0 || d2 > reach2[f]) {
                continue;
            }
            if (distance < 0.0) {
                distance = std::sqrt(d2);
                if (distance > vr) {
                    return;
                }
                forward = dX * sh + dY * ch;
                rightward = dX * ch - dY * sh;
                margin = this->margin * (std::fabs(dX) + std::fabs(dY));
            }
            if (!(distance < ranges[f])) {
                continue;
            }
            const Side side = distance < kNearest ? Side::Unsure : SectorSide(s.sectors[f], forward, rightward, margin);
            if (side == Side::Inside) {
                flags[f] = 1;
                open &= ~(1u << f);
            } else if (side == Side::Unsure) {
                ExactSee(p, q, distance, flags);
                for (int g = 0; g < 3; ++g) {
                    if (flags[g] != 0) {
                        open &= ~(1u << g);
                    }
                }
                break;
            }
        }
        for (int f = 0; f < 3; ++f) {
            if (((before & ~open) >> f) & 1u) {
                lastSeen[3 * i + static_cast<std::size_t>(f)] = q;
            }
        }
    };
    for (int f = 0; f < 3; ++f) {
        const int q = lastSeen[3 * i + static_cast<std::size_t>(f)];
        if (((open >> f) & 1u) != 0 && q >= 0 && q < count && q != p) {
            ask(q, X[static_cast<std::size_t>(q)] - x, Y[static_cast<std::size_t>(q)] - y);
        }
    }
    const int* start = cellStart.data();
    const double* gx = cellX.data();
    const double* gy = cellY.data();
    const double m = this->margin;
    for (int f = 0; f < 3 && open != 0; ++f) {
        if (((open >> f) & 1u) == 0) {
            continue;
        }
        const Box box = SectorBox(s.sectors[f], ranges[f], sh, ch);
        // The box in the world, widened by more than the rounding of the sums.
        const double wideX = (std::fabs(x) + std::fabs(box.left) + std::fabs(box.right)) * 1.0e-15;
        const double wideY = (std::fabs(y) + std::fabs(box.bottom) + std::fabs(box.top)) * 1.0e-15;
        const int column0 = CellColumn(x + box.left - wideX);
        const int column1 = CellColumn(x + box.right + wideX);
        const int row0 = CellRow(y + box.bottom - wideY);
        const int row1 = CellRow(y + box.top + wideY);
        const int home = std::min(std::max(CellRow(y), row0), row1);
        const SectorEdges& e = s.sectors[f];
        const double r2 = reach2[f];
        const double range = ranges[f];
        // Rows from the observer's outwards: the nearest first.
        for (int step = 0; ((open >> f) & 1u) != 0; ++step) {
            const int row = (step & 1) != 0 ? home - (step + 1) / 2 : home + step / 2;
            if (row < row0 || row > row1) {
                if (home - (step + 1) / 2 < row0 && home + (step + 1) / 2 > row1) {
                    break;
                }
                continue;
            }
            const int from = start[row * gridW + column0];
            const int to = start[row * gridW + column1 + 1];
            // Whether the member in slot t might lie in the sector: not
            // certainly outside by the cross products, nor beyond the range.
            auto maybe = [&](int t) {
                const double dX = gx[t] - x;
                const double dY = gy[t] - y;
                const double d2 = dY * dY + dX * dX;
                const double forward = dX * sh + dY * ch;
                const double rightward = dX * ch - dY * sh;
                const double margin = m * (std::fabs(dX) + std::fabs(dY));
                const double lo = rightward * e.loCos - forward * e.loSin;
                const double hi = rightward * e.hiCos - forward * e.hiSin;
                return (d2 <= r2) & (lo >= -margin) & (hi <= margin);
            };
            // Asks the member in slot t, which might lie in the sector;
            // true once the sector is closed.
            auto look = [&](int t) {
                if (cellP[static_cast<std::size_t>(t)] == p) {
                    return false;
                }
                const double dX = gx[t] - x;
                const double dY = gy[t] - y;
                const double distance = std::sqrt(dY * dY + dX * dX);
                if (distance > vr || !(distance < range)) {
                    return false;
                }
                ask(cellP[static_cast<std::size_t>(t)], dX, dY);
                return ((open >> f) & 1u) == 0;
            };
            int t = from;
#if defined(__SSE2__)
            // Two at a time, by the same operations as maybe().
            const __m128d vx = _mm_set1_pd(x);
            const __m128d vy = _mm_set1_pd(y);
            const __m128d vsh = _mm_set1_pd(sh);
            const __m128d vch = _mm_set1_pd(ch);
            const __m128d vm = _mm_set1_pd(m);
            const __m128d vr2 = _mm_set1_pd(r2);
            const __m128d loCos = _mm_set1_pd(e.loCos);
            const __m128d loSin = _mm_set1_pd(e.loSin);
            const __m128d hiCos = _mm_set1_pd(e.hiCos);
            const __m128d hiSin = _mm_set1_pd(e.hiSin);
            const __m128d sign = _mm_set1_pd(-0.0);
            bool closed = false;
            for (; t + 1 < to && !closed; t += 2) {
                const __m128d dX = _mm_sub_pd(_mm_loadu_pd(gx + t), vx);
                const __m128d dY = _mm_sub_pd(_mm_loadu_pd(gy + t), vy);
                const __m128d d2 = _mm_add_pd(_mm_mul_pd(dY, dY), _mm_mul_pd(dX, dX));
                const __m128d forward = _mm_add_pd(_mm_mul_pd(dX, vsh), _mm_mul_pd(dY, vch));
                const __m128d rightward = _mm_sub_pd(_mm_mul_pd(dX, vch), _mm_mul_pd(dY, vsh));
                const __m128d margin = _mm_mul_pd(vm, _mm_add_pd(_mm_andnot_pd(sign, dX), _mm_andnot_pd(sign, dY)));
                const __m128d lo = _mm_sub_pd(_mm_mul_pd(rightward, loCos), _mm_mul_pd(forward, loSin));
                const __m128d hi = _mm_sub_pd(_mm_mul_pd(rightward, hiCos), _mm_mul_pd(forward, hiSin));
                const __m128d in = _mm_and_pd(_mm_cmple_pd(d2, vr2),
                                              _mm_and_pd(_mm_cmpge_pd(lo, _mm_xor_pd(margin, sign)), _mm_cmple_pd(hi, margin)));
                const int mask = _mm_movemask_pd(in);
                if (mask != 0) {
                    closed = ((mask & 1) != 0 && look(t)) || ((mask & 2) != 0 && look(t + 1));
                }
            }
            if (closed) {
                continue;
            }
#endif
            for (; t < to; ++t) {
                if (maybe(t) && look(t)) {
                    break;
                }
            }
        }
    }
}

// Without births on contact: contacts found by the sweep, sight per member
// in any order, then the contacts applied in the reference order. False
// (with nothing changed) when the contacts overflow their lists.
bool FastCycle::Impl::SweepPass(CQuorvelDoc& doc)
{
    const int count = static_cast<int>(member.size());
    BuildGrid();
    WorkerPool* workers = Pool(count);
    // Room for more contacts than a population ever has: the members cannot
    // all crowd together without pushing apart.
    const std::size_t room = 2 * static_cast<std::size_t>(count) + 256;
    if (contacts.size() < room) {
        contacts.resize(room);
        contactsInOrder.resize(room);
    }
    contactCount.store(0, std::memory_order_relaxed);
    // Contacts by grid slot and sight by member, in one loop.
    auto search = [this](int begin, int end, int) {
        FindContacts(begin, end);
        for (int p = begin; p < end; ++p) {
            SearchSectors(p);
        }
    };
    if (workers != nullptr) {
        workers->ParallelFor(count, 16, search);
    } else {
        search(0, count, 0);
    }
    const int found = contactCount.load(std::memory_order_relaxed);
    if (found > static_cast<int>(contacts.size())) {
        // The sight flags found are facts that hold whatever happens to the
        // contacts; the ordered pass adds the rest.
        return false;
    }

    // The contacts in pair order, each as the pair operation does it: the
    // flags by sight, and the impact if both still have energy then.
    PutContactsInOrder(found);
    const int* of = contactsOf.data();
    for (int jp = 0; jp < count; ++jp) {
        CAnimat& second = *member[static_cast<std::size_t>(jp)];
        if (doc.HumanOn()) {
            HumanMeets(doc, second);
        }
        for (int c = of[jp]; c < of[jp + 1]; ++c) {
            const Contact& contact = contactsInOrder[static_cast<std::size_t>(c)];
            CAnimat& first = *member[static_cast<std::size_t>(contact.k)];
            for (int f = 0; f < 3; ++f) {
                if ((contact.firstSees >> f) & 1u) {
                    first.m_inputFlags[f] = 1;
                }
                if ((contact.secondSees >> f) & 1u) {
                    second.m_inputFlags[f] = 1;
                }
            }
            CGlidon& a = first;
            CGlidon& b = second;
            if (b.m_energy > 0.0 && a.m_energy > 0.0) {
                b.ApplyImpact(a, contact.impact);
                second.m_inputFlags[3] = 1;
            }
        }
    }
    return true;
}
