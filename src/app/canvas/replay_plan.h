#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QPoint>
#include <QRect>

#include "canvas/pen_state.h"
#include "canvas/shape_stamps.h"

// A piece of the canvas's drawing turned into what it does to the canvas:
// the shapes drawn from stamps, sorted into bands of rows that are written
// on several threads at once, and the calls left to the painter in between.

// A shape drawn from its stamp, or a single pixel.
struct PlannedStamp {
    static constexpr std::uint32_t kPixel = 0xffffffffu; // placed.slot of a pixel

    ShapeStamps::Placed placed;
    std::uint32_t seq = 0; // its place among the piece's stamps
    QRgb pen = 0;
    QRgb brush = 0;
    // The pixels it may set, edges included.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A call made by the painter (or from a stamp not made before), with the
// pens, brushes and current point it was made with.
struct PlannedCall {
    std::size_t call = 0;      // its number within its piece of records
    std::uint32_t before = 0;  // the piece's stamps that come before it (by seq)
    PenState::Pen pen;
    PenState::Brush brush;
    QPoint current;            // where a line starts
    QRect box;                 // every pixel it may set on the canvas
};

struct PlannedPiece {
    // The stamps touching each band of rows, in order; one crossing bands
    // is in each of them.
    std::vector<std::vector<PlannedStamp>> bands;
    std::uint32_t stampCount = 0;
    std::vector<PlannedCall> calls;
    // The state the piece leaves behind, worked out from the state the
    // drawing began with.
    PenState end;
    QPoint current;
    bool moved = false;          // the current point was set
    bool lineBeforeMove = false; // a line started where the last piece left off
    bool opens = false;          // something opens the painter
    std::uint64_t stamped = 0;
    std::size_t received = 0; // the calls taken, each numbered by the count before it
};

// What the pieces are planned from: the surface's stamps, image and state
// as the drawing begins, and the bands of rows. Without stamps the pieces
// are only recorded.
struct PlanStart {
    const ShapeStamps* stamps = nullptr;
    ShapeStamps::Target target;
    int width = 0; // the surface's extent
    int height = 0;
    PenState state;
    QPoint current;
    int bands = 1;
    int bandRows = 1; // the last band may have fewer

    int BandOf(int row) const { return row / bandRows; }
    int BandTop(int band) const { return band * bandRows < target.height ? band * bandRows : target.height; }
    // The band's rows, across the target.
    QRect Band(int band) const { return QRect(QPoint(0, BandTop(band)), QPoint(target.width - 1, BandTop(band + 1) - 1)); }
};
