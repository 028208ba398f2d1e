/*
 * Builds, combines and converts rotations held as quaternions. The conversions and the slerp work
 * on unit quaternions and do not normalise their input, so callers must keep the length at 1.
 * Because q and -q stand for the same rotation, the slerp and the matrix conversion each choose a
 * sign.
 */
#include "3dlib/Quaternion.h"

#include <cmath>

void QuaternionSlerp(Quaternion& out, float t, const Quaternion& q1, const Quaternion& q2) {
    Quaternion to = q2;
    float cosine = QuaternionDot(q1, q2);
    // A negative dot product means q2 lies on the far side; its negation is the same rotation
    // reached by the shorter arc.
    if (cosine < 0.0f) {
        cosine = -cosine;
        to = {-q2.w, -q2.x, -q2.y, -q2.z};
    }
    float s1 = 1.0f - t;
    float s2 = t;
    // Near angle 0 the sine approaches zero and the division would lose all precision, so the
    // linear weights stay. For a dot product of 0 and t = 0.5 the angle is 90 degrees and both
    // weights become 0.7071 instead of 0.5.
    if (1.0f - cosine > 0.00001f) {
        float angle = std::acos(cosine);
        float sine = std::sin(angle);
        s1 = std::sin((1.0f - t) * angle) / sine;
        s2 = std::sin(t * angle) / sine;
    }
    out = {s1 * q1.w + s2 * to.w, s1 * q1.x + s2 * to.x, s1 * q1.y + s2 * to.y, s1 * q1.z + s2 * to.z};
}

float QuaternionDot(const Quaternion& q1, const Quaternion& q2) {
    return q1.w * q2.w + q1.x * q2.x + q1.y * q2.y + q1.z * q2.z;
}

void QuaternionMultiply(Quaternion& out, const Quaternion& a, const Quaternion& b) {
    // The whole product is computed before the assignment, so out may be the same object as a or
    // b.
    out = {a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z),
           a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
           a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
           a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x};
}

void QuaternionToMatrix(Matrix& out, const Quaternion& q) {
    float w = q.w, x = q.x, y = q.y, z = q.z;
    out.SetRow(0, {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y)});
    out.SetRow(1, {2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x)});
    out.SetRow(2, {2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y)});
    out.SetRow(3, {});
}

void QuaternionFromMatrix(Quaternion& out, const Matrix& matrix) {
    const auto& m = matrix.m;
    // For a rotation matrix these are 4x², 4y², 4z² and 4w². Dividing by the largest keeps the
    // divisor well above zero; the identity gives 0, 0, 0 and 4, so s = 4 and w = 1.
    const float candidates[4] = {
        1.0f + m[0][0] - m[1][1] - m[2][2],
        1.0f + m[1][1] - m[0][0] - m[2][2],
        1.0f + m[2][2] - m[0][0] - m[1][1],
        1.0f + m[0][0] + m[1][1] + m[2][2],
    };
    int largest = 0;
    for (int i = 1; i < 4; ++i) {
        if (candidates[i] > candidates[largest]) largest = i;  // ties keep the earlier
    }
    float s = 2.0f * FloatSqrt(candidates[largest]);
    float main = candidates[largest] / s;
    float xy = (m[0][1] + m[1][0]) / s, xz = (m[0][2] + m[2][0]) / s, yz = (m[1][2] + m[2][1]) / s;
    float wx = (m[2][1] - m[1][2]) / s, wy = (m[0][2] - m[2][0]) / s, wz = (m[1][0] - m[0][1]) / s;
    switch (largest) {
        case 0: out = {wx, main, xy, xz}; break;
        case 1: out = {wy, xy, main, yz}; break;
        case 2: out = {wz, xz, yz, main}; break;
        default: out = {main, wx, wy, wz}; break;
    }
    if (out.w < 0.0f) out = {-out.w, -out.x, -out.y, -out.z};
}

void QuaternionToAxisAngle(Vector3& axis, float& angle, const Quaternion& q) {
    angle = 2.0f * std::acos(q.w);
    if (angle == 0.0f) {
        axis = {};
        return;
    }
    float s = std::sin(angle * 0.5f);
    axis = {q.x / s, q.y / s, q.z / s};
}

void QuaternionFromAxisAngle(Quaternion& out, const Vector3& axis, float angle) {
    if (angle == 0.0f) {
        // An empty initialiser is the identity, since w defaults to 1; the axis is not read, so
        // the zero axis from QuaternionToAxisAngle converts back correctly.
        out = {};
        return;
    }
    float s = std::sin(angle * 0.5f);
    out = {std::cos(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s};
}

void QuaternionFromEuler(Quaternion& out, float a, float b, float c) {
    float sa = std::sin(a * 0.5f), ca = std::cos(a * 0.5f);
    float sb = std::sin(b * 0.5f), cb = std::cos(b * 0.5f);
    float sc = std::sin(c * 0.5f), cc = std::cos(c * 0.5f);
    // With a = 90 degrees and b = c = 0 this gives w = z = 0.7071 and x = y = 0, a quarter turn
    // about Z.
    out = {ca * cb * cc + sa * sb * sc,
           ca * cb * sc - sa * sb * cc,
           ca * sb * cc + sa * cb * sc,
           sa * cb * cc - ca * sb * sc};
}
