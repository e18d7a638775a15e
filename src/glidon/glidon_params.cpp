/*
 * Sets the starting physics and display values and keeps the world-to-window scale in step with
 * zoom and window size. The scale is derived: FitToWindow and the zoom commands work it out again
 * after changing zoom or size, so code that sets either field directly must do so too.
 */
#include "glidon/glidon_params.h"

#include <cmath>

#include "base/window_geometry.h"

void SetPhysicsDefaults(GlidonParams& p)
{
    p.radius = 0.01;
    p.impact = 1.0;
    p.repulsion = 1.0;
    p.drag = 0.1;
    p.batteryDrain = 0.0001;
    p.gravity = 0.0005;
    p.thrustDrain = 0.0001;
    p.thrust = 0.00075;
    p.turnDrain = 0.00001;
    p.turn = 0.2;
}

void SetDisplayDefaults(GlidonParams& p)
{
    p.zoom = 1;
    p.centreX = 0;
    p.centreY = 0;
    p.size = 768;
    p.style = STYLE_ARROW | STYLE_COLOUR_ENERGY | STYLE_SOLID;
    // Reads zoom and size, so it must follow their assignments; here 2^0.25 * 768 is about 913.3.
    p.scale = std::pow(2.0, p.zoom * 0.25) * p.size;
}

double ScaleForZoom(std::int16_t zoom, std::int16_t size)
{
    // Four levels double the scale: level 5 shows everything twice as large as level 1.
    return std::pow(2.0, zoom * 0.25) * size;
}

void GlidonParams::FitToWindow(const WindowRect& rect)
{
    const std::int16_t width = static_cast<std::int16_t>(rect.right - rect.left);
    const std::int16_t height = static_cast<std::int16_t>(rect.bottom - rect.top);
    // The shorter side sets the size: an 800 by 600 window gives size 600 and centre (400, 300).
    size = width < height ? width : height;
    centreX = static_cast<std::int16_t>(width >> 1);
    centreY = static_cast<std::int16_t>(height >> 1);
    scale = ScaleForZoom(zoom, size);
}

bool CanZoomIn(const GlidonParams& params) { return params.zoom < kMaxZoom; }
bool CanZoomOut(const GlidonParams& params) { return params.zoom > kMinZoom; }
bool CanZoomReset(const GlidonParams& params) { return params.zoom != 1; }

void ZoomIn(GlidonParams& params)
{
    if (!CanZoomIn(params)) {
        return;
    }
    params.zoom = static_cast<std::int16_t>(params.zoom + 1);
    params.scale = ScaleForZoom(params.zoom, params.size);
}

void ZoomOut(GlidonParams& params)
{
    if (!CanZoomOut(params)) {
        return;
    }
    params.zoom = static_cast<std::int16_t>(params.zoom - 1);
    params.scale = ScaleForZoom(params.zoom, params.size);
}

bool ZoomReset(GlidonParams& params)
{
    if (params.zoom == 1) {
        return false;
    }
    params.zoom = 1;
    params.scale = params.size * std::pow(2.0, 0.25);
    return true;
}
