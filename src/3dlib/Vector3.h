#pragma once
// A 3D vector of three floats and the few operations the 3D code shares.
#include "3dlib/TrigTables.h"

#include <cmath>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
};

constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// v scaled by 1 / |v|; a zero vector gives non-finite components.
inline Vector3 Unit(const Vector3& v) { return v * (1.0f / FloatSqrt(Dot(v, v))); }

// The same, with the zero vector for a zero vector.
inline Vector3 UnitOrZero(const Vector3& v) {
    const float len2 = Dot(v, v);
    return len2 > 0.0f ? v * (1.0f / std::sqrt(len2)) : Vector3{};
}

// The world up vector.
inline constexpr Vector3 kWorldUp{0.0f, 1.0f, 0.0f};
