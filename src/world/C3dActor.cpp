/*
 * Places instances of 3D models in the world, animates and lights their nodes, and derives the
 * boxes used for bounds and occlusion. The position, rotation and scale setters only raise the
 * dirty flag, and ApplyLighting and Render rebuild the matrix when they find it raised. Init
 * builds the nodes, poses them at time zero and runs UpdateBounds, which hands a model-space box
 * to FinishBounds. The world boxes are computed only there, so placement and volume boxes must be
 * set before Init, or UpdateBounds run again. Version 1 has one root and advances by frames per
 * call; version 2 has several roots and follows the clock.
 */
#include "world/C3dActor.h"

#include "3dlib/C3dModelRes.h"
#include "3dlib/C3dModelResV1.h"
#include "3dlib/C3dModelResV2.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace {

// The model data's degrees use this value of pi, not the float nearest to it.
float ToRadians(float degrees) { return degrees * 3.141592f / 180.0f; }

// Scale, rotation about Y, X, Z, then the position.
void AppendPlacement(Matrix& m, const Vector3& scale, const Vector3& rotation, const Vector3& position) {
    // Scale comes first so that it acts along the model's own axes, and the translation last so
    // that it is neither scaled nor rotated. FinishBounds repeats this order of scale and
    // rotations for the box axes, so the two must change together.
    m.AppendScale(scale.x, scale.y, scale.z);
    m.AppendYRotation(ToRadians(rotation.y));
    m.AppendXRotation(ToRadians(rotation.x));
    m.AppendZRotation(ToRadians(rotation.z));
    m.AppendTranslation(position);
}

// Each bit of i picks the maximum on one axis: 5 is binary 101 and gives max x, min y, max z. The
// face lists in DrawBoundingBox depend on this numbering.
Vector3 Corner(int i, const Vector3& min, const Vector3& max) {
    return {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
}

// Bounds start inside out, with the minimum at +kFar and the maximum at -kFar, so that the first
// point replaces both. This holds for coordinates within that range.
constexpr float kFar = 100000.0f;

}  // namespace

// ---- Base ----------------------------------------------------------------------

C3dActor::~C3dActor() = default;

void C3dActor::UpdateMatrix() {
    worldMatrix = kIdentityMatrix;
    // The centring offset goes in before scale and rotation, so the model scales and turns about
    // its centred origin, and that origin then lands on position.
    worldMatrix.AppendTranslation(centre);
    AppendPlacement(worldMatrix, scale, rotation, position);
    inverseMatrix.Invert(worldMatrix);
    dirty = 0;
}

// Only raises the flag; StepOcclusionFade moves the alpha and lowers the flag again. The box
// tested is the one from the last FinishBounds, which the setters do not move.
void C3dActor::TestOcclusion(const Ray& ray) {
    if (occlusionFade && RayOrientedBoxHit(ray, box)) fading = 1;
}

// A speed of 3 is stored as 1. Version 2 overrides this and stores the speed undivided.
void C3dActor::SetAnimSpeed(float speed) { animSpeed = speed != 0.0f ? speed / 3.0f : 0.0f; }

// Appends to the list, so a second call adds the boxes again. Only the source values are copied;
// corners and matrices keep their defaults until FinishBounds fills them in.
void C3dActor::CopyVolumeBoxes(const C3dModelRes* model) {
    if (!model) return;
    for (const auto& source : model->volumeBoxes) {
        if (!source) continue;
        auto copy = std::make_unique<C3dVolumeBox>();
        std::copy(std::begin(source->size), std::end(source->size), copy->size);
        std::copy(std::begin(source->position), std::end(source->position), copy->position);
        std::copy(std::begin(source->rotation), std::end(source->rotation), copy->rotation);
        copy->flag = source->flag;
        volumeBoxes.push_back(std::move(copy));
    }
}

void C3dActor::SetPosition(const Vector3& p) {
    position = p;
    dirty = 1;
}

void C3dActor::SetRotation(const Vector3& degrees) {
    rotation = degrees;
    dirty = 1;
}

void C3dActor::SetScale(const Vector3& s) {
    scale = s;
    dirty = 1;
}

// True for an odd number of negative factors, since each one reverses the triangles' winding and
// two cancel out: (-1, 1, 1) is mirrored, (-1, -1, 1) is not, (-1, -1, -1) is.
bool C3dActor::Mirrored(const Vector3& s) { return ((s.x < 0.0f) != (s.y < 0.0f)) != (s.z < 0.0f); }

