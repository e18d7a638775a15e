#pragma once

// Limits of drawing shared by the records of a drawing and the surfaces
// that draw them.

// A polyline or polygon of the drawing has at most this many points (the
// arrow and the visual field have fewer); the records keep, and the
// surfaces draw, as many.
inline constexpr int kMaxShapePoints = 8;

// Shapes that fit in a square of this many pixels a side are small: the
// desktop canvas draws them from stamps made once (app/canvas/shape_stamps),
// and the world's drawing looks this far around a member for what it
// covers.
inline constexpr int kStampSpan = 64;
