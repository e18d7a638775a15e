#pragma once
#include <cstdint>

#include "base/window_geometry.h"

class DialogHost;
class DrawSurface;
class WorldPicture;

// Double-click editing: the glidon drawn nearest to the pointer is shown in
// blue while its edit dialog is open.

// Highlights the human glidon, runs Edit Glidon on it, restores it; returns 0.
std::int16_t EditHumanHighlighted(WorldPicture& picture, DrawSurface& surface, DialogHost& host);
// Highlights member index, runs Edit Animat on it, restores it; 1 on OK.
std::int16_t EditHighlighted(WorldPicture& picture, int index, DrawSurface& surface, DialogHost& host);
// The glidon drawn nearest the point: member index (-1 for none), or the
// human glidon when it is nearer than every member (a tie goes to the member).
int PickNearest(WorldPicture& picture, WindowPoint point, bool& human);
// Edits the glidon drawn nearest the point; an edit that ended with OK marks
// the world modified and is told to the observers. Returns the edit's result.
std::int16_t PickAndEdit(WorldPicture& picture, WindowPoint point, DrawSurface& surface, DialogHost& host);
