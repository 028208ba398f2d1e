/*
 * Shows a player character as a skinned main model with hair, body, lower and leg parts, and a
 * shadow drawn from its posed vertices. Appearance messages enter through SendMsg, which places
 * the actor, loads the models through SetLooks and then sets its state; SetState and SetAction
 * pick the animation. OnProcess advances state and turning, while Render samples the pose and
 * draws. The models are found by name in the resource manager, but the instance, its controls, the
 * face buffers and the shadow texture are held per character and must be let go in the order
 * FreeModels keeps.
 */
#include "actor/CGrannyPc.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/PcStateStep.h"
#include "gamestate/CGameState.h"
#include "gamestate/CharacterQueries.h"
#include "resource/CResMgr.h"
#include "script/LuaCall.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/C3dGround.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/MapWeather.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>

namespace gm = tal::platform::model;

namespace {

// Degrees the model turns in one OnProcess call, and also the error it tolerates.
constexpr float kPcTurnStep = 16.0f;
// An attack counts as finished this long before its animation ends.
constexpr float kAttackEndSeconds = 0.1f;
constexpr uint32_t kShadowColour = 0x70FFFFFFu;

// Null for an empty name and for a resource that is not a Granny model.
C3dGrannyModelRes* GetModel(const std::string& name) {
    return name.empty() ? nullptr : dynamic_cast<C3dGrannyModelRes*>(CResMgr::GetInstance().GetByName(name));
}

}  // namespace

// "SWM@hd" + the default look + "_3.gr2".
const char* const CGrannyPc::kMainModel = "SWM@hd\xB1\xE2\xBA\xBB_3.gr2";

GrannyPcModelNames MakeGrannyPcModelNames(const std::string& mainName) {
    GrannyPcModelNames names;
    names.main = mainName;
    const size_t hd = mainName.find("@hd");
    if (hd == std::string::npos) return names;
    const size_t letters = hd + 1;
    const size_t underscore = mainName.find('_', letters);
    if (underscore == std::string::npos) return names;
    names.hair = "hr" + mainName.substr(letters + 2, underscore - letters - 2) + "_99.gr2";
    auto replaced = [&](const char* two) {
        std::string name = mainName;
        name.replace(hd + 1, 2, two);
        return name;
    };
    names.body = replaced("bd");
    names.lower = replaced("pt");
    names.legs = replaced("le");
    return names;
}

CGrannyPc::CGrannyPc() {
    shadowTexture = CTexMgr::GetInstance().CreateTexture(kShadowSide, kShadowSide, kTexARGB4444);
    // BuildShadowImage clears and refills this list, so up to 4900 vertices need no new
    // allocation.
    shadowPoints.reserve(4900);
}

CGrannyPc::~CGrannyPc() {
    UIWindowMgr::GetInstance().RemoveWindow(pcGaugeWnd);
    pcGaugeWnd = nullptr;
    FreeModels();
    delete shadowTexture;
}

// A control that has played out may already be gone from the instance, so it is freed only if the
// instance still has it; the pointer is dropped either way.
void CGrannyPc::FreeControls() {
    for (gm::Control*& control : controls) {
        if (control && mainModel && instance && gm::HasControl(*instance, control)) mainModel->FreeControl(control);
        control = nullptr;
    }
}

// The controls go first, because freeing them needs both the instance and the main model.
void CGrannyPc::FreeModels() {
    FreeControls();
    mainFaces.Release();
    for (GrannyMeshFaces& faces : partFaces) faces.Release();
    instance.reset();
    // The model resource is looked up by name and can serve several characters, so the attachment
    // is cleared only if it is this one's. Left in place it would point into a destroyed object.
    if (mainModel && mainModel->hairAttachment == &hairBone) mainModel->hairAttachment = nullptr;
    mainModel = nullptr;
    parts = {};
    hairFollows = false;
}

void CGrannyPc::LoadModels() {
    const GrannyPcModelNames names = MakeGrannyPcModelNames(kMainModel);
    mainModel = GetModel(names.main);
    if (mainModel && mainModel->firstModel) instance = gm::InstantiateModel(*mainModel->firstModel);
    // Clearing mainModel as well lets the other methods treat a missing instance as no model at
    // all.
    if (!instance) {
        mainModel = nullptr;
        return;
    }
    mainFaces.Allocate(mainModel);
    if (!names.hair.empty()) {
        parts[1] = GetModel(names.hair);
        const std::string* bound[3] = {&names.body, &names.lower, &names.legs};
        for (int i = 0; i < 3; ++i) {
            C3dGrannyModelRes* part = GetModel(*bound[i]);
            // Body, lower and legs are tied to the main skeleton so that its pose moves them. The
            // hair is not; Render places it through hairBone.
            if (part) part->RebindSkeleton(*mainModel);
            // Slot 1 is the hair and 2 to 4 are these three; slot 0 stays empty, as the main model
            // is kept apart.
            parts[static_cast<size_t>(i + 2)] = part;
        }
        if (parts[1]) {
            mainModel->hairAttachment = &hairBone;
            hairFollows = mainModel->FindHairPivot();
        }
    }
    for (size_t i = 1; i < parts.size(); ++i) partFaces[i].Allocate(parts[i]);
    clock.animClock = 0.0f;
    clock.lastMs = ActorNow();
}

