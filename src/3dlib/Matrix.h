#pragma once
// A 4x3 affine transform: three rotation rows and a translation row. Points
// are row vectors, p' = p x M, so applying A and then B is the product A x B.
// "Append R" means this = this x R, "prepend R" means this = R x this. Angles
// are radians.
#include "3dlib/RotationKey.h"
#include "3dlib/Vector3.h"

struct Matrix {
    // m[row][column]; row 3 is the translation. The fourth column is
    // implicitly (0, 0, 0, 1).
    float m[4][3] = {};

    Vector3 Row(int row) const { return {m[row][0], m[row][1], m[row][2]}; }
    void SetRow(int row, const Vector3& v) {
        m[row][0] = v.x;
        m[row][1] = v.y;
        m[row][2] = v.z;
    }
    Vector3 Translation() const { return Row(3); }

    // p x M, and the same without the translation (for directions).
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;

    void MakeTranslation(float x, float y, float z);
    void MakeScale(float sx, float sy, float sz);
    void MakeXRotation(float angle);
    void MakeYRotation(float angle);
    void MakeZRotation(float angle);

    // The translation row is rotated too.
    void AppendXRotation(float angle);
    void AppendYRotation(float angle);
    void AppendZRotation(float angle);
    // Every row, translation included, multiplied component-wise.
    void AppendScale(float sx, float sy, float sz);
    void AppendTranslation(const Vector3& v);
    // Rows 0..2 scaled by sx, sy, sz; the translation is unchanged.
    void PrependScale(float sx, float sy, float sz);
    // translation += v x (rotation part).
    void PrependTranslation(const Vector3& v);

    // this = a x b (apply a, then b). Either argument may be this.
    void Multiply(const Matrix& a, const Matrix& b);
    // this = inverse of src (src may be this). A singular src is not detected.
    void Invert(const Matrix& src);
    // Inverse of a matrix whose rows are mutually orthogonal (not necessarily
    // of unit length).
    void InvertOrthogonal(const Matrix& src);
    // this = src with every element of column i, translation included,
    // divided by the length of row i of src.
    void NormalizeAxes(const Matrix& src);
    // Diagonal within 0.00001 of 1 and every other element within 0.00001 of 0.
    bool IsIdentity() const;

    // View matrix: z = unit(target - eye), x = unit(up x z), y = unit(z x x)
    // as columns; translation (-x.eye, -y.eye, -z.eye).
    void LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
    // LookAt with the world up (side axis (1, 0, 0) when looking straight up
    // or down), then AppendZRotation(roll).
    void LookAtRoll(const Vector3& eye, const Vector3& target, float roll);
    // World matrix: row 2 the unit direction to the target, row 0 the unit
    // horizontal side, row 1 = row 2 x row 0, translation = position; then
    // AppendZRotation(roll), which turns the translation row as well.
    void MakeOrientation(const Vector3& position, const Vector3& target, float roll);
    // Row 1 = unit d, row 0 = unit(d x (0, 0, 1)), row 2 = unit(row 0 x row 1).
    void MakeBasisFromY(const Vector3& d);
    // Column 2 = v (as given), column 0 = unit(up x v) or (1, 0, 0) when v is
    // vertical, column 1 = unit(v x column 0).
    void MakeBasisFromZ(const Vector3& v);
    void MakeFromRows(const Vector3& t, const Vector3& r2, const Vector3& r1, const Vector3& r0);
    // Columns 0, 1, 2 = xAxis, yAxis, zAxis; translation = -eye projected on each.
    void MakeView(const Vector3& eye, const Vector3& zAxis, const Vector3& yAxis, const Vector3& xAxis);
    Vector3 GetZColumn() const { return {m[0][2], m[1][2], m[2][2]}; }

    // Rotation by angle about axis through the quaternion (axis sin(a/2),
    // cos(a/2)); the axis is not normalised.
    void MakeRotationAxis(const Vector3& axis, float angle);
    void MakeRotationAxisTranslation(const Vector3& t, const Vector3& axis, float angle);
    // Rotation of the key's quaternion (x, y, z, w); translation zero.
    void MakeFromQuaternion(const RotationKey& key);
    // Resets the key (frame 0) and writes the quaternion of the rotation part.
    // A matrix made by MakeFromQuaternion gives back the conjugate.
    void ToQuaternion(RotationKey& key) const;
};

inline constexpr Matrix kIdentityMatrix{{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}}};
