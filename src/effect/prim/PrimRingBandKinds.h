#pragma once
// The ring bands' render step, shared by every kind that keeps walls of
// quads on circles in its four bands, and the ring sweep it draws with.
#include "3dlib/TrigTables.h"
#include "3dlib/Vector3.h"

#include <algorithm>

class CEffectPrim;
struct Matrix;

// Each enabled band as a strip of up to 20 quads standing on its circle
// around pos, the wall heights following the band's 21-point profile.
void RenderRingBands(CEffectPrim& prim, const Matrix& view);

namespace tal {

// Two amplitudes are marks as well: they lift the whole ring by 2 and by 1.
inline float RingMarkLift(float amplitude) { return amplitude == 6.001f ? 2.0f : amplitude == 24.001f ? 1.0f : 0.0f; }

// One ring of a band: an inner circle and an outer edge pushed out along the
// tilt by a length per sample.
struct RingSweep {
    int arc = 360;
    int startAngle = 0;
    // The arc is walked in this many steps; the sample index stops here.
    int parts = 20;
    float radius = 0.0f;
    // Height of the inner circle (y down, so negative is up).
    float height = 0.0f;
    int tilt = 0;
    const float* lengths = nullptr;  // parts + 1 entries
    Vector3 centre{};
};

// Walks the ring's samples and hands each segment to `segment` as (index of
// the previous sample, previous inner, inner, outer, previous outer). A
// closed ring ends exactly where it began; an arc too small for a whole
// degree per step goes by single degrees, so every sweep ends.
template <typename Segment>
void SweepRing(const RingSweep& ring, Segment&& segment) {
    const int step = std::max(ring.arc / ring.parts, 1);
    const float tiltCos = GetCos(ring.tilt), tiltSin = GetSin(ring.tilt);
    Vector3 prevInner, prevOuter;
    for (int k = 0, offset = 0; offset <= ring.arc; ++k, offset += step) {
        const int i = std::min(k, ring.parts);
        const int a = ring.arc == 360 && i == ring.parts ? ring.startAngle : (offset + ring.startAngle) % 360;
        const float c = GetCos(a), s = GetSin(a);
        const float length = ring.lengths[i];
        const float reach = ring.radius + tiltCos * length;
        const Vector3 inner = ring.centre + Vector3(ring.radius * c, ring.height, ring.radius * s);
        const Vector3 outer = ring.centre + Vector3(reach * c, ring.height - tiltSin * length, reach * s);
        if (k >= 1) segment(i - 1, prevInner, inner, outer, prevOuter);
        prevInner = inner;
        prevOuter = outer;
    }
}

}  // namespace tal
