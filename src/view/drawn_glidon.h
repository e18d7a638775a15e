#pragma once
#include <cstdint>

#include "base/colour.h"
#include "base/window_geometry.h"

// What the drawing remembers of one glidon between frames: where, with which
// heading and in which colour it was last drawn, so that it is erased and
// painted again only when that changed. A view keeps one for each member it
// draws (WorldPicture) and one for the human glidon; the glidon itself knows
// nothing of it. Drawing with it: view/glidon_drawing.h.
struct CDrawnGlidon {
    // What the drawing worked out for this glidon, kept with everything it
    // was worked out from, so that it is used again only where the same
    // inputs would give it anew (view/glidon_drawing.h). It only spares the
    // drawing the same sines twice.
    struct ShapeMemo {
        double x = 0.0;
        double y = 0.0;
        double heading = 0.0;
        double radius = 0.0;
        double scale = 0.0;
        std::int16_t centreX = 0;
        std::int16_t centreY = 0;
        bool known = false;
        WindowPoint arrow[3];
        WindowBox box;
    };
    struct ColourMemo {
        double energy = 0.0;
        double maxEnergy = 0.0;
        std::int32_t age = 0;
        std::int32_t maxAge = 0;
        std::int16_t style = 0;
        std::int16_t highlight = 0;
        Colour family = kNoColour;
        Colour colour = kNoColour;
        bool known = false;
    };

    // The recorded state starts far outside any window, so the first draw of
    // a new glidon always sees a change and its erase touches nothing shown.
    double m_drawnHeading = 0.0;
    WindowPoint m_drawnPoint{1973, 1996};
    double m_drawnX = 12916.0;
    double m_drawnY = 41550.0;
    Colour m_drawnColour = kNoColour;
    std::int16_t m_isDrawn = 0;
    std::int16_t m_highlight = 0; // drawn in blue while being edited
    // Colour by Family: the living glidon is drawn in this colour instead of
    // the one its style gives, unless it is kNoColour.
    Colour m_familyColour = kNoColour;
    // The arrow and box at the last two places asked for, and the colour.
    ShapeMemo m_shapeMemo[2];
    ColourMemo m_colourMemo;

    // Distance in window pixels from the point to where the glidon was last drawn.
    double WindowDistance(WindowPoint point) const;
};
