#pragma once
#include <cstdint>

#include "world/quorvel_doc.h"

class DialogHost;

// The commands of the world that run a dialog, on the host they are given.
// populationSize is the caller's setting for the next New: the Welcome dialog
// shows it and on OK stores the size chosen there.

// The Welcome dialog on the world. It never resizes the population: the
// callers do, from the size it leaves in populationSize.
bool EditPopulation(CQuorvelDoc& doc, bool running, std::int16_t& populationSize, DialogHost& host);
// New: empties the world, runs the Welcome dialog, builds the population.
// Cancel leaves the world empty.
bool OnNewDocument(CQuorvelDoc& doc, std::int16_t& populationSize, DialogHost& host);
// Simulation Properties: the Welcome dialog on a running world; Cancel leaves
// the world as it was, OK brings the population to the size chosen.
RedrawNeed OnSimulationProperties(CQuorvelDoc& doc, std::int16_t& populationSize, DialogHost& host);
// Animat Properties with the hidden-node count locked; OK marks the world
// modified.
void OnAnimatProperties(CQuorvelDoc& doc, DialogHost& host);
// Glidon Properties; OK marks the world modified. The world is drawn over
// either way.
RedrawNeed OnGlidonProperties(CQuorvelDoc& doc, DialogHost& host);
