/*
 * Compares values component by component with EXPECT_NEAR, so one mismatch is reported and the
 * remaining components are still checked. The builders return matrices by value, which lets a test
 * write its expected result inside the call.
 */
#pragma once
// Near-equality checks for vectors, matrices and quaternions, and the
// matrices the checks compare against.
#include <gtest/gtest.h>

#include "3dlib/Matrix.h"
#include "3dlib/Quaternion.h"
#include "3dlib/Vector3.h"

inline constexpr float kNear = 1e-5f;

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kNear) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A tolerance of 0 demands equal values, and a NaN fails at any tolerance.
inline void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance = kNear) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "m" << r << c;
}

// Compares signs too: q and -q describe the same rotation but do not match here.
inline void ExpectNear(const Quaternion& actual, const Quaternion& expected, float tolerance = kNear) {
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline Matrix Translation(float x, float y, float z) {
    Matrix m;
    m.MakeTranslation(x, y, z);
    return m;
}

inline Matrix Scale(float x, float y, float z) {
    Matrix m;
    m.MakeScale(x, y, z);
    return m;
}

// Row 3 is the translation; left out, it is zero.
inline Matrix Rows(const Vector3& r0, const Vector3& r1, const Vector3& r2, const Vector3& t = {}) {
    Matrix m;
    m.SetRow(0, r0);
    m.SetRow(1, r1);
    m.SetRow(2, r2);
    m.SetRow(3, t);
    return m;
}
