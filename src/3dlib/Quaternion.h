#pragma once
// General quaternion operations, components in the order w, x, y, z (w the
// scalar part). The rotation keys of the tracks keep x, y, z, w instead and
// convert through Matrix::MakeFromQuaternion / Matrix::ToQuaternion.
#include "3dlib/Matrix.h"
#include "3dlib/Vector3.h"

struct Quaternion {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Spherical interpolation from q1 (t = 0) to q2 (t = 1) along the shorter arc;
// nearly equal inputs are blended linearly. The result is not renormalised.
void QuaternionSlerp(Quaternion& out, float t, const Quaternion& q1, const Quaternion& q2);
float QuaternionDot(const Quaternion& q1, const Quaternion& q2);
// Hamilton product a b.
void QuaternionMultiply(Quaternion& out, const Quaternion& a, const Quaternion& b);
// Rotation part from q, translation zero: the transpose of
// Matrix::MakeFromQuaternion for the same rotation.
void QuaternionToMatrix(Matrix& out, const Quaternion& q);
// Inverse of QuaternionToMatrix for a rotation; the result has w >= 0.
void QuaternionFromMatrix(Quaternion& out, const Matrix& m);
// angle = 2 acos(w); axis = (x, y, z) / sin(angle / 2), zero when the angle is 0.
void QuaternionToAxisAngle(Vector3& axis, float& angle, const Quaternion& q);
void QuaternionFromAxisAngle(Quaternion& out, const Vector3& axis, float angle);
// The product qz(a) qy(b) qx(c) of the rotations by a about Z, b about Y and
// c about X (radians), built directly from the half-angle sines and cosines.
void QuaternionFromEuler(Quaternion& out, float a, float b, float c);
