#include "3dlib/TrigTables.h"

#include <cmath>

namespace {

// Whole degrees -360..360 at index degrees + 360: the negative half holds the
// negated values, so a lookup is one range test and one load. Written once
// by InitTrigTables and only read afterwards, so any thread may read them.
constexpr int kZero = 360;
constexpr int kEntries = 2 * kZero + 1;

struct TrigTableSet {
    float radian[kEntries];
    float sine[kEntries];
    float cosine[kEntries];
};
TrigTableSet g_tables;

// Whole turns beyond +-360 are removed with the sign kept.
inline int Index(int degrees) {
    if (degrees > 360 || degrees < -360) degrees %= 360;
    return degrees + kZero;
}

}  // namespace

void InitTrigTables() {
    for (int d = 0; d <= kZero; ++d) {
        float r = static_cast<float>(d) / 180.0f * kTablePi;
        float s = FloatSin(r);
        float c = FloatCos(r);
        // Negative side first, so that degree 0 keeps +0.
        g_tables.radian[kZero - d] = -r;
        g_tables.sine[kZero - d] = -s;
        g_tables.cosine[kZero - d] = c;
        g_tables.radian[kZero + d] = r;
        g_tables.sine[kZero + d] = s;
        g_tables.cosine[kZero + d] = c;
    }
}

float GetSin(int degrees) { return g_tables.sine[Index(degrees)]; }
float GetCos(int degrees) { return g_tables.cosine[Index(degrees)]; }
float GetRadian(int degrees) { return g_tables.radian[Index(degrees)]; }

float FloatSqrt(float value) { return static_cast<float>(std::sqrt(static_cast<long double>(value))); }
float FloatSin(float radians) { return static_cast<float>(std::sin(static_cast<long double>(radians))); }
float FloatCos(float radians) { return static_cast<float>(std::cos(static_cast<long double>(radians))); }