// The looks are stored, but the models loaded are those of kMainModel whatever the values.
// Reloading frees the running controls, so the appearance handlers call this before they set a
// state.
void CGrannyPc::SetLooks(int newJob, int newSex, int head, int weapon, int left, int bottom, int top, int mid,
                         int shield, int palette, int) {
    SetSex(newSex);
    headStyle = head;
    headPalette = palette;
    weaponId = weapon;
    leftHandId = left;
    headBottom = bottom;
    headTop = top;
    headMid = mid;
    shieldId = shield;
    paletteId = palette;
    SetJob(newJob);
    FreeModels();
    LoadModels();
}

// Needs mainModel and instance, which SetAction checks. An index out of range stops the old
// animation and starts none.
void CGrannyPc::PlayIndex(int index, bool once) {
    FreeControls();
    clock.animClock = 0.0f;
    if (index < 0 || index >= kControls) return;
    // Index 6 does not get the play-once flag, even though SetState asks for it when the character
    // sits.
    controls[static_cast<size_t>(index)] =
        mainModel->PlayAnimation(index, instance.get(), nullptr, once && index != 6 ? 1 : 0);
}

// Overwrites state with the animation index, so SetState has to store the real state after calling
// it.
void CGrannyPc::SetAction(int actionGroup, int, int type) {
    if (!mainModel || !instance) return;
    const int index = actionGroup == 16 ? 6 : GrannyAnimationOfGroup(actionGroup);
    state = index;
    animIndex = index;
    PlayIndex(index, type == 1);
}

// 0 also stands for no attack control or one that the instance has already dropped, so callers see
// a finished attack.
float CGrannyPc::AttackTimeLeft() const {
    const gm::Control* attack = controls[2];
    if (!attack || !instance || !gm::HasControl(*instance, attack)) return 0.0f;
    return gm::GetControlDurationLeft(*attack);
}

void CGrannyPc::ProcessMotion() {
    motionDone = (state != 2 || AttackTimeLeft() < kAttackEndSeconds) ? 1 : 0;
}

bool CGrannyPc::OnProcess() {
    UpdateStatusTick();
    ProcessDelayedMessages();
    UpdateOverheadWindows();
    if (pcGaugeWnd) {
        const int h = g_renderer ? g_renderer->height : 480;
        // The gauge hangs 12/480 of the screen height below the feet, times the actor's scale: 19
        // pixels on 768 lines at scale 1.
        pcGaugeWnd->Move(screenX - 30, static_cast<int>(static_cast<float>(screenY) +
                                                        static_cast<float>(h * 12 / 480) * screenScale));
    }
    UpdateGauge();
    const uint32_t now = ActorNow();
    if (useOverrideColor && now - hitTime > 100) {
        overrideColor = kNoOverrideColor;
        useOverrideColor = 0;
    }
    // The AND is 255 only when all four channels are full, so a tinted or faded actor regains 8
    // per channel on each call.
    if ((colorA & colorR & colorG & colorB) != 255) AddColor(8, 8, 8, 8);
    const bool alive = ProcessState();
    PlayFrameSounds();

    const float target = 180.0f - angle;
    // A character that has just appeared faces its direction at once instead of turning into it.
    if (firstFrame) {
        modelAngle = target;
        firstFrame = 0;
    } else {
        float difference = std::fmod(modelAngle - target, 360.0f);
        if (!std::isfinite(difference)) difference = 0.0f;
        if (difference < 0.0f) difference += 360.0f;
        // Turns the shorter way and rests within 16 degrees of the target, which keeps the model
        // from swinging around it. From 10 towards 350 the difference is 20, so the angle drops to
        // -6 and is wrapped to 354 below.
        if (difference > kPcTurnStep && difference < 360.0f - kPcTurnStep)
            modelAngle += difference < 180.0f ? -kPcTurnStep : kPcTurnStep;
    }
    if (!std::isfinite(modelAngle)) modelAngle = 0.0f;
    if (modelAngle < 0.0f) modelAngle += 360.0f;
    if (modelAngle > 360.0f) modelAngle -= 360.0f;
    return alive;
}

