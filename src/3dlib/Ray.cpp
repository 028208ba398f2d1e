/*
 * Intersects rays with triangles and oriented boxes and measures how far a point lies from a ray's
 * line. The length-limited tests run the unlimited computation first and then compare the distance
 * with ray.length. Distances are counted in multiples of the direction vector, so they match
 * ray.length only when the direction has unit length.
 */
#include "3dlib/Ray.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kParallel = 0.00001f;
// Also the reach of the box tests: a box entered beyond this distance leaves tmin above tmax and
// is a miss.
constexpr float kFar = 999999.0f;

// The slab test; answers the entry and exit distances on a hit.
bool SlabTest(const Ray& ray, const OrientedBox& box, float& tmin, float& tmax) {
    // The first axis starts from these bounds; later axes narrow them.
    tmax = kFar;
    tmin = -kFar;
    Vector3 r = box.centre - ray.origin;
    for (int i = 0; i < 3; ++i) {
        float h = box.halfExtents[i];
        float f = Dot(ray.direction, box.axes[i]);
        float e = Dot(r, box.axes[i]);
        // For a box centred 5 ahead with half-extent 1, e = 5 and f = 1 give exit 6 and entry 4.
        // An axis almost at right angles to the ray would divide by nearly zero, so it only checks
        // that the origin lies between the two faces and leaves the bounds alone.
        if (std::fabs(f) > kParallel) {
            float t1 = (e + h) / f;
            float t2 = (e - h) / f;
            tmax = std::min(tmax, std::max(t1, t2));
            tmin = std::max(tmin, std::min(t1, t2));
            if (tmax < tmin || tmax < 0.0f) return false;
        } else if (-e - h > 0.0f || h - e < 0.0f) {
            return false;  // parallel to the slab with the origin outside it
        }
    }
    return true;
}

}  // namespace

int RayTriangleIntersect(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c, float& u, float& v,
                         float& t) {
    Vector3 e1 = b - a;
    Vector3 e2 = c - a;
    Vector3 p = Cross(ray.direction, e2);
    float det = Dot(e1, p);
    if (det > -kParallel && det < kParallel) return 0;
    Vector3 s = ray.origin - a;
    u = Dot(s, p) / det;
    if (u < 0.0f || u > 1.0f) return 0;
    Vector3 q = Cross(s, e1);
    v = Dot(ray.direction, q) / det;
    if (v < 0.0f || u + v > 1.0f) return 0;
    t = Dot(e2, q) / det;
    return 1;
}

int RayTriangleIntersectSegment(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c, float& u,
                                float& v, float& t) {
    if (!RayTriangleIntersect(ray, a, b, c, u, v, t)) return 0;
    return t >= 0.0f && t <= ray.length ? 1 : 0;
}

int RayOrientedBoxTest(const Ray& ray, const OrientedBox& box) {
    float tmin, tmax;
    if (!SlabTest(ray, box, tmin, tmax)) return 0;
    // A tmin of 0 or less means the ray starts inside or on the box, so the exit distance is
    // compared with the length instead.
    float entry = tmin > 0.0f ? tmin : tmax;
    return entry > ray.length ? 0 : 1;
}

int RayOrientedBoxHit(const Ray& ray, const OrientedBox& box) {
    float tmin, tmax;
    return SlabTest(ray, box, tmin, tmax) ? 1 : 0;
}

float PointRayDistanceSquared(const Ray& ray, const Vector3& p) {
    Vector3 w = p - ray.origin;
    // Removing the part of w along the direction leaves the perpendicular offset. Points behind
    // the origin are measured to the line too: from the origin along X, (-3, 4, 0) gives 16.
    Vector3 off = w - ray.direction * Dot(w, ray.direction);
    return Dot(off, off);
}
