/*
 * Builds, combines and inverts affine transforms stored as four rows of three, for row vectors
 * multiplied from the left. The axis rotations share a per-thread cache of the last sine and
 * cosine, and the camera and orientation builders derive perpendicular axes with cross products
 * before storing them as rows or columns. Products and inverses are formed in a local matrix and
 * then copied, so an operand may be the destination. Axis and quaternion inputs are generally used
 * without normalising, so their length affects the result.
 */
#include "3dlib/Matrix.h"

#include "3dlib/TrigTables.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The cosine and sine of an angle, those of the last angle kept on each
// thread: a frame turns every camera-facing particle by the view's one
// angle, and the extended-precision functions cost more than the turn.
struct CosSin {
    // The order matters: callers unpack the pair as [c, s].
    float c, s;
};
// A single entry is enough when the same angle comes many times in a row. Being per thread, it
// needs no lock.
struct LastTurn {
    uint32_t angleBits = 0;  // +0: cosine 1, sine +0, both exact
    CosSin cs{1.0f, 0.0f};
};
thread_local LastTurn g_lastTurn;

CosSin CosSinOf(float angle) {
    LastTurn& last = g_lastTurn;
    // Compares bit patterns instead of values, so -0 counts as different from the initial +0 entry
    // and is computed afresh.
    const uint32_t bits = std::bit_cast<uint32_t>(angle);
    if (bits != last.angleBits) last = {bits, {FloatCos(angle), FloatSin(angle)}};
    return last.cs;
}

// Rotation rows with no translation.
void SetRotation(Matrix& out, const Vector3& r0, const Vector3& r1, const Vector3& r2) {
    out.SetRow(0, r0);
    out.SetRow(1, r1);
    out.SetRow(2, r2);
    out.SetRow(3, {});
}

// The side axis of a view along z: unit(up x z), or (1, 0, 0) when z is vertical.
Vector3 SideAxis(const Vector3& z) {
    // The cross product with the up vector vanishes for a vertical z and leaves Unit no direction
    // to work with. A zero z also ends here. The comparison is exact, so a nearly vertical z still
    // takes the cross product.
    if (z.x == 0.0f && z.z == 0.0f) return {1.0f, 0.0f, 0.0f};
    return Unit(Cross(kWorldUp, z));
}

}  // namespace

Vector3 Matrix::TransformPoint(const Vector3& p) const {
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

Vector3 Matrix::TransformDirection(const Vector3& d) const {
    return {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0],
            d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
            d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
}

void Matrix::MakeTranslation(float x, float y, float z) {
    *this = kIdentityMatrix;
    SetRow(3, {x, y, z});
}

void Matrix::MakeScale(float sx, float sy, float sz) {
    *this = kIdentityMatrix;
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
}

// A positive quarter turn (c = 0, s = 1) takes the y axis to z; in MakeYRotation it takes z to x,
// and in MakeZRotation x to y.
void Matrix::MakeXRotation(float angle) {
    const auto [c, s] = CosSinOf(angle);
    SetRotation(*this, {1.0f, 0.0f, 0.0f}, {0.0f, c, s}, {0.0f, -s, c});
}

void Matrix::MakeYRotation(float angle) {
    const auto [c, s] = CosSinOf(angle);
    SetRotation(*this, {c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c});
}

void Matrix::MakeZRotation(float angle) {
    const auto [c, s] = CosSinOf(angle);
    SetRotation(*this, {c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f});
}

// The appends multiply every row, translation included, by the implied
// rotation without building it.
void Matrix::AppendXRotation(float angle) {
    const auto [c, s] = CosSinOf(angle);
    for (auto& r : m) {
        // Both old values are saved first, because the second assignment needs the y that the
        // first one overwrites.
        float y = r[1], z = r[2];
        r[1] = y * c - z * s;
        r[2] = y * s + z * c;
    }
}

void Matrix::AppendYRotation(float angle) {
    const auto [c, s] = CosSinOf(angle);
    for (auto& r : m) {
        float x = r[0], z = r[2];
        r[0] = x * c + z * s;
        r[2] = z * c - x * s;
    }
}

void Matrix::AppendZRotation(float angle) {
    const auto [c, s] = CosSinOf(angle);
    for (auto& r : m) {
        float x = r[0], y = r[1];
        r[0] = x * c - y * s;
        r[1] = x * s + y * c;
    }
}

void Matrix::AppendScale(float sx, float sy, float sz) {
    for (auto& r : m) {
        r[0] *= sx;
        r[1] *= sy;
        r[2] *= sz;
    }
}

void Matrix::AppendTranslation(const Vector3& v) {
    m[3][0] += v.x;
    m[3][1] += v.y;
    m[3][2] += v.z;
}

void Matrix::PrependScale(float sx, float sy, float sz) {
    const float s[3] = {sx, sy, sz};
    for (int i = 0; i < 3; ++i)
        for (float& e : m[i]) e *= s[i];
}

// Turning v by the rotation rows first makes it a move in local space: with rows scaled by 2, a v
// of (1, 0, 0) shifts the translation by 2.
void Matrix::PrependTranslation(const Vector3& v) { AppendTranslation(TransformDirection(v)); }

void Matrix::Multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    }
    // Only row 3 has an implied fourth element of 1, so only it picks up b's translation.
    r.m[3][0] += b.m[3][0];
    r.m[3][1] += b.m[3][1];
    r.m[3][2] += b.m[3][2];
    *this = r;
}