bool CGrannyPc::ProcessState(uint32_t now) { return tal::StepPcState(*this, now, tal::PcKind::kModel); }

void CGrannyPc::SetState(int s, int motion) {
    // Death is final here: no later state replaces it.
    if (state == kDead || stateLocked || s < 0 || s >= kStateCount) return;
    // Leaving the hurt state this way puts the actor at the end of its slide, so it does not stop
    // halfway.
    if (state == kHurt && (motion & 0xFF) == 1) {
        pos[0] = slideToX;
        pos[2] = slideToZ;
    }
    // Saved now because the calls below change state, and the stand case needs the one being left.
    const int previous = state;
    const int r = GetRenderJob();
    tal::WorldHost* mode = tal::GetWorldHost();
    switch (s) {
        case kStand:
            CGameActor::SetState(kStand, motion);
            curMotion = headDir;
            if (previous == kAttack || previous == kHurt || previous == kFaceTarget || spawnWordD != 0)
                SetAction(32, 4, 0);
            if (mode) mode->ResetTargetId();
            break;
        case kWalk:
            castMotionStarted = 0;
            if (bodyState != 1 && bodyState != 2) motionFrozen = 0;
            headDir = 0;
            CGameActor::SetState(kWalk, motion);
            break;
        case kAttack: {
            castMotionStarted = 0;
            if (bodyState != 1 && bodyState != 2) motionFrozen = 0;
            const bool second = GetGameState().GetWeaponViewKind(r, sex, weaponId, leftHandId);
            CGameActor::SetState(second ? kAttack2 : kAttack, motion);
            attackFrame = tal::GetAttackHitFrame(r, sex, weaponId, second);
            bool usesArrow = false;
            CallLuaFunction(GetGameState().GetLuaMgr(), "IsItemUsingArrow", "d>b", weaponId, &usesArrow);
            if (usesArrow && mode) {
                // A speed of zero or less counts as 1, as it divides below.
                const float speed = motionSpeed > 0.0f ? motionSpeed : 1.0f;
                mode->LaunchArrowEffect(pos, targetGid, speed * attackFrame, 0);
                // The arrow is launched with the unchanged frame; the hit then waits 8 / speed
                // frames more, 4 at speed 2.
                attackFrame += 8.0f / speed;
            }
            break;
        }
        case kSit:
            OnStand();
            SetAction(16, 4, 1);
            // Sitting and facing a target count as done at once, so nothing waits for their
            // animations.
            motionDone = 1;
            curMotion = headDir;
            break;
        case kFaceTarget:
            OnStand();
            SetAction(96, 6, 1);
            motionDone = 1;
            break;
        // Other states are left wholly to the base class and skip the shared steps below.
        default:
            CGameActor::SetState(s, motion);
            return;
    }
    curAction = GetDirection(angle) + baseAction;
    // Undoes what SetAction wrote to state. A second-weapon attack also ends up as kAttack here,
    // which is the value the stand case looks for.
    state = s;
    motionStartTime = ActorNow();
}

void CGrannyPc::OnAppearStanding(const StandRecord& r, int64_t msg, int64_t style) {
    // A copy, because the job word is replaced by the mounted job below while the record is const.
    auto w = r.words;
    const bool isNew = msg == 4 || msg == 121;
    if (isNew) SetGid(static_cast<uint32_t>(w[0]));
    PlaceStanding(r);
    headDir = w[23];
    if (isNew) moveSpeed = w[6];
    w[1] = GetMountedJob(w[1], static_cast<uint32_t>(w[16]));
    SetLooks(w[1], w[2], w[9], w[10], w[11], w[12], w[19], w[20], w[18], w[21], w[22]);
    SetStateWords(w[14], w[16], w[15], 0);
    spawnWordD = w[17];
    SetEmblem(w[24], w[25]);
    SetExtraLook(w[26], w[27]);
    // Word 13 is 1 for dead and 2 for sitting; other values stand. This follows the looks and
    // words because standing reads headDir and spawnWordD and needs the loaded model to animate.
    SetState(w[13] == 1 ? kDead : w[13] == 2 ? kSit : kStand, 1);
    if (!isNew) return;
    if (style == 2 && !(w[16] & 0x40)) LaunchEffect(344);
    ShowPartyMarker(static_cast<uint32_t>(w[0]));
}

