#pragma once
#include <cstdint>

struct WindowRect;

// Drawing style bits of GlidonParams::style.
enum : std::int16_t {
    STYLE_ARROW = 1,
    STYLE_CIRCLE = 2,
    STYLE_COLOUR_ENERGY = 4,
    STYLE_COLOUR_AGE = 8,
    STYLE_SOLID = 16,
    STYLE_TRAILS = 32,
};

// The world's one record of physics and display settings. Every glidon of a
// world points to it, so a change acts on the next step of every glidon.
struct GlidonParams {
    // Physics.
    double radius;
    double impact;
    double repulsion;
    double drag;
    double batteryDrain;
    double gravity;
    double thrustDrain;
    double thrust;
    double turnDrain;
    double turn;
    // Display: the world-to-window mapping and the style. (The colour scale
    // is each view's own: view/colour_maxima.h.)
    double scale;
    std::int16_t zoom;
    std::int16_t centreX;
    std::int16_t centreY;
    std::int16_t size;
    std::int16_t style;

    // Fits the mapping to the view window's rectangle.
    void FitToWindow(const WindowRect& rect);
};

void SetPhysicsDefaults(GlidonParams& p);
void SetDisplayDefaults(GlidonParams& p);

// Zoom commands. The level stays within kMinZoom..kMaxZoom, where the scale
// and every window coordinate are still well defined.
inline constexpr std::int16_t kMinZoom = -40;
inline constexpr std::int16_t kMaxZoom = 40;
double ScaleForZoom(std::int16_t zoom, std::int16_t size);
bool CanZoomIn(const GlidonParams& params);
bool CanZoomOut(const GlidonParams& params);
bool CanZoomReset(const GlidonParams& params);
void ZoomIn(GlidonParams& params);
void ZoomOut(GlidonParams& params);
// Back to level 1; false (and nothing changed) when already there.
bool ZoomReset(GlidonParams& params);
