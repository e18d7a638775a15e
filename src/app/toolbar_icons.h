#pragma once
#include <QIcon>

// The 17 toolbar images, drawn by the program on a 16 x 15 grid.
enum class ToolbarImage {
    New,       // a blank page
    Open,      // an opening folder
    Save,      // a diskette
    Slower,    // a double left-pointing triangle
    Pause,     // two vertical bars
    Play,      // a right-pointing triangle
    Faster,    // a double right-pointing triangle
    ZoomIn,    // a screen with a plus
    ZoomOut,   // a screen with a minus
    Arrow,     // a thin arrow shape
    Circle,    // a circle outline
    Solid,     // a filled circle with an arrow
    Energy,    // a letter E shaded from red through yellow to green
    Age,       // a letter A
    Trails,    // a dotted vertical line
    Vision,    // an eye
    Human,     // a smiling face
};

QIcon ToolbarIcon(ToolbarImage image);

// The program's own icon: a green glidon arrow with its grey trail.
QIcon ProgramIcon();