// Uses the same kind of words as the standing record but at other positions, so indexes must not
// be carried over from there. Here the id and speed are taken for each of the four messages.
void CGrannyPc::OnAppearWalking(const WalkRecord& r, int64_t msg) {
    auto w = r.words;
    const bool isNew = msg == 6 || msg == 122;
    SetGid(static_cast<uint32_t>(w[0]));
    moveSpeed = w[10];
    pathStartTime = static_cast<uint32_t>(w[3]);
    headDir = 0;
    w[1] = GetMountedJob(w[1], static_cast<uint32_t>(w[17]));
    SetLooks(w[1], w[2], w[11], w[12], w[13], w[14], w[20], w[21], w[19], w[22], w[23]);
    SetStateWords(w[15], w[17], w[16], 0);
    spawnWordD = w[18];
    SetEmblem(w[25], w[26]);
    SetExtraLook(w[27], w[28]);
    WalkAlongRecord(r, isNew);
    ShowPartyMarker(static_cast<uint32_t>(w[0]));
}

int64_t CGrannyPc::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    switch (msg) {
        case 3:
        case 4:
        case 121:
        case 124:
            if (p1) OnAppearStanding(*reinterpret_cast<const StandRecord*>(static_cast<intptr_t>(p1)), msg, p2);
            return 0;
        case 5:
        case 6:
        case 122:
        case 123:
            if (p1) OnAppearWalking(*reinterpret_cast<const WalkRecord*>(static_cast<intptr_t>(p1)), msg);
            return 0;
        case 100:
            // Only standing and sitting keep the head direction in curMotion, so in other states
            // the message must not overwrite it.
            if (state == kStand || state == kSit) curMotion = static_cast<int32_t>(p1);
            return 0;
        case 114:
            param114B = static_cast<int32_t>(p1);
            param114A = static_cast<int32_t>(p2);
            return 0;
        case 34:
            // The first value creates the gauge; later ones only update it. It is 60 wide, so
            // screenX - 30 centres it.
            if (!pcGaugeWnd) {
                pcGaugeWnd = new UIPcGage;
                pcGaugeWnd->Create(60, 5);
                UIWindowMgr::GetInstance().AddWorldWindow(pcGaugeWnd);
            }
            pcGaugeWnd->SetValue(static_cast<int>(p1), static_cast<int>(p2));
            pcGaugeWnd->SetValue2(0, 0);
            pcGaugeWnd->Move(screenX - 30, screenY + (g_renderer ? g_renderer->height : 480) * 12 / 480);
            return 0;
        case 35:
            if (pcGaugeWnd) {
                UIWindowMgr::GetInstance().RemoveWindow(pcGaugeWnd);
                pcGaugeWnd = nullptr;
            }
            return 0;
        // Swallowed here, so the base class does not see this message.
        case 77: return 0;
        case 105:
        case 106:
            // Reloads the models with the looks already stored.
            SetLooks(job, sex, headStyle, weaponId, leftHandId, headBottom, headTop, headMid, shieldId, paletteId, 0);
            return 0;
        default: return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
    }
}

void CGrannyPc::Render(const Matrix& view) {
    if (!mainModel || !instance || !g_renderer) return;
    float sun[3];
    MapWeather::GetSunPosition(sun);
    Matrix inverse;
    inverse.Invert(view);
    Vector3 light = inverse.TransformPoint({sun[0], sun[1], sun[2]});
    const float length = std::sqrt(Dot(light, light));
    // A zero vector is left as it is, to avoid dividing by zero.
    if (length > 0.0f) light = light * (1.0f / length);
    const Matrix model = GrannyModelMatrix(kMainModel, modelAngle, {pos[0], pos[1], pos[2]});
    // A third of the frames pose and skin the set; the others queue the last pass again.
    if (pass == 0) {
        const uint32_t now = ActorNow();
        // The clock counts double seconds and is halved when sampled: 30 ms add 0.06 and move the
        // pose by 0.03 s. As lastMs is set only in this pass, the step covers the two passes
        // between as well.
        clock.animClock += 2.0f * static_cast<float>(now - clock.lastMs) / 1000.0f;
        clock.lastMs = now;
        mainModel->SamplePose(clock.animClock / 2.0f, instance.get());
        // When the attack has run out the model returns to animation 0 by itself, without waiting
        // for a state change. A control the instance has dropped is forgotten first, so that it is
        // not used again.
        if (animIndex == 2 && controls[2] && AttackTimeLeft() <= 0.0f) {
            if (!gm::HasControl(*instance, controls[2])) controls[2] = nullptr;
            animIndex = 0;
            controls[0] = mainModel->PlayAnimation(0, instance.get(), controls[0], 0);
        }
        colour = static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;
        const GrannyShading shading{199.0f, 56.0f, alpha, true, nullptr};
        mainFaces.Draw(mainModel, model, view, light, shading);
        // The parts bound to the main skeleton are drawn with this pose. The hair gets null, since
        // it was not rebound.
        const gm::WorldPose* pose = mainModel->binding ? mainModel->binding->worldPose.get() : nullptr;
        for (size_t i = 1; i < parts.size(); ++i) {
            if (!parts[i]) continue;
            if (i == 1 && hairFollows) {
                Matrix hair;
                hair.Multiply(hairBone.matrix, model);
                partFaces[i].Draw(parts[i], hair, view, light, shading);
            } else {
                partFaces[i].Draw(parts[i], model, view, light, shading, i == 1 ? nullptr : pose);
            }
        }
        BuildShadowImage();
    } else {
        mainFaces.Requeue();
        for (size_t i = 1; i < parts.size(); ++i)
            if (parts[i]) partFaces[i].Requeue();
    }
    float sx = 0, sy = 0, w = 0;
    g_renderer->ProjectPoint(pos, view, &sx, &sy, &w);
    RegisterSkinnedPick(*this, *mainModel, view, model, sx, sy);
    DrawShadow(view);
    pass = (pass + 1) % 3;
}

