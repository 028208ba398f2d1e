#pragma once
// A placed instance of a 3D model on the map: its own position, rotation and
// scale, a tree of nodes animated by the clock and lit once from the map's
// light, and the boxes the camera culls and the occlusion pass tests.
#include "3dlib/Matrix.h"
#include "3dlib/Ray.h"
#include "3dlib/Vector3.h"
#include "world/C3dNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class C3dGround15;
class C3dModelRes;

// One volume box of the model, owned by the instance.
struct C3dVolumeBox {
    float size[3] = {};
    float position[3] = {};
    float rotation[3] = {};  // degrees about X, Y, Z
    Vector3 corners[8];      // world points
    Matrix matrix = kIdentityMatrix;
    Matrix inverse = kIdentityMatrix;
    int32_t flag = 0;
};

class C3dActor {
public:
    C3dActor() = default;
    virtual ~C3dActor();
    C3dActor(const C3dActor&) = delete;
    C3dActor& operator=(const C3dActor&) = delete;

    virtual void Init(const C3dModelRes* /*model*/) {}
    // Centring offset, scale, rotation Y, X, Z, position.
    virtual void UpdateMatrix();
    virtual void UpdateBounds() {}
    // A null ground gives the neutral 255, 255, 255 ground light.
    virtual void ApplyLighting(const Vector3& /*lightDirection*/, const Vector3& /*diffuse*/,
                               const Vector3& /*ambient*/, const C3dGround15* /*ground*/ = nullptr) {}
    virtual void SetAnimTime(double /*time*/) {}
    virtual void Animate() {}
    virtual void Render(const Matrix& /*view*/, bool /*clip*/) {}
    virtual C3dNode* FindNode(const char* /*name*/) { return nullptr; }
    virtual void TestOcclusion(const Ray& ray);
    virtual void SetAnimSpeed(float speed);

    void CopyVolumeBoxes(const C3dModelRes* model);
    void SetPosition(const Vector3& p);
    void SetRotation(const Vector3& degrees);
    void SetScale(const Vector3& s);
    // Debug aid: the eight box corners as six quads on the default texture.
    void DrawBoundingBox(const Matrix& view);

    Vector3 position;
    Vector3 rotation;  // degrees about X, Y, Z
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Vector3 centre;  // centring offset (version 1)
    Matrix worldMatrix = kIdentityMatrix;
    Matrix inverseMatrix = kIdentityMatrix;
    uint8_t dirty = 1;
    OrientedBox box;
    Vector3 boxCorners[8];  // corner i takes max x for bit 0, max y for bit 1, max z for bit 2
    Vector3 boundsMin;
    Vector3 boundsMax;
    int32_t frameStamp = 0;
    uint8_t occlusionFade = 0;
    uint8_t fading = 0;
    uint8_t occlusionAlpha = 255;
    std::vector<std::unique_ptr<C3dVolumeBox>> volumeBoxes;
    int32_t animType = 2;  // 0 none, 1 once and hold, 2 loop
    float animSpeed = 0.0f;
    int32_t shadeType = 0;  // 0 unlit white, 1 flat, 2 smooth

protected:
    // One step of the occlusion fade toward 90 (fading) or back to 255.
    void StepOcclusionFade();
    // Steps 4 to 7 of the bounds: world box, oriented box and volume boxes
    // from the model-space box, then the dirty flag.
    void FinishBounds(const Vector3& min, const Vector3& max);
    static bool Mirrored(const Vector3& s);
};

class C3dActorV1 : public C3dActor {
public:
    C3dActorV1() = default;
    ~C3dActorV1() override;

    void Init(const C3dModelRes* model) override;
    void UpdateBounds() override;
    void ApplyLighting(const Vector3& lightDirection, const Vector3& diffuse, const Vector3& ambient,
                       const C3dGround15* ground = nullptr) override;
    void SetAnimTime(double time) override;
    void Animate() override;
    // The step of Animate with the tick count given.
    void Animate(uint32_t now);
    void Render(const Matrix& view, bool clip) override;
    C3dNode* FindNode(const char* name) override;

    std::unique_ptr<C3dNodeV1> root;
    int32_t frame = 0;
    int32_t length = 0;  // frames
    uint32_t lastTick = 0;
};

class C3dActorV2 : public C3dActor {
public:
    C3dActorV2();
    explicit C3dActorV2(uint32_t start) : startTick(start) {}
    ~C3dActorV2() override;

    void Init(const C3dModelRes* model) override;
    // No centring; starts from Y negated.
    void UpdateMatrix() override;
    void UpdateBounds() override;
    void ApplyLighting(const Vector3& lightDirection, const Vector3& diffuse, const Vector3& ambient,
                       const C3dGround15* ground = nullptr) override;
    // time in milliseconds.
    void SetAnimTime(double time) override;
    void Animate() override;
    void Animate(uint32_t now);
    void Render(const Matrix& view, bool clip) override;
    C3dNode* FindNode(const char* name) override;
    void SetAnimSpeed(float speed) override { animSpeed = speed; }

    std::vector<std::unique_ptr<C3dNodeV2>> roots;
    float framesPerSecond = 0.0f;
    double length = 0.0;  // milliseconds
    uint32_t startTick = 0;
};

// The instance class for the model's version (1 or 2); null for any other
// version or no model. The caller copies the volume boxes, sets the speed and
// placement, then runs Init and ApplyLighting.
std::unique_ptr<C3dActor> MakeC3dActor(const C3dModelRes* model);
