/*
 * Runs an actor whose body is a skinned model. SetJobAndSex loads the model, makes its instance
 * and restarts the clock; SetAction starts an animation on that instance; Render advances the
 * clock, poses the instance and draws it, while OnProcess runs the actor's state and turns the
 * drawn heading toward the facing. Animation controls live in the instance, so they are freed
 * before it is replaced.
 */
#include "actor/C3dGrannyGameActor.h"

#include "3dlib/C3dGrannyModelRes.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGrannyCorpse3d.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "world/CView.h"
#include "world/MapWeather.h"
#include "world/WorldHost.h"

#include <cmath>

namespace gm = tal::model;

namespace {

constexpr float kTurnStep = 6.0f;
// Headings from 0 to 12 degrees above the target count as arrived. That band is wider than one
// step, so a turn from either side lands in it instead of swinging to and fro.
constexpr float kTurnStop = 12.0f;

Vector3 Normalised(const Vector3& v) {
    const float length = std::sqrt(Dot(v, v));
    return length > 0.0f ? Vector3{v.x / length, v.y / length, v.z / length} : Vector3{0, 0, 0};
}

float WrapDegrees(float a) {
    if (!std::isfinite(a)) return 0.0f;
    // The integer remainder drops the fraction: 370.5 becomes 10, while 360 itself stays as it is.
    if (a > 360.0f) a = static_cast<float>(static_cast<int64_t>(a) % 360);
    if (a < 0.0f) a += 360.0f;
    return a;
}

}  // namespace

int GrannyAnimationOfGroup(int actionGroup) {
    switch (actionGroup) {
        case 8: return 1;
        case 24: return 5;
        case 32: return 11;
        case 40: return 12;
        case 48: return 4;
        case 64: return 3;
        case 80: case 88: return 2;
        default: return 0;
    }
}

float TurnGrannyHeading(float modelAngle, float angle) {
    modelAngle = WrapDegrees(modelAngle);
    const auto target = static_cast<int64_t>(180.0f - std::trunc(angle));
    auto e = static_cast<int64_t>(modelAngle - static_cast<float>(target));
    if (e > 360 || e < -360) e %= 360;
    // The gap is brought to 0..359 so that one test picks the shorter way. Heading 350 with angle
    // 170 has target 10 and gap 340, above 179, so it steps up to 356.
    const int64_t c = e < 0 ? e + 360 : e;
    if (static_cast<float>(c) > kTurnStop) modelAngle += c > 179 ? kTurnStep : -kTurnStep;
    return modelAngle;
}

void RegisterSkinnedPick(CGameActor& actor, const C3dGrannyModelRes& model, const Matrix& view,
                         const Matrix& modelMatrix, float sx, float sy) {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* camera = host ? host->GetView() : nullptr;
    const Vector3 eye = camera ? camera->eye : Vector3{0, 0, 0};
    float box[5];
    if (model.ProjectBounds(box, view, modelMatrix, eye))
        actor.AddToPickTree(ScreenBox{box[0], box[1], box[2], box[3], box[4]}, sx, sy);
    else
        actor.SetScreenPos(sx, sy);
}

void GrannyClock::Step(C3dGrannyModelRes* model, gm::ModelInstance* instance, float divisor, float limit) {
    const uint32_t now = ActorNow();
    // Unsigned subtraction keeps the lapse right when the millisecond count wraps.
    const float elapsed = static_cast<float>(now - lastMs) / 1000.0f;
    // A smaller divisor runs the clock faster: 50 ms at divisor 0.5 adds 0.2, at 1 it adds 0.1. At
    // 0 or below the clock stands still.
    if (divisor > 0.0f) animClock += 2.0f * elapsed / divisor;
    if (animClock > limit) animClock = limit;
    if (model && instance) model->SamplePose(animClock, instance);
    // Moved on at every call, even when the clock stood still. ProcessMotion and Render step the
    // same clock, and this keeps them from counting a stretch of time twice.
    lastMs = now;
}

C3dGrannyGameActor::C3dGrannyGameActor(const std::string& name) : modelName(name) {}

