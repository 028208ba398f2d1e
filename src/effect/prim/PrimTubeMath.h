#pragma once
// The geometry of the thin three-sided tubes that several kinds lay along an
// arch: the arch's angle history in a band's heights, its points, the
// triangle around each point and the random crackle.
#include "3dlib/TrigTables.h"
#include "3dlib/Vector3.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimBandMath.h"
#include "effect/prim/PrimRandom.h"

#include <algorithm>
#include <cstdint>

namespace tal {

// The angle history holds 21 sections.
inline constexpr int kTubeMaxSections = 20;

// The section count n of a tube, kept within the history.
inline int TubeSections(const RingBand& band) { return std::clamp(PrimToInt(band.points[1].y), 0, kTubeMaxSections); }

// Every section one place back: the newest angle stays in a[0] and a[1].
inline void TubeShiftHistory(RingBand& band, int sections) {
    for (int i = sections; i >= 1; --i) {
        band.heights[i] = band.heights[i - 1];
        band.reached[i] = band.reached[i - 1];
    }
}

// The whole arch laid out at once: 21 times the head angle rises by 9 and
// the history moves back, until the head stops at 180.
inline void TubeLayArch(RingBand& band) {
    const int sections = TubeSections(band);
    for (int step = 0; step < 21; ++step) {
        const float next = band.heights[0] + 9.0f;
        if (next > 180.0f) {
            band.heights[0] = 180.0f;
            continue;
        }
        band.heights[0] = next;
        TubeShiftHistory(band, sections);
    }
}

// A triangle around p across the horizontal direction f (whole degrees),
// lowered by drop; the fourth point closes it.
inline void TubeRing(Vector3 (&ring)[4], const Vector3& p, int f, float radius, float drop) {
    for (int k = 0; k < 4; ++k) {
        const int angle = 120 * k;
        const float across = GetCos(angle) * radius;
        ring[k] = p + Vector3{GetCos(f) * across, GetSin(angle) * radius - drop, GetSin(f) * across};
    }
}

// The horizontal direction across the segment from section `to` to section `from`.
inline int TubeAcross(const Vector3& from, const Vector3& to) {
    uint16_t heading = 180;
    FloatVectorAngle(from.x - to.x, from.z - to.z, heading);
    return WrapDegrees(heading + 90);
}

// A section of the lobbed arc: a = 0 sits at the start point, a = 180 lands
// two lengths away.
inline Vector3 TubeArcPoint(const RingBand& band, float angle) {
    const float length = band.size;
    const float along = angle > 0.0f ? angle / 90.0f * length : 0.0f;
    const float lift = GetSin(PrimToInt(angle)) * length * band.points[1].x;
    return band.points[0] + Vector3{GetCos(band.tilt) * along, -lift, GetSin(band.tilt) * along};
}

// A fresh random wobble per axis: (0..6) x 0.1 - low.
inline Vector3 TubeJitter(float low) {
    const float x = static_cast<float>(PrimRandMod(7)) * 0.1f - low;
    const float y = static_cast<float>(PrimRandMod(7)) * 0.1f - low;
    const float z = static_cast<float>(PrimRandMod(7)) * 0.1f - low;
    return {x, y, z};
}

}  // namespace tal
