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

    // The ones selected before the present one.
    template <class T>
    struct Stack {
        T below[kDepth];
        int depth = 0;

        void Push(T& present, const T& next)
        {
            if (depth < kDepth) {
                below[depth] = present;
            }
            ++depth;
            present = next;
        }
        // True when the present one came back from the stack.
        bool Pop(T& present)
        {
            if (depth == 0) {
                return false;
            }
            --depth;
            if (depth >= kDepth) {
                return false;
            }
            present = below[depth];
            return true;
        }
        // What lies above the top does not count.
        friend bool operator==(const Stack& a, const Stack& b)
        {
            if (a.depth != b.depth) {
                return false;
            }
            for (int i = 0; i < a.depth && i < kDepth; ++i) {
                if (!(a.below[i] == b.below[i])) {
                    return false;
                }
            }
            return true;
        }
    };

    Pen pen;
    Brush brush;
    Stack<Pen> pens;
    Stack<Brush> brushes;

    void SelectPen(PenStyle style, Colour c) { pens.Push(pen, Pen{style, c}); }
    // True when a pen came back from the stack.
    bool RestorePen() { return pens.Pop(pen); }
    void SelectBrush(Colour c) { brushes.Push(brush, Brush{c}); }
    // True when a brush came back from the stack.
    bool RestoreBrush() { return brushes.Pop(brush); }

    // The same pens and brushes now and on the stacks.
    friend bool operator==(const PenState&, const PenState&) = default;
};
