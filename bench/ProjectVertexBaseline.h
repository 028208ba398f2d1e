#pragma once
// The baseline of the primitive benchmarks: projecting as many vertices as
// the primitives queued, and nothing else.
#include "3dlib/Matrix.h"
#include "3dlib/renderer/CRenderer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace tal::bench {

// As many points as the faces have corners, spread in front of the camera.
inline std::vector<Vector3> PointsForFaces(size_t faces) {
    std::vector<Vector3> points(faces * 3);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {static_cast<float>(i % 97) - 48.0f, -static_cast<float>(i % 31), static_cast<float>(i % 53)};
    return points;
}

// The primitives a frame queued: primitives' faces go to the render lists
// from their own records, so the renderer's pools do not count them.
inline size_t QueuedPrimitives(const CRenderer& renderer) {
    size_t queued = 0;
    for (int list = 0; list < CRenderer::kListCount; ++list) queued += renderer.ListSize(list);
    return queued;
}

inline void ProjectVertices(benchmark::State& state, CRenderer& renderer, const Matrix& view,
                            const std::vector<Vector3>& points) {
    std::vector<TLVertex> out(points.size());
    for (auto _ : state) {
        for (size_t i = 0; i < points.size(); ++i) {
            const float p[3] = {points[i].x, points[i].y, points[i].z};
            renderer.ProjectVertex(p, view, &out[i]);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["vertices"] = static_cast<double>(points.size());
}

}  // namespace tal::bench
