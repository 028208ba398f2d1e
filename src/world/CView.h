#pragma once
// The camera of the game mode: it follows the local player around a ground
// target, eases its tilt, turn and distance toward their destinations, shakes
// on request, builds the view matrix once per logic tick and, once per frame,
// culls the scene quadtree against its frustum and draws the visible models
// and ground squares, the cell markers, every object of the world and the
// effects. It also keeps the view-dependent factors of the sprite drawing.
// Main thread only.
#include "3dlib/Matrix.h"
#include "3dlib/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CQuadTreeNode;
class CWorld;

// Factors the sprite drawing reads for the depth of its quads: the tilt of
// sprites against the view (and its inverse) and two depth units.
extern float SpriteDepthSlope;
extern float SpriteDepthSlopeInv;
extern float SpriteDepthBias;
extern float SpriteDepthBiasFlat;
// The sprite tilt constant.
inline constexpr float kSpriteTilt = 0.16f;

// Camera settings of the options: the start distance, the snap switch (the
// target jumps to the player) and the shake switch.
struct CameraOptions {
    float defaultViewDistance = 300.0f;
    uint8_t snap = 0;
    uint8_t shake = 1;
};
CameraOptions& GetCameraOptions();

class SkyDome;

class CView {
public:
    struct Plane {
        Vector3 n;
        float d = 0.0f;
    };
    // The cell cursor of the input code.
    struct CellCursor {
        int32_t x = 0, y = 0;
        uint32_t colour = 0xFFFFFFFFu;
        uint8_t hidden = 1;
    };

    CView();
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void Reset();
    virtual void Draw();
    virtual void Build();

    // durationKind 0: 650 ms, 1: 200 ms, else that many ms.
    void StartShake(int active, uint32_t durationKind, float targetAmp, float distAmp, float latAmp);
    void SetShakeAmplitudes(float targetAmp, float distAmp, float latAmp);
    // The game mode's shake message: 1 gives 200 ms, 650 or more that many ms,
    // anything else 650 ms; only while the shake option is on.
    void OnShakeMessage(int64_t argument);
    void GetViewDirection(float out[3]) const;
    void AddDestDistance(float d) { destDistance += d; }
    void AddDestLatitude(float d) { destLatitude += d; }
    void AddDestLongitude(float d) { destLongitude += d; }

    // Steps of Build and Draw, public for their tests.
    void MoveToward();
    void ApplyShake();
    void BuildFrustum();
    // 0 outside, 1 cut, 2 inside.
    int Classify(const Vector3& centre, const float half[3], const Vector3 axes[3]) const;
    // Collects the leaves into fullLeaves and partLeaves.
    void CullScene(const CQuadTreeNode& root);

    float shakeTargetAmp = 0.0f, shakeDistAmp = 0.0f, shakeLatAmp = 0.0f;
    int32_t shaking = 0;
    uint32_t shakeStart = 0;
    uint32_t shakeDuration = 0;
    Vector3 target;
    float latitude = 0.0f, longitude = 0.0f, distance = 0.0f;
    Vector3 destTarget;
    float destLatitude = 0.0f, destLongitude = 0.0f, destDistance = 0.0f;
    Vector3 eye;
    Vector3 up{0.0f, 1.0f, 0.0f};
    Matrix viewMatrix;
    Matrix invViewMatrix;
    std::vector<const CQuadTreeNode*> fullLeaves;
    std::vector<const CQuadTreeNode*> partLeaves;
    Plane planes[6];
    CWorld* world = nullptr;

    // Frame state the game mode keeps: whether this frame ran a logic tick,
    // the cell cursor, and the bounds of the ground cells drawn (min x, min
    // y, max x, max y).
    uint8_t frameHadTick = 1;
    CellCursor cursor;
    int32_t visibleCells[4] = {999, 999, 0, 0};
    // The navigation's route drawing, when a route is shown.
    std::function<void(const Matrix&)> drawRoute;
    // A sky dome the camera may hold; its model goes with the camera.
    std::unique_ptr<SkyDome> sky;

private:
    void Collect(const CQuadTreeNode& node, int depth, bool inside);

    // The sign state of the three shake terms carries over between shakes.
    float shakeSign_[3] = {1.0f, 1.0f, 1.0f};
    bool shakeFramePending_ = false;
};
