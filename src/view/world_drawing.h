#pragma once
#include <cstdint>

#include "world/quorvel_doc.h"

class DrawSurface;
class WorldPicture;

// The whole world of the picture on a surface: blanked first when clear is
// set, then every member and the human glidon (each redrawn only if it
// changed, unless clear), then the centre mark.
void DrawAll(WorldPicture& picture, DrawSurface& surface, std::int16_t clear);
// What a command asked for: nothing, DrawAll over the picture, or DrawAll on
// a cleared surface.
void Redraw(WorldPicture& picture, DrawSurface& surface, RedrawNeed need);
// One idle-time step drawn as it asks: the world advanced, then drawn over
// when a redraw is due. True when a cycle ran.
bool AdvanceAndDraw(WorldPicture& picture, DrawSurface& surface);
// The Human command with its drawing: the glidon is erased before it goes,
// drawn once it came.
void SimulationHuman(WorldPicture& picture, DrawSurface& surface);
