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

#include "world/fast_state.h"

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
