#pragma once
// What the particle tests draw into: a renderer without a device installed as
// g_renderer, the game mode's host with a camera aimed by longitude, latitude
// and distance at the origin, and a look-up of what the renderer queued.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "support/FakeWorldHost.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <cmath>
#include <vector>

namespace tal::test {

class ParticleTestStage {
public:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    ParticleTestStage() {
        InitTrigTables();
        renderer.SetSize(kScreenWidth, kScreenHeight);
        g_renderer = &renderer;
        host.view = &view;
        AimCamera(0.0f, 0.0f, 200.0f);
    }
    ~ParticleTestStage() {
        renderer.ClearRenderLists();
        g_renderer = nullptr;
    }
    ParticleTestStage(const ParticleTestStage&) = delete;
    ParticleTestStage& operator=(const ParticleTestStage&) = delete;

    // The camera's eye placed as the game's camera places it around its target.
    void AimCamera(float longitude, float latitude, float distance) {
        view.longitude = longitude;
        view.latitude = latitude;
        Matrix turn;
        turn.MakeXRotation(latitude / 180.0f * kTablePi);
        turn.AppendYRotation(longitude / 180.0f * kTablePi);
        const Vector3 eye = turn.TransformDirection({0.0f, 0.0f, -distance});
        view.viewMatrix.LookAt(eye, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    }

    // Every primitive queued into a render list this frame, in list order.
    std::vector<const RPFace*> Queued() const {
        std::vector<const RPFace*> all;
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            for (const RPFace* rp : renderer.FaceList(list)) all.push_back(rp);
            for (const KeyedRP& keyed : renderer.KeyedList(list)) all.push_back(keyed.rp);
        }
        return all;
    }

    CRenderer renderer{nullptr, nullptr};
    CWorld world;
    FakeWorldHost host{&world};
    CView view;
};

// Screen width and height of a queued quad's strip (corners 0, 1, 2).
inline float QuadScreenWidth(const RPFace& rp) { return std::fabs(rp.vertices[1].x - rp.vertices[0].x); }
inline float QuadScreenHeight(const RPFace& rp) { return std::fabs(rp.vertices[2].y - rp.vertices[0].y); }

}  // namespace tal::test
