/*
 * Camera update and scene drawing, in two halves that share the view state. Build takes the
 * player's position as the destination, eases the live values toward it, lays any shake on top and
 * turns the result into an eye position and the view matrix with its inverse. Draw then turns that
 * matrix into frustum planes, sorts the quadtree leaves into those fully inside and those cut by a
 * plane, and draws models, ground, markers, objects and effects in that order. Build has to run
 * before Draw, because the planes come from its matrix, while Draw in turn permits the next shake
 * step.
 */
#include "world/CView.h"

#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "resource/C3dAttr.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
#include "world/CGameObject.h"
#include "world/CQuadTreeNode.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/SkyBox.h"
#include "world/WaitingObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

float SpriteDepthSlope = kSpriteTilt;
float SpriteDepthSlopeInv = kSpriteTilt;
float SpriteDepthBias = 0.0f;
float SpriteDepthBiasFlat = 0.0f;

CameraOptions& GetCameraOptions() {
    static CameraOptions options;
    return options;
}

namespace {

constexpr float kPi = 3.141592f;
constexpr float kNearPlane = 10.0f;
constexpr float kFarPlane = 1500.0f;
constexpr uint32_t kMarkedCellColour = 0xFEFF0000u;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

float Wrap360(float a) {
    while (a >= 360.0f) a -= 360.0f;
    while (a < 0.0f) a += 360.0f;
    return a;
}

}  // namespace

CView::CView() = default;
CView::~CView() = default;

// Live values and destinations are set equal, so the next MoveToward has nothing left to ease. The
// eye and the matrices keep their old contents until Build runs.
void CView::Reset() {
    latitude = destLatitude = -45.0f;
    distance = destDistance = 300.0f;
    longitude = destLongitude = 0.0f;
    target = destTarget = Vector3{};
    up = {0.0f, 1.0f, 0.0f};
}

void CView::StartShake(int active, uint32_t durationKind, float targetAmp, float distAmp, float latAmp) {
    shaking = active;
    shakeStart = tal::platform::TimeGetTime();
    SetShakeAmplitudes(targetAmp, distAmp, latAmp);
    shakeDuration = durationKind == 0 ? 650 : durationKind == 1 ? 200 : durationKind;
}

// Changes the strength alone: a running shake keeps its clock and its signs.
void CView::SetShakeAmplitudes(float targetAmp, float distAmp, float latAmp) {
    shakeTargetAmp = targetAmp;
    shakeDistAmp = distAmp;
    shakeLatAmp = latAmp;
}

void CView::OnShakeMessage(int64_t argument) {
    if (!GetCameraOptions().shake) return;
    // The range is checked in 64 bits before the cast. Values such as 300 become kind 0 and so
    // last 650 ms, since StartShake would otherwise take them as a plain count of milliseconds.
    const uint32_t kind = argument == 1 ? 1 : argument >= 650 && argument <= UINT32_MAX ? static_cast<uint32_t>(argument) : 0;
    StartShake(1, kind, 1.0f, 0.24f, 0.2f);
}

void CView::GetViewDirection(float out[3]) const {
    const Vector3 d = Unit(target - eye);
    out[0] = d.x;
    out[1] = d.y;
    out[2] = d.z;
}

