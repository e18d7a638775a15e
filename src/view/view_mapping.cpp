/*
 * Converts between world coordinates and window pixels in both directions. WindowXOf and WindowYOf
 * do the scaling in 32 bits, and the point and box functions build on them. Positions that do not
 * fit are saturated rather than wrapped, so the range tests can still recognise them as
 * off-screen.
 */
#include "view/view_mapping.h"

#include <cmath>
#include <limits>

#include "glidon/fixed_width.h"
#include "glidon/glidon_params.h"

namespace {

// NaN products have no window position: they map far outside the drawing range.
constexpr std::int32_t kNowhere = std::numeric_limits<std::int32_t>::min();

std::int32_t SaturateToInt32(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (v < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(v);
}

} // namespace

std::int32_t WindowXOf(const GlidonParams& params, double x)
{
    const double product = x * params.scale;
    if (std::isnan(product)) {
        return kNowhere;
    }
    // The sum is made in 64 bits so that adding the centre cannot overflow before saturation. With
    // scale 10 and centre 100, x = -0.25 gives -2.5, truncated to -2, hence 98.
    return SaturateToInt32(static_cast<std::int64_t>(TruncToInt32(product)) + params.centreX);
}

std::int32_t WindowYOf(const GlidonParams& params, double y)
{
    const double product = y * params.scale;
    if (std::isnan(product)) {
        return kNowhere;
    }
    return SaturateToInt32(static_cast<std::int64_t>(params.centreY) - TruncToInt32(product));
}

bool InDrawingRange(const WindowBox& box)
{
    // Right and bottom are exclusive, so the last pixel inside is tested: a right edge of 32768
    // still passes.
    return InDrawingRange(box.left) && InDrawingRange(box.top) && InDrawingRange(box.right - 1)
        && InDrawingRange(box.bottom - 1);
}

WindowPoint WorldToWindow(const GlidonParams& params, double x, double y)
{
    return WindowPoint{SaturateToInt16(WindowXOf(params, x)), SaturateToInt16(WindowYOf(params, y))};
}

bool WorldToWindowChecked(const GlidonParams& params, double x, double y, WindowPoint& out)
{
    const std::int32_t wx = WindowXOf(params, x);
    const std::int32_t wy = WindowYOf(params, y);
    out = WindowPoint{SaturateToInt16(wx), SaturateToInt16(wy)};
    // The test needs the 32-bit values, since the saturated ones in out always fit; out is filled
    // even when the result is false.
    return InDrawingRange(wx) && InDrawingRange(wy);
}

double WorldXOf(const GlidonParams& params, std::int16_t windowX)
{
    const std::int16_t dx = static_cast<std::int16_t>(windowX - params.centreX);
    return dx / params.scale;
}

double WorldYOf(const GlidonParams& params, std::int16_t windowY)
{
    // The operands are swapped compared with WorldXOf because window y grows downward.
    const std::int16_t dy = static_cast<std::int16_t>(params.centreY - windowY);
    return dy / params.scale;
}

WindowBox CircleBox(const GlidonParams& params, double x, double y, double r)
{
    WindowBox box;
    box.left = WindowXOf(params, x - r);
    // World y points up, so y + r is the top edge.
    box.top = WindowYOf(params, y + r);
    // The added 1 makes the edge exclusive: radius 5 at scale 1 around window x 100 spans 95 to
    // 106, 11 pixels.
    box.right = SaturateToInt32(static_cast<std::int64_t>(WindowXOf(params, x + r)) + 1);
    box.bottom = SaturateToInt32(static_cast<std::int64_t>(WindowYOf(params, y - r)) + 1);
    return box;
}
