// The grid of the sweep: the members sorted into square cells by a
// counting sort. Reads the engine's copies of the members' places; writes
// the grid (cellX, cellY, cellP, cellOf, cellStart and its corner, scale and
// size).
//
// The grid only decides where a search looks. Cells are at least as wide as
// the contact distance, so members in contact lie in the same or
// neighbouring cells, and the cell of a point only grows with its
// coordinates, so a box of coordinates maps to a box of cells that holds
// every member within it; both keep every pair the reference tests would see.
#include <algorithm>
#include <cstdint>

#include "base/parallel_loop.h"

#include "world/fast_state.h"

// Sorts the members into the grid's cells, by counting: on the threads in a
// large world, else on this one.
void FastCycle::Impl::BuildGrid(ParallelLoop* workers)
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
    if (workers != nullptr && count >= gridOnThreadsFrom) {
        SortIntoCells(*workers);
        return;
    }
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

// The same sort on the threads, into the same slots: the members, in runs of
// one per thread, first put into bands of rows (one band per thread), each
// run's members of a band after the earlier runs' and in index order; then
// each band's members sorted into its cells, in that order.
void FastCycle::Impl::SortIntoCells(ParallelLoop& workers)
{
    const int count = static_cast<int>(member.size());
    const int parts = std::min(workers.Threads(), kMostGridParts);
    const int cells = gridW * gridH;
    auto bandOf = [this, parts](int row) { return static_cast<int>(static_cast<std::int64_t>(row) * parts / gridH); };
    auto runBegin = [count, parts](int r) { return static_cast<int>(static_cast<std::int64_t>(count) * r / parts); };
    int* inBand = gridBandCount.data(); // [run * parts + band]
    auto tally = [&](int begin, int end, int) {
        for (int r = begin; r < end; ++r) {
            int* here = inBand + r * parts;
            std::fill(here, here + parts, 0);
            for (int p = runBegin(r); p < runBegin(r + 1); ++p) {
                const auto i = static_cast<std::size_t>(p);
                const int row = CellRow(Y[i]);
                memberCell[i] = row * gridW + CellColumn(X[i]);
                ++here[bandOf(row)];
            }
        }
    };
    workers.ParallelFor(parts, 1, tally);
    // Where each run's members of each band go, band by band.
    int* bandStart = gridBandStart.data(); // by band, and one more
    int at = 0;
    for (int b = 0; b < parts; ++b) {
        bandStart[b] = at;
        for (int r = 0; r < parts; ++r) {
            const int here = inBand[r * parts + b];
            inBand[r * parts + b] = at;
            at += here;
        }
    }
    bandStart[parts] = at;
    int* byBand = gridByBand.data();
    auto deal = [&](int begin, int end, int) {
        for (int r = begin; r < end; ++r) {
            int* next = inBand + r * parts;
            for (int p = runBegin(r); p < runBegin(r + 1); ++p) {
                byBand[next[bandOf(memberCell[static_cast<std::size_t>(p)] / gridW)]++] = p;
            }
        }
    };
    workers.ParallelFor(parts, 1, deal);
    int* start = cellStart.data();
    auto sort = [&](int begin, int end, int) {
        for (int b = begin; b < end; ++b) {
            // The band's rows are cells c0 .. c1 - 1.
            const int c0 = static_cast<int>((static_cast<std::int64_t>(b) * gridH + parts - 1) / parts) * gridW;
            const int c1 = static_cast<int>((static_cast<std::int64_t>(b + 1) * gridH + parts - 1) / parts) * gridW;
            std::fill(start + c0, start + c1, 0);
            for (int s = bandStart[b]; s < bandStart[b + 1]; ++s) {
                ++start[memberCell[static_cast<std::size_t>(byBand[s])]];
            }
            int slot = bandStart[b];
            for (int c = c0; c < c1; ++c) {
                const int here = start[c];
                start[c] = slot;
                slot += here;
            }
            // start[c] is where cell c begins; placing its members moves it
            // to where the cell ends, and then back.
            for (int s = bandStart[b]; s < bandStart[b + 1]; ++s) {
                const int p = byBand[s];
                const auto i = static_cast<std::size_t>(p);
                const int c = memberCell[i];
                const auto t = static_cast<std::size_t>(start[c]++);
                cellX[t] = X[i];
                cellY[t] = Y[i];
                cellP[t] = p;
                cellOf[t] = c;
            }
            for (int c = c1 - 1; c > c0; --c) {
                start[c] = start[c - 1];
            }
            if (c0 < c1) {
                start[c0] = bandStart[b];
            }
        }
    };
    workers.ParallelFor(parts, 1, sort);
    start[cells] = count;
    start[cells + 1] = count;
}
