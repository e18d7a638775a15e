#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/draw_records.h"
#include "base/draw_surface.h"

// Drawing calls recorded in pieces, on several threads at once, and then
// made on the real surface one piece after the other, in the order they
// were recorded: the surface receives exactly the calls it would have
// received had they been made on it directly, piece by piece.
//
// The recording surfaces answer the questions of the drawing (what is
// visible, the device's extent) by asking the real surface, from the
// recording threads; only a surface whose answers depend on nothing that
// changes while drawing may be recorded for. The records keep their memory
// from one drawing to the next, so recording allocates nothing once the
// pieces have held as many calls before.
class CallRecords final : public DrawRecords {
public:
    CallRecords();
    ~CallRecords() override;
    CallRecords(const CallRecords&) = delete;
    CallRecords& operator=(const CallRecords&) = delete;

    // Empties the records and readies pieces of them, asking real.
    void Begin(int pieces, int threads, const DrawSurface& real) override;
    // The surface that records piece i; one thread at a time each.
    DrawSurface& Piece(int i) override;
    // Makes every recorded call on surface, piece after piece.
    void ReplayOn(DrawSurface& surface) const;

    // The pieces readied by Begin.
    int Pieces() const { return m_used; }
    // The calls recorded in piece i.
    std::size_t Calls(int piece) const;
    // Makes call number `call` of piece `piece` on surface.
    void MakeCall(int piece, std::size_t call, DrawSurface& surface) const;

private:
    class Recorder;
    std::vector<std::unique_ptr<Recorder>> m_pieces;
    int m_used = 0;
};
