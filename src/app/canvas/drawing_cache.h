#pragma once
#include "canvas/planned_records.h"
#include "canvas/shape_stamps.h"

// What a canvas keeps from one drawing to the next so that it draws fast:
// the stamps of its shapes, and the records in which the members' drawing
// is made and planned on several threads. Kept memory is reused, so drawing
// allocates nothing once the canvas has drawn as much before.
struct DrawingCache {
    ShapeStamps stamps;
    PlannedRecords records;
};
