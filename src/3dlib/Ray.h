#pragma once
// Rays and oriented boxes, and the ray tests of picking and occlusion.
#include "3dlib/Vector3.h"

struct Ray {
    Vector3 origin;
    Vector3 direction;
    float length = 0.0f;  // only the range-limited tests read it
};

struct OrientedBox {
    float halfExtents[3] = {};
    Vector3 centre;
    Vector3 axes[3];  // unit axes, one per half-extent
};

// Two-sided ray/triangle test. On a hit answers 1 with u the weight of
// corner b, v the weight of corner c and t the distance along the direction,
// whatever its sign; else 0. A miss after the parallel test may still have
// written u (and v).
int RayTriangleIntersect(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c, float& u, float& v,
                         float& t);
// The same, but a hit also needs 0 <= t <= ray.length.
int RayTriangleIntersectSegment(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c, float& u,
                                float& v, float& t);
// Slab test of the ray against the box; a miss also when the entry distance
// (or the exit distance from inside) exceeds ray.length.
int RayOrientedBoxTest(const Ray& ray, const OrientedBox& box);
// The same slab test without the length condition.
int RayOrientedBoxHit(const Ray& ray, const OrientedBox& box);
// Squared distance of p from the line of a ray with a unit direction.
float PointRayDistanceSquared(const Ray& ray, const Vector3& p);