// Going from 255 to 90 takes 33 steps of 5, and a fade once begun runs down to 90 even if the ray
// no longer hits. The step that finds 90 only lowers the flag; if TestOcclusion raises it again
// before the next step the alpha stays at 90, otherwise it climbs back.
void C3dActor::StepOcclusionFade() {
    if (fading) {
        if (occlusionAlpha > 90)
            occlusionAlpha = static_cast<uint8_t>(std::max(90, occlusionAlpha - 5));
        else
            fading = 0;
    } else if (occlusionAlpha < 255) {
        occlusionAlpha = static_cast<uint8_t>(std::min(255, occlusionAlpha + 5));
    }
}

// Needs a current worldMatrix, which is why both UpdateBounds rebuild it just before calling. The
// model-space corners are transformed first and then enclosed, so for a rotated model boundsMin
// and boundsMax can be wider than the oriented box.
void C3dActor::FinishBounds(const Vector3& min, const Vector3& max) {
    boundsMin = {kFar, kFar, kFar};
    boundsMax = {-kFar, -kFar, -kFar};
    for (int i = 0; i < 8; ++i) {
        const Vector3 p = worldMatrix.TransformPoint(Corner(i, min, max));
        boxCorners[i] = p;
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y), std::min(boundsMin.z, p.z)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y), std::max(boundsMax.z, p.z)};
    }

    box.centre = worldMatrix.TransformPoint((min + max) * 0.5f);
    // The absolute value keeps the extent positive under a mirroring scale: -2 to 4 with scale
    // -1.5 gives |6 * -1.5| / 2 = 4.5.
    box.halfExtents[0] = std::fabs((max.x - min.x) * scale.x) / 2.0f;
    box.halfExtents[1] = std::fabs((max.y - min.y) * scale.y) / 2.0f;
    box.halfExtents[2] = std::fabs((max.z - min.z) * scale.z) / 2.0f;
    // Directions only, so no translation goes in, and the rows are brought to unit length because
    // halfExtents already carry the scale. Version 2's negated Y is not repeated: it would only
    // reverse one axis of a box that is symmetric about its centre.
    Matrix axes;
    axes.MakeScale(scale.x, scale.y, scale.z);
    axes.AppendYRotation(ToRadians(rotation.y));
    axes.AppendXRotation(ToRadians(rotation.x));
    axes.AppendZRotation(ToRadians(rotation.z));
    for (int i = 0; i < 3; ++i) box.axes[i] = UnitOrZero(axes.Row(i));

    for (auto& vb : volumeBoxes) {
        // Volume boxes rotate about X, Y, Z, unlike the instance's Y, X, Z. The matrix takes box
        // space to model space, and the inverse takes it back.
        vb->matrix = kIdentityMatrix;
        vb->matrix.AppendXRotation(ToRadians(vb->rotation[0]));
        vb->matrix.AppendYRotation(ToRadians(vb->rotation[1]));
        vb->matrix.AppendZRotation(ToRadians(vb->rotation[2]));
        vb->matrix.AppendTranslation({vb->position[0], vb->position[1], vb->position[2]});
        vb->inverse.Invert(vb->matrix);
        Matrix toWorld;
        toWorld.Multiply(vb->matrix, worldMatrix);
        const Vector3 size{vb->size[0], vb->size[1], vb->size[2]};
        // The size is used as a half extent: a size of 2 spans -2 to 2 around the box's own
        // origin.
        for (int i = 0; i < 8; ++i) vb->corners[i] = toWorld.TransformPoint(Corner(i, -size, size));
    }
    dirty = 1;
}

