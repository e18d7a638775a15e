#pragma once
#include <QIcon>

// The images of the Observe buttons, drawn on the toolbar's 16 x 15 grid.
enum class ObserveImage {
    Statistics,   // a rising chart line
    Brain,        // three linked nodes, one lit
    Step,         // a bar and a triangle: one step
    DrawNothing,  // a crossed-out screen
    Follow,       // cross hairs
    Record,       // a red disc
};

QIcon ObserveIcon(ObserveImage image);
