#pragma once

class DrawSurface;

// Where a drawing is made on several threads at once, piece by piece, for
// a real surface that then receives it in the order of the pieces, as if it
// had been drawn on it directly, piece after piece (DrawSurface::Records and
// FinishRecords).
class DrawRecords {
public:
    virtual ~DrawRecords() = default;

    // Readies pieces for a drawing on real, made on at most threads
    // threads at once; forgets the last drawing.
    virtual void Begin(int pieces, int threads, const DrawSurface& real) = 0;
    // The surface that takes the calls of piece i; one thread at a time
    // each, any number of pieces at once.
    virtual DrawSurface& Piece(int i) = 0;
};
