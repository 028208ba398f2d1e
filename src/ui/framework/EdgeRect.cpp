/*
 * Works out the shift that lines a moving rectangle up with this one. Side-by-side contact is
 * tried first, then stacking, and each can also align the neighbouring edges.
 */
#include "ui/framework/EdgeRect.h"

#include <cstdlib>

namespace {

bool Near(int a, int b) { return std::abs(a - b) <= EdgeRect::kSnapDistance; }
bool SpansMeet(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

}  // namespace

void EdgeRect::ComputeSnap(const EdgeRect& m, int& dx, int& dy) const {
    dx = dy = 0;
    if (SpansMeet(left.from, left.to, m.left.from, m.left.to)) {
        bool applied = true;
        // A right edge at 95 against a left edge at 100 gives dx 5.
        if (Near(m.right.pos, left.pos))
            dx = left.pos - m.right.pos;
        else if (Near(m.left.pos, right.pos))
            dx = right.pos - m.left.pos;
        else
            applied = false;
        if (applied) {
            if (Near(m.top.pos, top.pos))
                dy = top.pos - m.top.pos;
            else if (Near(m.bottom.pos, bottom.pos))
                dy = bottom.pos - m.bottom.pos;
        }
    }
    if (SpansMeet(top.from, top.to, m.top.from, m.top.to)) {
        int ndy;
        if (Near(m.bottom.pos, top.pos))
            ndy = top.pos - m.bottom.pos;
        else if (Near(m.top.pos, bottom.pos))
            ndy = bottom.pos - m.top.pos;
        else
            return;
        // Stacking replaces the dy found above, but dx only if the left or right edges are also
        // near.
        dy = ndy;
        if (Near(m.left.pos, left.pos))
            dx = left.pos - m.left.pos;
        else if (Near(m.right.pos, right.pos))
            dx = right.pos - m.right.pos;
    }
}