C3dGrannyGameActor::~C3dGrannyGameActor() {
    // Must come before the instance goes, since the controls are looked up in it.
    FreeControls();
    faces.Release();
    modelInstance.reset();
    delete emblemTexture;
}

void C3dGrannyGameActor::FreeControls() {
    for (gm::Control*& control : animControls) {
        // A control that played out may already be gone from the instance, so only one it still
        // holds is freed; the slot is cleared either way.
        if (control && modelRes && modelInstance && gm::HasControl(*modelInstance, control))
            modelRes->FreeControl(control);
        control = nullptr;
    }
}

void C3dGrannyGameActor::SetJobAndSex(int newJob, int newSex, int) {
    SetJob(newJob);
    SetSex(newSex);
    // The old controls have to be freed while modelRes and modelInstance are still the ones they
    // were made with.
    FreeControls();
    modelInstance.reset();
    faces.Release();
    modelRes = dynamic_cast<C3dGrannyModelRes*>(CResMgr::GetInstance().GetByName(modelName));
    if (modelRes && modelRes->firstModel) modelInstance = gm::InstantiateModel(*modelRes->firstModel);
    // From here on the model and the instance are either both set or both null, also when the name
    // gave no resource or one of another type.
    if (!modelInstance) modelRes = nullptr;
    faces.Allocate(modelRes);
    clock.animClock = 0.0f;
    clock.lastMs = ActorNow();
    renderKind = 0;
    if (newJob == 1181 || newJob == 1284) {
        renderKind = 1;
        // The radius is written into the resource, not into this actor.
        if (modelRes) modelRes->boundsRadiusLow = modelRes->boundsRadiusHigh = 30.0f;
    } else if (newJob == 722) {
        renderKind = 2;
    }
}

void C3dGrannyGameActor::SetAction(int actionGroup, int, int type) {
    const int index = GrannyAnimationOfGroup(actionGroup);
    // Set before the check for a model, so ProcessMotion can tell an attack (2) from the rest even
    // when nothing can be drawn.
    state = index;
    animIndex = index;
    if (!modelRes || !modelInstance) return;
    FreeControls();
    clock.animClock = 0.0f;
    animControls[static_cast<size_t>(index)] = modelRes->PlayAnimation(index, modelInstance.get(), nullptr, type == 1 ? 1 : 0);
}

bool C3dGrannyGameActor::FallBackFromAttack() {
    if (animIndex != 2) return false;
    // Reads the instance and the model unchecked; both callers make sure of them first.
    gm::Control*& attack = animControls[2];
    if (!attack) return false;
    // A control played out is freed with the pose it ended: it counts as done.
    if (gm::HasControl(*modelInstance, attack) && gm::GetControlDurationLeft(*attack) > 0.0f) return false;
    // An attack control the instance still holds stays in its slot, so that FreeControls can free
    // it later.
    if (!gm::HasControl(*modelInstance, attack)) attack = nullptr;
    animIndex = 0;
    animControls[0] = modelRes->PlayAnimation(0, modelInstance.get(), animControls[0], 0);
    return true;
}

void C3dGrannyGameActor::ProcessMotion() {
    motionDone = state != 2 ? 1 : 0;
    // Only an attack with a factor below 1 is stepped here; at normal speed Render alone moves the
    // clock. Written as a negation, the test also turns away a factor that is not a number.
    if (state != 2 || !(speedFactor < 1.0f) || !modelRes || !modelInstance) return;
    clock.Step(modelRes, modelInstance.get(), speedFactor);
    if (FallBackFromAttack()) speedFactor = 1.0f;
}

bool C3dGrannyGameActor::OnProcess() {
    ProcessMotion();
    UpdateStatusTick();
    ProcessDelayedMessages();
    UpdateGauge();
    const bool alive = ProcessState();
    if (angle > 360.0f) angle = std::isfinite(angle) ? static_cast<float>(static_cast<int64_t>(angle) % 360) : 0.0f;
    if (firstTick) {
        // The first tick takes the facing outright, so a new actor does not turn into place from
        // 0.
        modelAngle = 180.0f - angle;
        firstTick = 0;
    } else {
        modelAngle = TurnGrannyHeading(modelAngle, angle);
    }
    return alive;
}