// Each call covers a tenth of what remains, so a distance of 300 heading for 200 goes to 290, then
// 281. The pace therefore follows how often Build is called.
void CView::MoveToward() {
    destLongitude = Wrap360(destLongitude);
    // The turn takes the shorter way round: from 350 to 10 the difference is -340, which becomes
    // 20, and the longitude moves to 352 instead of swinging back through 180.
    float d = destLongitude - longitude;
    while (d >= 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    longitude = Wrap360(longitude + d / 10.0f);
    latitude += (destLatitude - latitude) / 10.0f;
    distance += (destDistance - distance) / 10.0f;
    if (GetCameraOptions().snap) {
        target = destTarget;
    } else {
        target.x += (destTarget.x - target.x) / 10.0f;
        target.y += (destTarget.y - target.y) / 10.0f;
        target.z += (destTarget.z - target.z) / 10.0f;
    }
    // Latitude is negative when looking down, so -45.7 gives a theta of 45 after truncation to
    // whole degrees.
    const int theta = static_cast<int>(-latitude);
    const float s = GetSin(theta), c = GetCos(theta);
    // Scales against a height of 480 lines: at 960, r is 2 and both slopes are halved.
    const float r = g_renderer && g_renderer->height > 0 ? static_cast<float>(g_renderer->height) / 480.0f : 1.0f;
    // A camera looking flat along the ground has no tilt to speak of.
    SpriteDepthSlope = c != 0.0f ? kSpriteTilt * s / c / r : 0.0f;
    SpriteDepthSlopeInv = s != 0.0f ? kSpriteTilt * c / s / r : 0.0f;
    const float zoom = distance != 0.0f ? GetCameraOptions().defaultViewDistance / distance : 1.0f;
    // Dividing by the sine of 45 makes the tilt factor 1 at the default latitude. The bias grows
    // as the camera comes closer: half the default distance doubles it.
    SpriteDepthBias = zoom * (s / GetSin(45)) * 0.000009f;
    SpriteDepthBiasFlat = zoom * 0.000036f;
}

void CView::ApplyShake() {
    if (!shaking) return;
    const uint32_t now = tal::platform::TimeGetTime();
    // The signed difference keeps the comparison right when the 32-bit millisecond clock wraps
    // round.
    if (static_cast<int32_t>(now - (shakeStart + shakeDuration)) >= 0) {
        // The shake has pushed these three off their course, so they jump to their destinations at
        // the end. Longitude is never shaken and goes on easing.
        target = destTarget;
        latitude = destLatitude;
        distance = destDistance;
        shaking = 0;
        return;
    }
    // One shake step per drawn frame: several Builds between two Draws would otherwise flip the
    // signs repeatedly and cancel the swing.
    if (!shakeFramePending_) return;
    shakeFramePending_ = false;
    // Whole numbers from -2 to 2, so a tenth of it adds at most 0.2 either way.
    auto jitter = [] { return static_cast<float>(std::rand() % 5 - 2); };
    const float amps[3] = {shakeTargetAmp, shakeDistAmp, shakeLatAmp};
    float s[3];
    for (int i = 0; i < 3; ++i) s[i] = amps[i] * shakeSign_[i];
    const int lon = static_cast<int>(longitude);
    // The shift follows the longitude: all of it goes to x at 0 degrees and to z at 90. With an
    // amplitude of 1 it is 0.8 to 1.2, and the flipped sign sends the next one the other way.
    target.x += GetCos(lon) * (jitter() / 10.0f + s[0]);
    target.z -= GetSin(lon) * (jitter() / 10.0f + s[0]);
    shakeSign_[0] = -shakeSign_[0];
    distance += jitter() / 10.0f + s[1];
    shakeSign_[1] = -shakeSign_[1];
    latitude += jitter() / 15.0f + s[2];
    shakeSign_[2] = -shakeSign_[2];
}

void CView::Build() {
    float at[3] = {};
    // Without a player position the last destination stays, and the camera keeps easing toward it.
    if (world && world->player && world->player->GetWorldPosition(at)) destTarget = {at[0], at[1], at[2]};
    MoveToward();
    ApplyShake();
    Matrix r;
    r.MakeXRotation(Radians(latitude));
    r.AppendYRotation(Radians(longitude));
    const Vector3 offset = r.TransformDirection({0.0f, 0.0f, -distance});
    eye = target + offset;
    const C3dAttr* grid = world ? world->attr : nullptr;
    const float h = grid ? grid->GetHeight(eye.x, eye.z) : 0.0f;
    // Heights grow downward, so a larger y lies below the ground: an eye at 12 over ground at 5 is
    // lifted to 5. The target stays put, which flattens the view.
    if (eye.y > h) eye.y = h;
    viewMatrix.LookAt(eye, target, up);
    invViewMatrix.Invert(viewMatrix);
}

void CView::BuildFrustum() {
    const float b = g_renderer ? g_renderer->cot : std::tan(Radians(82.5f));
    const float a = g_renderer ? g_renderer->cotAspect : b * 0.75f;
    // Normals point into the frustum. The side normals are not of unit length, which Classify
    // tolerates because its distance and radius scale alike.
    const Plane view[6] = {{{-a, 0.0f, 1.0f}, 0.0f}, {{a, 0.0f, 1.0f}, 0.0f},        {{0.0f, -b, 1.0f}, 0.0f},
                           {{0.0f, b, 1.0f}, 0.0f},  {{0.0f, 0.0f, 1.0f}, -kNearPlane}, {{0.0f, 0.0f, -1.0f}, kFarPlane}};
    const Vector3 t = viewMatrix.Translation();
    for (int p = 0; p < 6; ++p) {
        const Vector3& n = view[p].n;
        Vector3 w;
        // Points are row vectors, so multiplying the matrix rows by the view normal gives the
        // world normal, and the translation goes into d. Boxes can then be tested in world space
        // without being transformed.
        w.x = viewMatrix.m[0][0] * n.x + viewMatrix.m[0][1] * n.y + viewMatrix.m[0][2] * n.z;
        w.y = viewMatrix.m[1][0] * n.x + viewMatrix.m[1][1] * n.y + viewMatrix.m[1][2] * n.z;
        w.z = viewMatrix.m[2][0] * n.x + viewMatrix.m[2][1] * n.y + viewMatrix.m[2][2] * n.z;
        planes[p].n = w;
        planes[p].d = Dot(n, t) + view[p].d;
    }
}

int CView::Classify(const Vector3& centre, const float half[3], const Vector3 axes[3]) const {
    int result = 2;
    for (const Plane& p : planes) {
        const float dist = Dot(p.n, centre) + p.d;
        float radius = 0.0f;
        // The box's reach along the plane normal. Against the far plane at 1500, a box reaching 10
        // with its centre at depth 1495 has distance 5 and is cut; at 1520 the distance is -20 and
        // it is outside.
        for (int i = 0; i < 3; ++i) radius += std::fabs(Dot(p.n, axes[i])) * half[i];
        if (dist > radius) continue;
        if (dist > -radius) {
            result = 1;
            continue;
        }
        return 0;
    }
    return result;
}

// Once a node is wholly inside, its descendants are too, so they are gathered without further
// plane tests.
void CView::Collect(const CQuadTreeNode& node, int depth, bool inside) {
    static const Vector3 kAxes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    int kind = 2;
    if (!inside) {
        const float half[3] = {node.halfSize.x, node.halfSize.y, node.halfSize.z};
        kind = Classify(node.centre, half, kAxes);
        if (kind == 0) return;
    }
    if (depth >= CQuadTreeNode::kMaxDepth || !node.children[0]) {
        (kind == 2 ? fullLeaves : partLeaves).push_back(&node);
        return;
    }
    for (const auto& child : node.children)
        if (child) Collect(*child, depth + 1, kind == 2);
}

void CView::CullScene(const CQuadTreeNode& root) {
    fullLeaves.clear();
    partLeaves.clear();
    for (const auto& child : root.children)
        if (child) Collect(*child, 1, false);
}

void CView::Draw() {
    shakeFramePending_ = true;
    BuildFrustum();
    if (world) CullScene(world->sceneRoot);
    // Inverted bounds, so the first leaf drawn replaces them; they stay inverted when no ground is
    // drawn.
    visibleCells[0] = visibleCells[1] = 999;
    visibleCells[2] = visibleCells[3] = 0;
    const int32_t frame = g_renderer ? g_renderer->framesTotal : 0;
    C3dGround15* ground = world ? world->ground.get() : nullptr;
    auto drawLeaf = [&](const CQuadTreeNode* leaf, bool cut) {
        for (C3dActor* model : leaf->models) {
            if (!model) continue;
            if (cut) {
                if (model->frameStamp == frame) continue;
                // A cut leaf says nothing certain about a model in it, so the model's own box
                // decides. Animation advances even when that box is outside.
                const int kind = Classify(model->box.centre, model->box.halfExtents, model->box.axes);
                if (frameHadTick) model->Animate();
                if (kind != 0) model->Render(viewMatrix, kind == 1);
            } else {
                if (frameHadTick) model->Animate();
                if (model->frameStamp != frame) model->Render(viewMatrix, false);
            }
            // A model is listed in each leaf it overlaps; the stamp keeps it from being rendered
            // again this frame.
            model->frameStamp = frame;
        }
        if (ground) {
            const int32_t* c = leaf->groundCells;
            ground->RenderCells(viewMatrix, CellRect{c[0], c[1], c[2], c[3]}, cut);
            visibleCells[0] = std::min(visibleCells[0], c[0]);
            visibleCells[1] = std::min(visibleCells[1], c[1]);
            visibleCells[2] = std::max(visibleCells[2], c[2]);
            visibleCells[3] = std::max(visibleCells[3], c[3]);
        }
    };
    // Cut leaves go first, so a model lying in both kinds is judged by its own box before a full
    // leaf would draw it as uncut.
    for (const CQuadTreeNode* leaf : partLeaves) drawLeaf(leaf, true);
    for (const CQuadTreeNode* leaf : fullLeaves) drawLeaf(leaf, false);
    if (drawRoute) drawRoute(viewMatrix);
    if (ground) {
        if (!cursor.hidden) ground->RenderCellMarker(viewMatrix, cursor.x, cursor.y, cursor.colour);
        const WorldStateWords& words = GetGameState().m_worldWords;
        // A zero in either coordinate means that no cell is marked.
        if (words.markActors && words.markedCellX != 0 && words.markedCellY != 0)
            ground->RenderCellMarker(viewMatrix, words.markedCellX, words.markedCellY, kMarkedCellColour);
    }
    if (world) {
        // An object's drawing may append to the list (a number or an icon):
        // those wait for the next frame.
        const size_t listed = world->objects.size();
        // The second bound covers a list that shrinks while its objects are drawn.
        for (size_t i = 0; i < listed && i < world->objects.size(); ++i) world->objects[i]->Render(viewMatrix);
        for (CGameObject* object : tal::WaitingObjects(*world)) object->Render(viewMatrix);
    }
    tal::GetEffectHost().RenderAll();
    if (g_renderer) g_renderer->SetCamera(eye, target, up);
    fullLeaves.clear();
    partLeaves.clear();
}