// Draws the corners stored by the last FinishBounds. They are world points already, so view must
// not include the actor's worldMatrix.
void C3dActor::DrawBoundingBox(const Matrix& view) {
    CRenderer* renderer = g_renderer;
    if (!renderer) return;
    TLVertex projected[8];
    for (int i = 0; i < 8; ++i) {
        const float p[3] = {boxCorners[i].x, boxCorners[i].y, boxCorners[i].z};
        renderer->ProjectVertex(p, view, &projected[i]);
        projected[i].diffuse = 0xFFFFFFFF;
    }
    // Corner lists in strip order: -x, +x, -y, +y, -z, +z.
    static constexpr int kFaces[6][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                         {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
    for (const auto& face : kFaces) {
        RPQuad* quad = renderer->BorrowQuadRP();
        quad->Init(quad->quadVertices, 4);
        quad->primitiveType = 5;
        quad->texture = &DefaultTexture;
        for (int k = 0; k < 4; ++k) quad->quadVertices[k] = projected[face[k]];
        renderer->AddRP(quad, 0);
    }
}

// ---- Version 1 -------------------------------------------------------------------

C3dActorV1::~C3dActorV1() {
    volumeBoxes.clear();
    root.reset();
}

void C3dActorV1::Init(const C3dModelRes* model) {
    if (!model) return;
    shadeType = model->shadeType;
    const auto* v1 = dynamic_cast<const C3dModelResV1*>(model);
    length = v1 ? v1->frameCount : 0;
    root.reset();
    if (!model->nodes.empty() && model->nodes.front()) {
        root = std::make_unique<C3dNodeV1>();
        // A plain pointer back to the actor, which owns the node. It is set before the node's Init
        // runs.
        root->actor = this;
        root->Init(model->nodes.front().get());
    }
    // The pose has to be set before the bounds are taken, because UpdateBounds measures the nodes
    // as they stand.
    SetAnimTime(0.0);
    UpdateBounds();
}

void C3dActorV1::UpdateBounds() {
    Vector3 min{kFar, kFar, kFar}, max{-kFar, -kFar, -kFar};
    if (root) root->ExtendBounds(kIdentityMatrix, min, max);
    // Centred in x and z, with the lowest point (largest y) at the position.
    centre = {-(min.x + max.x) / 2.0f, -max.y, -(min.z + max.z) / 2.0f};
    // The matrix reads centre, and FinishBounds reads the matrix, so this order is fixed. With x
    // from 2 to 6 the offset is -4 and the centred model runs from -2 to 2.
    C3dActor::UpdateMatrix();
    FinishBounds(min, max);
}

void C3dActorV1::ApplyLighting(const Vector3& lightDirection, const Vector3& diffuse, const Vector3& ambient,
                               const C3dGround15* ground) {
    if (dirty) UpdateMatrix();
    if (root) root->ApplyLighting(worldMatrix, shadeType, lightDirection, diffuse, ambient, ground);
}

// Here time is a frame number, not milliseconds as in version 2.
void C3dActorV1::SetAnimTime(double time) {
    if (root) root->Animate(time);
    dirty = 1;
}

void C3dActorV1::Animate() { Animate(tal::platform::TimeGetTime()); }

void C3dActorV1::Animate(uint32_t now) {
    if (animType != 1 && animType != 2) return;
    // A second call within the same tick does not advance the animation again.
    if (now == lastTick) return;
    // One step per call, whatever time passed.
    const float next = animSpeed * 100.0f + static_cast<float>(frame);
    // Written as a negated comparison so that an undefined value also lands in this branch and is
    // never cast. With length 100, frame 80 and a step of 30 the sum of 110 restarts a loop at 0
    // and holds a single run at 99; the overshoot is dropped.
    if (!(next < static_cast<float>(length)))
        frame = animType == 2 || length <= 0 ? 0 : length - 1;
    else
        frame = next > 0.0f ? static_cast<int32_t>(next) : 0;
    SetAnimTime(frame);
    lastTick = now;
}

void C3dActorV1::Render(const Matrix& view, bool clip) {
    if (dirty) UpdateMatrix();
    Matrix m;
    m.Multiply(worldMatrix, view);
    if (root) root->Render(m, Mirrored(scale), clip);
    if (occlusionFade) StepOcclusionFade();
}

C3dNode* C3dActorV1::FindNode(const char* name) { return root ? root->FindByName(name) : nullptr; }

// ---- Version 2 -------------------------------------------------------------------

C3dActorV2::C3dActorV2() : startTick(tal::platform::TimeGetTime()) {}

C3dActorV2::~C3dActorV2() {
    volumeBoxes.clear();
    roots.clear();
}

void C3dActorV2::Init(const C3dModelRes* model) {
    if (!model) return;
    shadeType = model->shadeType;
    const auto* v2 = dynamic_cast<const C3dModelResV2*>(model);
    framesPerSecond = v2 ? v2->framesPerSecond : 0.0f;
    // A resource of another type counts as having no frames. For example, 64 frames at 32 per
    // second give a length of 2000 milliseconds.
    const int32_t frameCount = v2 ? v2->frameCount : 0;
    // A rate of zero would make the length infinite or undefined.
    length = framesPerSecond > 0.0f
                 ? static_cast<double>(static_cast<float>(frameCount) * 1000.0f * (1.0f / framesPerSecond))
                 : 0.0;
    roots.clear();
    auto nodeRootFactory = [&](const std::string& rootName) {
        const C3dNodeRes* res = model->FindNode(rootName.c_str());
        // A root name without a matching node is passed over, so roots may hold fewer entries than
        // the model names.
        if (!res) return;
        auto node = std::make_unique<C3dNodeV2>();
        node->actor = this;
        node->Init(res);
        roots.push_back(std::move(node));
    };
    model->ForEachRootName(nodeRootFactory);
    SetAnimTime(0.0);
    UpdateBounds();
}

void C3dActorV2::UpdateMatrix() {
    worldMatrix = kIdentityMatrix;
    worldMatrix.m[1][1] = -1.0f;
    AppendPlacement(worldMatrix, scale, rotation, position);
    inverseMatrix.Invert(worldMatrix);
    dirty = 0;
}

void C3dActorV2::UpdateBounds() {
    Vector3 min{kFar, kFar, kFar}, max{-kFar, -kFar, -kFar};
    for (const auto& node : roots) node->ExtendBounds(kIdentityMatrix, min, max);
    UpdateMatrix();
    FinishBounds(min, max);
}

void C3dActorV2::ApplyLighting(const Vector3& lightDirection, const Vector3& diffuse, const Vector3& ambient,
                               const C3dGround15* ground) {
    if (dirty) UpdateMatrix();
    for (auto& node : roots) node->ApplyLighting(worldMatrix, shadeType, lightDirection, diffuse, ambient, ground);
}

void C3dActorV2::SetAnimTime(double time) {
    // Turns milliseconds into a frame position: 500 ms at 30 frames per second is frame 15. The
    // fraction is kept, so nodes can be posed between frames.
    const float t = static_cast<float>(framesPerSecond * time / 1000.0);
    for (auto& node : roots) node->Animate(t);
    dirty = 1;
}

void C3dActorV2::Animate() { Animate(tal::platform::TimeGetTime()); }

void C3dActorV2::Animate(uint32_t now) {
    if (animType != 1 && animType != 2) return;
    // Time is measured from startTick, so skipped calls lose nothing. The unsigned difference also
    // survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32.
    const float elapsed = static_cast<float>(now - startTick) * animSpeed;
    // Negative or unbounded products have no unsigned value; start over.
    uint32_t t = elapsed > 0.0f && elapsed < 4294967040.0f ? static_cast<uint32_t>(elapsed) : 0;
    // A length of zero always enters this branch, which leaves the model at time zero.
    if (static_cast<double>(t) >= length) {
        if (animType == 2) {
            startTick = now;
            t = 0;
        } else {
            // A single run holds one millisecond before its end: a length of 2000 stays at 1999.
            // startTick is left alone, so later calls keep arriving here until the elapsed value
            // leaves the range above.
            t = length >= 1.0 ? static_cast<uint32_t>(length - 1.0) : 0;
        }
    }
    SetAnimTime(t);
}

void C3dActorV2::Render(const Matrix& view, bool clip) {
    if (dirty) UpdateMatrix();
    Matrix m;
    m.Multiply(worldMatrix, view);
    const bool mirror = Mirrored(scale);
    for (auto& node : roots) {
        node->Render(m, mirror, clip);
        if (occlusionFade) StepOcclusionFade();
    }
}

C3dNode* C3dActorV2::FindNode(const char* name) {
    // Roots are searched in their stored order, so the first match wins when a name occurs under
    // more than one.
    for (auto& node : roots)
        if (C3dNode* hit = node->FindByName(name)) return hit;
    return nullptr;
}

// ---- Creation --------------------------------------------------------------------

std::unique_ptr<C3dActor> MakeC3dActor(const C3dModelRes* model) {
    if (!model) return nullptr;
    // The class must match the resource's type: Init casts the model to its own version's resource
    // and falls back to a length of zero when the cast fails.
    if (model->majorVersion == 1) return std::make_unique<C3dActorV1>();
    if (model->majorVersion == 2) return std::make_unique<C3dActorV2>();
    return nullptr;
}