void C3dGrannyGameActor::Render(const Matrix& view) {
    if (!modelRes || !modelInstance) return;
    // Comes before the renderer check, so an attack still plays out and falls back to idle when
    // nothing can be drawn.
    clock.Step(modelRes, modelInstance.get(), 1.0f);
    FallBackFromAttack();
    if (!g_renderer) return;
    if (renderKind == 2)
        DrawEmblemFlag(view);
    else
        DrawModel(view);
}

void C3dGrannyGameActor::DrawModel(const Matrix& view) {
    // An actor with this gid is neither drawn nor registered for picking.
    if (gid == 0xFFFFFFFFu) return;
    const Matrix model = GrannyModelMatrix(modelName, modelAngle, {pos[0] - 2.0f, pos[1], pos[2] - 2.0f});
    float sx = 0, sy = 0, w = 0;
    g_renderer->ProjectPoint(pos, view, &sx, &sy, &w);
    float sun[3];
    MapWeather::GetSunPosition(sun);
    Matrix inverse;
    inverse.Invert(view);
    const Vector3 light = Normalised(inverse.TransformPoint({sun[0], sun[1], sun[2]}));
    faces.Draw(modelRes, model, view, light, GrannyShading{128.0f, 127.0f, modelAlpha, true, nullptr});
    // The effect is asked for at each draw, at the place the vertex has then, and left out when
    // there is no such vertex.
    if (job == 1181)
        if (const gm::PNT332Vertex* v = faces.PosedVertex(28, 64))
            LaunchEffect(373, v->position[0], v->position[1], v->position[2], -modelAngle);

    RegisterSkinnedPick(*this, *modelRes, view, model, sx, sy);
}

void C3dGrannyGameActor::DrawEmblemFlag(const Matrix& view) {
    const Matrix model = GrannyModelMatrix(modelName, modelAngle, {pos[0], pos[1], pos[2]});
    float sx = 0, sy = 0, w = 0;
    g_renderer->ProjectPoint(pos, view, &sx, &sy, &w);
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* camera = host ? host->GetView() : nullptr;
    float direction[3] = {0, 0, 1};
    if (camera) camera->GetViewDirection(direction);
    const Vector3 light = Normalised(view.TransformPoint({direction[0], direction[1], direction[2]}));

    // The emblem image is looked up each frame: a newer download replaces it.
    const std::string file = host ? host->GetEmblemFileName(GetEmblemId()) : std::string();
    const auto* image = dynamic_cast<const CBitmapRes*>(CResMgr::GetInstance().GetByName(file));
    const size_t side = kEmblemSide;
    // Only a 24 by 24 image with at least its 576 pixels is taken, since that many are read.
    // Otherwise the flag keeps the last emblem it had, or none.
    if (image && image->width == kEmblemSide && image->height == kEmblemSide && image->pixels.size() >= side * side) {
        // The texture is made once and then overwritten in place, so later images need no new one.
        if (!emblemTexture)
            emblemTexture = CTexMgr::GetInstance().CreateTextureFromPixels(kEmblemSide, kEmblemSide,
                                                                           image->pixels.data(), 0, 0, 1);
        else
            emblemTexture->Update(0, 0, kEmblemSide, kEmblemSide, image->pixels.data(), 0, 0);
    }
    faces.Draw(modelRes, model, view, light, GrannyShading{100.0f, 155.0f, modelAlpha, false, emblemTexture});

    RegisterSkinnedPick(*this, *modelRes, view, model, sx, sy);
}

void C3dGrannyGameActor::MakeCorpse() {
    tal::WorldHost* host = tal::GetWorldHost();
    if (!host) return;
    // Made only once a host is known, because this method keeps no pointer and hands the corpse
    // straight over.
    auto* corpse = new CGrannyCorpse3d(modelName);
    corpse->pos[0] = pos[0];
    corpse->pos[1] = pos[1];
    corpse->pos[2] = pos[2];
    // Takes the drawn heading rather than the facing, so the corpse lies the way the model was
    // last turned.
    corpse->modelAngle = modelAngle;
    host->AddWorldObject(corpse);
}
