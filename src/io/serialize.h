#pragma once

class CAnimat;
class CArchive;
class CGlidon;
class CQuorvelDoc;
struct AnimatParams;
struct GlidonParams;

// The pieces of a ".sim" file, each in either direction over the archive.
// The animat settings saved: nodeCount, brainDrain, visualRange, breedingAge.
void SerializeAnimatParams(CArchive& ar, AnimatParams& params);
// The physics saved, in the file's order (not the record's).
void SerializeGlidonParams(CArchive& ar, GlidonParams& params);
// A body's position, velocity, heading, energy and age.
void SerializeGlidon(CArchive& ar, CGlidon& glidon);
// One member's record: body, generation, genome, node outputs, sense flags.
// Loading rebuilds the brain's wiring and senses from the genome read.
void SerializeAnimat(CArchive& ar, CAnimat& animat);
// Stores or loads the whole world; loading expects an emptied world.
// Raises ArchiveError for a short or malformed file, FileError when the file
// itself fails.
void Serialize(CArchive& ar, CQuorvelDoc& doc);
