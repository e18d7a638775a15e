#pragma once
#include <cstdint>

#include "base/window_geometry.h"
#include "glidon/glidon_params.h" // the zoom commands

struct GlidonParams;

// The world-to-window mapping of the view. World coordinates are doubles with
// +y up; window coordinates are pixels with y down. A window coordinate is
// computed in 32 bits; one that does not fit the 16-bit range of the drawing
// calls (or comes from a NaN) is off-screen and its shape is not drawn.

// Window x of world x: the product truncated toward zero, then the centre added.
std::int32_t WindowXOf(const GlidonParams& params, double x);
// Window y of world y: the centre less the truncated product.
std::int32_t WindowYOf(const GlidonParams& params, double y);

// True if a 32-bit window coordinate fits the 16-bit drawing range.
inline bool InDrawingRange(std::int32_t v) { return v >= -32768 && v <= 32767; }
bool InDrawingRange(const WindowBox& box);

// The window point of a world point, each coordinate saturated to 16 bits.
WindowPoint WorldToWindow(const GlidonParams& params, double x, double y);
// As above; false if either coordinate left the 16-bit range.
bool WorldToWindowChecked(const GlidonParams& params, double x, double y, WindowPoint& out);

// The world point under a window point, without truncation.
double WorldXOf(const GlidonParams& params, std::int16_t windowX);
double WorldYOf(const GlidonParams& params, std::int16_t windowY);

// The window box of the circle of radius r around a world point, right and
// bottom exclusive.
WindowBox CircleBox(const GlidonParams& params, double x, double y, double r);
