#pragma once
#include "base/colour.h"
#include "base/draw_surface.h"

// The pens and brushes a drawing asked for, each kept on a stack: Select
// pushes, Restore pops back to the one before. The stacks hold kDepth
// entries; deeper selections are counted, and restoring past them keeps
// the present one.
struct PenState {
    static constexpr int kDepth = 8;

    struct Pen {
        PenStyle style = PenStyle::Solid;
        Colour colour = kBlack;
        friend bool operator==(const Pen&, const Pen&) = default;
    };
    struct Brush {
        Colour colour = kWhite;
        friend bool operator==(const Brush&, const Brush&) = default;
    };

    Pen pen;
    Brush brush;
    Pen pens[kDepth];
    Brush brushes[kDepth];
    int penDepth = 0;
    int brushDepth = 0;

    void SelectPen(PenStyle style, Colour c)
    {
        if (penDepth < kDepth) {
            pens[penDepth] = pen;
        }
        ++penDepth;
        pen = Pen{style, c};
    }
    // True when a pen came back from the stack.
    bool RestorePen()
    {
        if (penDepth == 0) {
            return false;
        }
        --penDepth;
        if (penDepth >= kDepth) {
            return false;
        }
        pen = pens[penDepth];
        return true;
    }
    void SelectBrush(Colour c)
    {
        if (brushDepth < kDepth) {
            brushes[brushDepth] = brush;
        }
        ++brushDepth;
        brush = Brush{c};
    }
    bool RestoreBrush()
    {
        if (brushDepth == 0) {
            return false;
        }
        --brushDepth;
        if (brushDepth < kDepth) {
            brush = brushes[brushDepth];
        }
        return true;
    }

    // The same pens and brushes now and on the stacks (what lies above the
    // stacks' tops does not count).
    friend bool operator==(const PenState& a, const PenState& b)
    {
        if (!(a.pen == b.pen) || !(a.brush == b.brush) || a.penDepth != b.penDepth || a.brushDepth != b.brushDepth) {
            return false;
        }
        for (int i = 0; i < a.penDepth && i < kDepth; ++i) {
            if (!(a.pens[i] == b.pens[i])) {
                return false;
            }
        }
        for (int i = 0; i < a.brushDepth && i < kDepth; ++i) {
            if (!(a.brushes[i] == b.brushes[i])) {
                return false;
            }
        }
        return true;
    }
};
