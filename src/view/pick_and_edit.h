#pragma once
#include <cstdint>

#include "base/window_geometry.h"

class CAnimat;
class CDrawnGlidon;
class CQuorvelDoc;
class DialogHost;
class DrawSurface;

// Double-click editing: the glidon drawn nearest to the pointer is shown in
// blue while its edit dialog is open.

// Highlights the glidon, runs Edit Glidon on it, restores it; returns 0.
std::int16_t EditHighlighted(CDrawnGlidon& glidon, DrawSurface& surface, DialogHost& host);
// Highlights the animat, runs Edit Animat on it, restores it; 1 on OK.
std::int16_t EditHighlighted(CAnimat& animat, DrawSurface& surface, DialogHost& host);
// Edits the glidon drawn nearest the point (the human glidon when it is
// nearer than every member); an edit that ended with OK marks the world
// modified and is told to the observers. Returns the edit's result.
std::int16_t PickAndEdit(CQuorvelDoc& doc, WindowPoint point, DrawSurface& surface, DialogHost& host);