// Divides the cofactors by the determinant, so src must have a nonzero one. A uniform scale of 2
// has c00 = 4 and det = 8, giving 0.5 on the diagonal.
void Matrix::Invert(const Matrix& src) {
    const auto& s = src.m;
    float c00 = s[1][1] * s[2][2] - s[1][2] * s[2][1];
    float det = s[0][0] * c00 - s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
                s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
    Matrix r;
    r.m[0][0] = c00 / det;
    r.m[0][1] = -(s[0][1] * s[2][2] - s[2][1] * s[0][2]) / det;
    r.m[0][2] = (s[0][1] * s[1][2] - s[0][2] * s[1][1]) / det;
    r.m[1][0] = -(s[1][0] * s[2][2] - s[1][2] * s[2][0]) / det;
    r.m[1][1] = (s[0][0] * s[2][2] - s[0][2] * s[2][0]) / det;
    r.m[1][2] = -(s[0][0] * s[1][2] - s[0][2] * s[1][0]) / det;
    r.m[2][0] = (s[1][0] * s[2][1] - s[1][1] * s[2][0]) / det;
    r.m[2][1] = -(s[0][0] * s[2][1] - s[0][1] * s[2][0]) / det;
    r.m[2][2] = (s[0][0] * s[1][1] - s[0][1] * s[1][0]) / det;
    // Undoing p x R + t means (p - t) x inverse(R), hence the negated translation turned by the
    // inverse. The rows of r must be filled before this call.
    r.SetRow(3, -r.TransformDirection(src.Row(3)));
    *this = r;
}

// For orthogonal rows the inverse is the transpose with each source row divided by its squared
// length: a row (2, 0, 0) becomes a column of 2 / 4 = 0.5. No row may be zero.
void Matrix::InvertOrthogonal(const Matrix& src) {
    Matrix r;
    for (int i = 0; i < 3; ++i) {
        Vector3 row = src.Row(i);
        float lengthSquared = Dot(row, row);
        for (int j = 0; j < 3; ++j) r.m[j][i] = src.m[i][j] / lengthSquared;
    }
    r.SetRow(3, -r.TransformDirection(src.Row(3)));
    *this = r;
}

// All three lengths are measured before anything is written, so src may be this matrix.
void Matrix::NormalizeAxes(const Matrix& src) {
    float length[3];
    for (int i = 0; i < 3; ++i) {
        Vector3 row = src.Row(i);
        length[i] = FloatSqrt(Dot(row, row));
    }
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 3; ++i) m[r][i] = src.m[r][i] / length[i];
}

bool Matrix::IsIdentity() const {
    constexpr float kTolerance = 0.00001f;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            float expected = r == c ? 1.0f : 0.0f;
            // Written as a negated <= so that a NaN element fails the test.
            if (!(std::fabs(m[r][c] - expected) <= kTolerance)) return false;
        }
    }
    return true;
}