// Has to follow mainFaces.Draw, whose posed vertices it reads. Only the main model's meshes cast
// the shadow; the parts add nothing.
void CGrannyPc::BuildShadowImage() {
    shadowImage.fill(0);
    shadowPoints.clear();
    for (int i = 0; i < mainFaces.MeshCount(); ++i)
        for (size_t v = 0;; ++v) {
            const gm::PNT332Vertex* vertex = mainFaces.PosedVertex(i, v);
            if (!vertex) break;
            shadowPoints.push_back({vertex->position[0], vertex->position[1], vertex->position[2]});
        }
    float wx = 0, wz = 0;
    tal::WorldHost* host = tal::GetWorldHost();
    if (host) host->CellToWorld(cellX, cellY, wx, wz);
    const float turn = (modelAngle + 90.0f) * 3.141592f / 180.0f;
    const float c = std::cos(turn), s = std::sin(turn);
    const float offsetX = pos[0] - wx, offsetZ = pos[2] - wz;
    for (const Vector3& p : shadowPoints) {
        // Shrinks the model to the image, with 17 as its middle: unturned at the cell's origin, a
        // vertex at x 10 falls on 20.5 and marks column 20.
        const float x = p.x * 0.35f, z = p.z * 0.35f;
        const float px = x * c - z * s + 17.0f + offsetX, pz = x * s + z * c + 17.0f + offsetZ;
        // Converting a NaN or infinite value to int would be undefined.
        if (!std::isfinite(px) || !std::isfinite(pz)) continue;
        const int ix = static_cast<int>(px), iz = static_cast<int>(pz);
        auto mark = [&](int x0, uint32_t a) {
            if (x0 < 0 || x0 >= kShadowSide || iz < 0 || iz >= kShadowSide) return;
            uint32_t& texel = shadowImage[static_cast<size_t>(iz * kShadowSide + x0)];
            // Keeps the stronger alpha, so the soft 0x2F edge of one vertex does not lighten the
            // 0x5F core of another.
            if ((texel >> 24) < a) texel = a << 24;
        };
        mark(ix - 1, 0x2F);
        mark(ix + 1, 0x2F);
        mark(ix, 0x5F);
    }
    if (shadowTexture) shadowTexture->Update(0, 0, kShadowSide, kShadowSide, shadowImage.data(), 0, 0);
}

void CGrannyPc::DrawShadow(const Matrix& view) {
    CWorld* world = tal::CurrentWorld();
    if (!world || !world->ground || !shadowTexture) return;
    const float turn = modelAngle * 3.141592f / 180.0f;
    const float c = std::cos(turn), s = std::sin(turn);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            // This cell's fifth of the image, turned with the model about the image's centre.
            DecalUV uv;
            const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (int k = 0; k < 4; ++k) {
                // Unturned, the column dx -2 covers u 0 to 0.2 and dx 2 covers 0.8 to 1; the 0.5
                // is taken off so that the turn is about the middle.
                const float u = (static_cast<float>(dx + 2) + corners[k][0]) / 5.0f - 0.5f;
                const float v = (static_cast<float>(dy + 2) + corners[k][1]) / 5.0f - 0.5f;
                uv.uv[k][0] = u * c - v * s + 0.5f;
                uv.uv[k][1] = u * s + v * c + 0.5f;
            }
            world->ground->DrawCellTexture(view, cellX + dx, cellY + dy, kShadowColour, shadowTexture, uv);
        }
}