// Needs eye and target apart and `up` not parallel to the line between them; otherwise a cross
// product or difference is zero and has no unit vector. LookAtRoll handles the vertical case
// through SideAxis.
void Matrix::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Vector3 z = Unit(target - eye);
    Vector3 x = Unit(Cross(up, z));
    Vector3 y = Unit(Cross(z, x));
    MakeView(eye, z, y, x);
}

void Matrix::LookAtRoll(const Vector3& eye, const Vector3& target, float roll) {
    Vector3 z = Unit(target - eye);
    Vector3 x = SideAxis(z);
    Vector3 y = Unit(Cross(z, x));
    MakeView(eye, z, y, x);
    // Appended after the view, so the roll turns the picture about the viewing axis.
    AppendZRotation(roll);
}

void Matrix::MakeOrientation(const Vector3& position, const Vector3& target, float roll) {
    Vector3 z = Unit(target - position);
    Vector3 x = SideAxis(z);
    MakeFromRows(position, z, Unit(Cross(z, x)), x);
    AppendZRotation(roll);
}

void Matrix::MakeBasisFromY(const Vector3& d) {
    Vector3 y = Unit(d);
    // Crossing with z means d must not be parallel to it. For d = (0, 1, 0) this gives x = (1, 0,
    // 0), and the last row becomes (0, 0, 1).
    Vector3 x = Unit(Cross(y, {0.0f, 0.0f, 1.0f}));
    SetRotation(*this, x, y, Unit(Cross(x, y)));
}

void Matrix::MakeBasisFromZ(const Vector3& v) {
    Vector3 x = SideAxis(v);
    Vector3 y = Unit(Cross(v, x));
    // The axes go in as columns, so each argument gathers one component of all three.
    SetRotation(*this, {x.x, y.x, v.x}, {x.y, y.y, v.y}, {x.z, y.z, v.z});
}

void Matrix::MakeFromRows(const Vector3& t, const Vector3& r2, const Vector3& r1, const Vector3& r0) {
    SetRow(0, r0);
    SetRow(1, r1);
    SetRow(2, r2);
    SetRow(3, t);
}

void Matrix::MakeView(const Vector3& eye, const Vector3& zAxis, const Vector3& yAxis, const Vector3& xAxis) {
    SetRotation(*this, {xAxis.x, yAxis.x, zAxis.x}, {xAxis.y, yAxis.y, zAxis.y}, {xAxis.z, yAxis.z, zAxis.z});
    // Chosen so that the eye lands on the origin: an eye at z = -5 looking along +z gets a
    // translation of 5.
    SetRow(3, {-Dot(eye, xAxis), -Dot(eye, yAxis), -Dot(eye, zAxis)});
}

void Matrix::MakeRotationAxis(const Vector3& axis, float angle) {
    float s = FloatSin(angle * 0.5f);
    RotationKey key;
    key.x = axis.x * s;
    key.y = axis.y * s;
    key.z = axis.z * s;
    key.w = FloatCos(angle * 0.5f);
    MakeFromQuaternion(key);
}

void Matrix::MakeRotationAxisTranslation(const Vector3& t, const Vector3& axis, float angle) {
    MakeRotationAxis(axis, angle);
    SetRow(3, t);
}

// Expects a unit quaternion, since it does not divide by the length. With z = w = 0.7071 and x = y
// = 0, row 0 becomes (0, 1, 0), the same quarter turn as MakeZRotation.
void Matrix::MakeFromQuaternion(const RotationKey& key) {
    float x = key.x, y = key.y, z = key.z, w = key.w;
    SetRotation(*this, {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)},
                {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)},
                {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)});
}

void Matrix::ToQuaternion(RotationKey& key) const {
    key = RotationKey{};
    // The diagonal sums to 4w^2 - 1 for a unit quaternion, which gives w. The other components
    // divide by it, so the rotation must stay short of a half turn, where w reaches 0.
    float w = FloatSqrt(m[0][0] + m[1][1] + m[2][2] + 1.0f) * 0.5f;
    float w4 = 4.0f * w;
    key.w = w;
    key.x = (m[2][1] - m[1][2]) / w4;
    key.y = (m[0][2] - m[2][0]) / w4;
    key.z = (m[1][0] - m[0][1]) / w4;
}
