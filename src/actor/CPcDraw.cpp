// The player character's drawing: the four ways of drawing (layered,

#include "actor/ActorHelpers.h"
// single sprite, operator, disguise), the layer order of a direction, the
// layer motions of the riding poses, the robe's two passes, the depth
// nudges of the layers and the per-layer draw effects.
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CPc.h"
#include "actor/FuncRenderBodyLayer.h"
#include "gamestate/AccountLists.h"
#include "gamestate/CGameState.h"
#include "gamestate/CharacterQueries.h"
#include "resource/CActRes.h"
#include "resource/CImfRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "script/LuaCall.h"
#include "world/CView.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Decides whether and by which path a character is drawn, and works out the order, pose, depth and
// effects of its layers. Render settles trails, silhouette, visibility and shadow first, then
// hands over to one draw path. The paths written out here turn each clip of the current motion
// into a screen quad with ComputeLayerQuad, adjust its depth and send it off as a billboard.
// Disguise and robe quads also pass through DrawPcLayerEffects, which changes quad and blend flags
// in place and so has to run before the final draw. curAction and curMotion select the pose
// throughout, and some effect counters in the object advance per call.
tal::WorldHost* Mode() { return tal::GetWorldHost(); }

// The camera distance of the game mode; "close" is below 320.
float CameraDistance() { return Mode() ? Mode()->GetCameraDistance() : 300.0f; }

// A length given per distance grows as the camera comes closer.
float PerDistance() {
    // Without a view, or with a distance of 0 or less, the factor falls back to that of distance
    // 300, about 1.33. A distance of 200 gives 2, one of 400 gives 1.
    const CView* view = Mode() ? Mode()->GetView() : nullptr;
    return view && view->destDistance > 0.0f ? 400.0f / view->destDistance : 400.0f / 300.0f;
}

// Uses the same fallback of 300 as PerDistance, so the result is above zero and callers may divide
// by it.
float DestDistance() {
    const CView* view = Mode() ? Mode()->GetView() : nullptr;
    return view && view->destDistance > 0.0f ? view->destDistance : 300.0f;
}

// True for a character that would otherwise be hidden, while status 184 is held and option bit
// 0x40 is clear. A character that is both visible and shown is drawn normally even with the
// status.
bool SilhouetteMode(const CPc& pc) {
    return GetGameState().HasStatus(184) && !(pc.visible && pc.shown) && !(pc.optionBits & 0x40u);
}

}  // namespace

// ---- Order ----------------------------------------------------------------------

bool CPc::IsWeaponAction(int action) { return (action >= 32 && action <= 39) || (action >= 80 && action <= 95); }

// The direction is the offset of curAction from baseAction. If the two do not belong to the same
// group of eight, the offset falls outside 0 to 7 and the answer is 9.
int CPc::GetLayerAtPosition(const CImfRes* imf, int position) const {
    return LayerAtPosition(imf, curAction - baseAction, curAction, curMotion, position);
}

// Renames the layers of one pass as they come, so it depends on call order: headSeen and swapped
// carry over between calls. With the head as 1, the sequence 0, 1, 2, 3, 4 becomes 0, 1, 4, 3, 2,
// while 1, 0, 2, 3, 4 becomes 1, 4, 0, 3, 2. In both cases each layer still comes out once.
int CPc::LayerRemap::Next(int k, bool& waitsForHead) {
    if (!headSeen) headSeen = k == kHead;
    waitsForHead = false;
    if (k == 0) {
        if (headSeen) {
            // The body came after the head, so its turn goes to layer 4. The flag makes the later
            // turn of layer 2 give the body back; without it the body would be lost from the pass.
            swapped = true;
            waitsForHead = true;
            return 4;
        }
    } else if (k == 2) {
        if (swapped) return 0;
        waitsForHead = true;
        return 4;
    } else if (k == 4) {
        waitsForHead = true;
        return 2;
    } else if (k == 3) {
        waitsForHead = true;
    }
    return k;
}

// Position 0 reads the last table entry and position 8 the first. In direction 0, position 0 is
// layer 7 and position 8 is the layer with priority 1, which is layer 0 when there is no order
// file.
int CPc::LayerAtPosition(const CImfRes* imf, int direction, int curAction, int curMotion, int position) {
    // 9 lies outside the layer numbers in the tables and marks a bad direction or position.
    if (direction < 0 || direction > 7 || position < 0 || position > 8) return 9;
    const int n = 8 - position;
    // Without the head style's order file: body priority 1, head priority 0.
    auto p = [&](int layer) {
        if (!imf) return layer == 1 ? 0 : 1;
        return imf->GetLayerWithPriority(layer, curAction, curMotion);
    };
    static constexpr int kFront[9] = {-2, -1, 2, 3, 4, 8, 5, 6, 7};
    static constexpr int kBack[9] = {7, -2, -1, 2, 3, 4, 8, 5, 6};
    // Directions 0, 1, 6 and 7 use the front table. The back table differs in one way: layer 7
    // moves from the last entry to the first, and the others shift by one.
    const bool front = direction <= 1 || direction >= 6;
    const int v = front ? kFront[n] : kBack[n];
    if (v == -2) return p(1);
    if (v == -1) return p(0);
    return v;
}

// Returns the motion to draw for a layer. During certain frames of the actions from 88 up, the
// head and headgear kinds of the listed jobs take frame 0 of a plain direction instead of the
// current motion. The three outputs tell the caller which pose was substituted.
const CActMotion* CPc::GetLayerMotion(int kind, const CActRes* act, int& fixedAction, int& fixedFrame,
                                      int& fixedPose) const {
    // All three are cleared first, so fixedPose stays 0 on the ordinary path. fixedAction alone
    // cannot tell the cases apart, because direction 0 is also a valid substitute.
    fixedAction = fixedFrame = fixedPose = 0;
    const int r = const_cast<CPc*>(this)->GetRenderJob();
    const bool riding = tal::OneOf(r, {4046, 4047, 4048, 4225, 4226, 4238, 4239, 4241, 4243, 4244}) && costumeFlag == 0;
    if (riding && kind >= 1 && kind <= 4 && curAction >= 88) {
        int direction = -1;
        if (curAction <= 95) {
            const bool female = sex == 0;
            const int frameA = female ? 4 : 3, frameB = female ? 5 : 4;
            static constexpr int kPoses[4][2] = {{6, 5}, {6, 7}, {2, 1}, {2, 3}};
            // Two neighbouring actions share a row, and the frame picks the column. Action 92
            // gives row 2; for a character whose sex is not 0, frame 4 is frameB, so the layer
            // shows direction 1.
            const int row = (curAction - 88) / 2;
            if (curMotion == frameA) direction = kPoses[row][0];
            else if (curMotion == frameB) direction = kPoses[row][1];
        } else if (curMotion == 1) {
            direction = curAction <= 97 ? 0 : curAction <= 99 ? 6 : 2;
        }
        if (direction >= 0) {
            fixedAction = direction;
            fixedFrame = 0;
            fixedPose = 1;
            return act->GetMotion(direction, 0);
        }
    }
    return act->GetMotion(curAction, curMotion);
}

// Tells whether a headgear layer is to be left out while riding. It applies just to the action
// groups starting at 0, 8, 16 and 64; in any other group the headgear stays.
bool CPc::IsHeadgearIgnoredWhileRiding(int kind) {
    static constexpr int kRideBits[] = {5, 19, 21, 22, 23, 24, 25, 26};
    bool riding = costumeFlag != 0;
    for (int bit : kRideBits) riding = riding || ((optionBits >> bit) & 1u);
    if (!riding) return false;
    if (!(baseAction == 0 || baseAction == 8 || baseAction == 16 || baseAction == 64)) return false;
    const int view = kind == 3 ? headTop : kind == 4 ? headMid : headBottom;
    bool ignored = false;
    // When the script call succeeds its answer is final, even if it is false. The fixed list below
    // is the fallback, and it concerns kind 4 alone.
    if (CallLuaTableFunction(GetGameState().GetLuaMgr(), "TB_Layer_Priority", "IsIgnoredRidingState", "d>b", view,
                             &ignored))
        return ignored;
    return kind == 4 && tal::OneOf(headMid, {1582, 1656, 1669, 1705, 1715, 1741, 1754, 1756, 1757, 1804, 1812, 1815, 1818});
}

// Gives the vertical distance between the first attach point of the base job's body and that of
// the headgear, for the current action and frame. The result is 0, meaning no correction, when the
// body motion is not available, either side has no attach point, or the attributes of the two
// points differ.
int CPc::GetBaseBodyAnchorDelta(const CActMotion* headgearMotion) {
    const int base = tal::GetBaseJob(GetRenderJob());
    const std::string name = GetGameState().GetBodyActName(base, sex, costumeId, 0);
    const auto* act = dynamic_cast<const CActRes*>(CResMgr::GetInstance().GetByName(name));
    const CActMotion* body = act ? act->GetMotion(curAction, curMotion) : nullptr;
    if (!body || !headgearMotion || body->attachPoints.empty() || headgearMotion->attachPoints.empty() ||
        body->attachPoints[0].attribute != headgearMotion->attachPoints[0].attribute)
        return 0;
    return body->attachPoints[0].y - headgearMotion->attachPoints[0].y;
}

// Adjusts the depths of the quad's top and bottom edges separately, by headgear kind. Below camera
// distance 320 the three kinds get different amounts, which keeps overlapping headgear apart in
// depth. Kind 3 also gets a nudge when far, on the bottom edge alone.
void CPc::NudgeHeadgearDepth(int kind, float& topDepth, float& bottomDepth) const {
    const bool close = CameraDistance() < 320.0f;
    switch (kind) {
        case 2:
            if (close) topDepth += 2.7e-5f, bottomDepth += 2.7e-5f;
            break;
        case 3:
            if (close)
                topDepth += 4e-5f, bottomDepth += 1e-4f;
            else
                bottomDepth += 4.5e-5f;
            break;
        case 4:
            if (close) topDepth += 3e-5f, bottomDepth += 3e-5f;
            break;
        default:
            break;
    }
}

// The head is moved just at close range, the weapon at any distance and by ten times as much.
// Other kinds keep their depth.
void CPc::NudgeLayerDepth(int kind, float& topDepth, float& bottomDepth) const {
    if (kind == kHead && CameraDistance() < 320.0f) {
        topDepth += 6e-6f;
        bottomDepth += 6e-6f;
    } else if (kind == kWeapon) {
        topDepth += 6e-5f;
        bottomDepth += 6e-5f;
    }
}

// ---- Drawing ------------------------------------------------------------------------

void CPc::DrawLayers(const Matrix& view, int copyFlag, int copyMode) {
    FuncRenderBodyLayer draw(this);
    draw.Draw(view, copyFlag, copyMode);
}

void CPc::Render(const Matrix& view) {
    tal::EffectHost& effects = tal::GetEffectHost();
    // The trails come before the visibility tests, so a hidden character still passes through
    // here. The two tests are independent and both calls can happen in one frame.
    if (optionBits & (1u << 14)) effects.DrawFootprintTrail(this, 1);
    if (fxFlags & 0x8000) effects.DrawFootprintTrail(this, 2);
    // This has to precede the visible test, which would otherwise return before the hidden
    // character is drawn. It draws the layers with the colour set to black and skips the shadow.
    if (SilhouetteMode(*this)) {
        SetColor(-1, 0, 0, 0);
        DrawLayers(view, 0, 0);
        return;
    }
    if (!visible) {
        // Nothing is drawn, but the screen position is still brought up to date.
        UpdateScreenPos(view);
        return;
    }
    const int r = GetRenderJob();
    // The dead cast no shadow, and the sitting do so just for these four jobs. The shown test
    // comes afterwards, so a character that is visible but not shown still has its shadow.
    if (state != kDead && (state != kSit || tal::OneOf(r, {4048, 4238, 4243, 4244}))) DrawShadow(view, zoom);
    if (!shown) return;
    if (tal::IsBuiltInOperatorAccount(gid))
        DrawOperatorSprite(view);
    else if (singleSprite)
        DrawSprite(view, false);
    else
        DrawLayers(view, 0, 0);
}

// Draws the body sprite alone, projected from the world position. Clips without a sprite or a
// usable quad are skipped.
void CPc::DrawOperatorSprite(const Matrix& view) {
    CRenderer* renderer = g_renderer;
    if (!renderer) return;
    float footX = 0.0f, footY = 0.0f, rhw = 0.0f;
    renderer->ProjectPoint(pos, view, &footX, &footY, &rhw);
    const float s = renderer->ProjectSize(rhw);
    screenScale = SpriteScaleReference > 0.0f ? s / SpriteScaleReference : s;
    CActRes* act = layerAct[kBody];
    CSprRes* spr = layerSpr[kBody];
    // The test is written as not greater than zero so that a NaN is refused as well, and it
    // protects the division by rhw below. The frame check keeps curMotion within the action before
    // its motion is fetched.
    if (!act || !spr || !(rhw > 0.0f) || curMotion >= act->GetMotionCount(curAction)) {
        SetScreenPos(footX, footY);
        return;
    }
    LayerPlacement at;
    at.scale = ScaleBySizeKind(s) * CGameState::GetJobSizeFactor(GetRenderJob());
    at.footX = footX;
    at.footY = footY;
    at.footDepth = 1.0f / rhw;
    at.xShift = screenScale * renderer->GetWidthRatio() * static_cast<float>(offsetX) * zoom;
    const void* palette = LayerPalette(spr);
    // The box starts inside out, with the screen size as its minimum and 0 as its maximum, so the
    // first quad joined to it sets real bounds.
    ScreenBox box{static_cast<float>(renderer->width), static_cast<float>(renderer->height), 0.0f, 0.0f, rhw};
    int drawn = 0;
    const CActMotion* motion = act->GetMotion(curAction, curMotion);
    for (const CActClip& clip : motion->clips) {
        if (clip.spriteIndex == -1) continue;
        const CSprImage* image = spr->GetImage(clip.spriteType, clip.spriteIndex);
        if (!image) continue;
        // drawn counts accepted quads, so skipped clips leave no gaps in the order numbers.
        at.layerIndex = at.orderIndex = drawn;
        LayerQuad quad;
        ScreenRect rect;
        if (!ComputeLayerQuad(at, clip, *image, quad, rect)) continue;
        ++drawn;
        if (pickable) UnionRect(box, quad);
        DrawSpriteBillboard(quad, palette, kSpriteBlendOpaque, 0.0f, 0.0f);
    }
    if (drawn)
        AddToPickTree(box, footX, footY);
    else
        SetScreenPos(footX, footY);
}

// Draws the body resources as the disguise, using the placement handed in by the caller. It does
// nothing when GetDisguiseJob is negative.
void CPc::DrawDisguised(int layerIndex, const LayerPlacement& base, float footRhw) {
    const float footX = base.footX, footY = base.footY;
    if (GetDisguiseJob() < 0) return;
    CActRes* act = layerAct[kBody];
    CSprRes* spr = layerSpr[kBody];
    if (!act || !spr) {
        SetScreenPos(footX, footY);
        return;
    }
    // Holds the last frame of the action for this state. An action of 8 frames stops at 7, and the
    // lower bound keeps an empty one at 0. Both values are written to the object, so they last
    // beyond this draw.
    if (state == kDead || stateLocked) {
        curAction = GetMonsterActionGroup(state);
        curMotion = std::max(act->GetMotionCount(curAction) - 1, 0);
    }
    const CActMotion* motion = act->GetMotion(curAction, curMotion);
    // A motion without clips is replaced by the same frame of action 0.
    if (motion->clips.empty()) motion = act->GetMotion(0, curMotion);
    CRenderer* renderer = g_renderer;
    ScreenBox box{static_cast<float>(renderer ? renderer->width : 640), static_cast<float>(renderer ? renderer->height : 480),
                  0.0f, 0.0f, footRhw};
    const int disguise = GetDisguiseJob();
    const bool mirroredScreen = CGameState::IsGlobalMode2();
    const void* palette = spr->palette;
    for (size_t i = 0; i < motion->clips.size(); ++i) {
        const CActClip& clip = motion->clips[i];
        if (clip.spriteIndex == -1) continue;
        const CSprImage* image = spr->GetImage(clip.spriteType, clip.spriteIndex);
        if (!image) continue;
        LayerPlacement at = base;
        // Job 1708 gives each clip an order number of its own; for other disguises all clips share
        // that of the layer.
        at.layerIndex = at.orderIndex = disguise == 1708 ? static_cast<int>(i) : layerIndex;
        LayerQuad quad;
        ScreenRect rect;
        if (!ComputeLayerQuad(at, clip, *image, quad, rect)) continue;
        if (disguise == 1708) {
            if (state == kStand && i == 1) {
                quad.topDepth += 8e-6f;
                quad.bottomDepth += 8e-5f;
            }
        } else if (CameraDistance() <= 320.0f) {
            quad.topDepth -= 2.5e-6f;
            quad.bottomDepth -= 2.5e-6f;
        }
        // Passes on a quarter of the quad's width, so a quad 120 wide reports 30.
        RaiseDisguiseLevel(static_cast<int>((quad.right - quad.left) / 4.0f));
        // The pick box is joined before the effects run, so shaking and vertical shifts do not
        // move the area that can be picked.
        if (pickable) UnionRect(box, quad);
        uint32_t flags = kSpriteBlendOpaque;
        DrawPcLayerEffects(quad, clip, 0, palette, flags, base.scale);
        if (mirroredScreen)
            DrawSpriteBillboardMirrored(quad, palette, flags, footX, footY);
        else
            DrawSpriteBillboard(quad, palette, flags, 0.0f, 0.0f);
        DrawFxOverlays(quad, palette);
    }
    AddToPickTree(box, footX, footY);
    drawnThisFrame = 1;
}

// Draws the robe in the one pass, 0 or 1, that matches the script's answer. The caller's
// layerCount is both the order number used and a running counter. Actions 64 to 71 show no robe.
void CPc::DrawRobe(int pass, int& layerCount, const LayerPlacement& base) {
    if (robeId <= 0 || robeIsHelm == 1 || (curAction >= 64 && curAction <= 71)) return;
    CGameState& game = GetGameState();
    const int r = GetRenderJob();
    // Stays the answer if the script call leaves it untouched, which puts the robe in pass 1.
    bool onTop = true;
    if (game.m_looks.own.newLayerOrder) {
        int unused = 0;
        CallLuaFunction(game.GetLuaMgr(), "_New_DrawOnTop", "ddddd>bd", robeId, sex,
                        costumeFlag ? CGameState::GetVariantJob(r) : r, curAction, curMotion, &onTop, &unused);
    } else {
        CallLuaFunction(game.GetLuaMgr(), "DrawOnTop", "ddddd>b", robeId, sex, job, curAction, curMotion, &onTop);
    }
    const int answer = onTop ? 1 : 0;
    if (pass != answer) {
        // The pass that does not draw still uses up a number, so the layers after it are counted
        // the same way.
        ++layerCount;
        return;
    }
    if (sex == 0 && (r == 4086 || r == 4087 || r == 4112)) return;
    CResMgr& mgr = CResMgr::GetInstance();
    const std::string sprName = game.GetRobeSprName(r, sex, robeId, costumeFlag != 0);
    const std::string actName = game.GetRobeActName(r, sex, robeId, costumeFlag != 0);
    if (sprName.empty() || actName.empty() || !mgr.ExistsByName(sprName) || !mgr.ExistsByName(actName)) return;
    auto* spr = dynamic_cast<CSprRes*>(mgr.GetByName(sprName));
    auto* act = dynamic_cast<CActRes*>(mgr.GetByName(actName));
    if (!spr || !act) return;
    // Standing and sitting start from frame 0, since curMotion can hold a head direction there
    // (see message 100 in SendMsg). GetActionFrame may then replace the frame, working from the
    // head's action resource.
    int frame = (curAction <= 7 || (curAction >= 16 && curAction <= 22)) ? 0 : curMotion;
    int synced = frame;
    if (CGameState::GetActionFrame(layerAct[kHead], act, curAction, frame, motionStartTime, &synced)) frame = synced;
    const CActMotion* motion = act->GetMotion(curAction, frame);
    const int pulse = game.GetPulseAlpha(robeId);
    const bool mirroredScreen = CGameState::IsGlobalMode2();
    const CView* view = Mode() ? Mode()->GetView() : nullptr;
    bool drew = false;
    for (const CActClip& original : motion->clips) {
        if (original.spriteIndex == -1) continue;
        const CSprImage* image = spr->GetImage(original.spriteType, original.spriteIndex);
        if (!image) continue;
        // The clip is copied because its alpha is about to change, and the original belongs to the
        // loaded resource. The pulse is clamped before the cast; 300 becomes 255 instead of
        // wrapping to 44.
        CActClip clip = original;
        clip.colour[3] = static_cast<uint8_t>(std::clamp(pulse, 0, 255));
        LayerPlacement at = base;
        at.layerIndex = at.orderIndex = layerCount;
        LayerQuad quad;
        ScreenRect rect;
        if (!ComputeLayerQuad(at, clip, *image, quad, rect)) continue;
        // In pass 0 the depth goes down, while the lift for pass 1 further below goes up, so the
        // two passes are pushed in opposite directions.
        if (pass == 0 && view && view->latitude >= -40.0f) {
            quad.topDepth -= 6.5e-6f;
            quad.bottomDepth -= 6.5e-6f;
        }
        if (curAction >= 58 && curAction <= 61) {
            quad.topDepth += 6.5e-6f;
            quad.bottomDepth += 6.5e-6f;
        }
        if (pass == 1 && tal::IsTopLayer(robeId)) {
            const float lift = CameraDistance() < 320.0f ? 2.51e-4f : 1.1e-4f;
            quad.topDepth += lift;
            quad.bottomDepth += lift;
        }
        uint32_t flags = (quad.colour >> 24) < 255 ? kSpriteBlendTranslucent : kSpriteBlendOpaque;
        DrawPcLayerEffects(quad, clip, 0, spr->palette, flags, base.scale);
        if (mirroredScreen)
            DrawSpriteBillboardMirrored(quad, spr->palette, flags, base.footX, base.footY);
        else
            DrawSpriteBillboard(quad, spr->palette, flags, 0.0f, 0.0f);
        drew = true;
    }
    // Counts the robe once however many clips it has, as they all used the same number. A robe
    // with no drawn clip takes none.
    if (drew) ++layerCount;
}

// Applies the fxFlags effects to one layer quad. Extra copies are drawn at once from the quad as
// it came in; after that the quad itself is shifted and recoloured for the caller to draw. Later
// steps override earlier ones, for example in colour and flags.
void CPc::DrawPcLayerEffects(LayerQuad& quad, const CActClip& clip, int kind, const void* palette, uint32_t& flags,
                             float layerScale) {
    if (SilhouetteMode(*this)) return;
    const uint32_t fx = fxFlags;
    if ((fx & 0x1) && kind <= 4) flags = kSpriteBlendAdditive;
    if ((fx & 0x2) && kind == kWeapon) flags = kSpriteBlendAdditive;
    if ((fx & 0x4) && kind == kWeapon) {
        // The toggle flips on each weapon quad that comes through, so every second one gets the
        // additional additive copy.
        if (weaponFlicker == 0) {
            DrawSpriteBillboard(quad, palette, kSpriteBlendAdditive, 0.0f, 0.0f);
            weaponFlicker = 1;
        } else {
            weaponFlicker = 0;
        }
    }
    const int r = GetRenderJob();
    int bob = 0;
    if (tal::OneOf(r, {4048, 4238, 4243, 4244})) {
        bob = BobOffset();
        if (r == 4048) bob = BobOffset();
    }
    const float per = PerDistance();
    // A mirrored quad has left greater than right. The margin signs swap for it, otherwise growing
    // would make it narrower.
    const bool mirrored = quad.left > quad.right;
    auto grown = [&](float margin, float marginY) {
        LayerQuad c = quad;
        c.top -= marginY;
        c.bottom += marginY;
        c.left += mirrored ? margin : -margin;
        c.right += mirrored ? -margin : margin;
        return c;
    };
    if ((fx & 0x8) && kind <= 4 && !(fx & (0x10000 | 0x20000))) {
        // The phase runs from 0 to 181 and starts over, advancing per layer quad and not per
        // frame. At phase 90 the sine is 1, so with a distance of 400 the rings are 4 and 7 wide;
        // at phase 0 they are 3 and 5.
        pulsePhase = static_cast<uint8_t>(pulsePhase >= 181 ? 0 : pulsePhase + 1);
        const float sine = GetSin(pulsePhase);
        const struct {
            float margin;
            uint32_t colour;
        } rings[2] = {{(sine + 3.0f) * per, 0x64FFFFFFu}, {(2.0f * sine + 5.0f) * per, 0x78FFFFFFu}};
        for (const auto& ring : rings) {
            LayerQuad c = grown(ring.margin, ring.margin - static_cast<float>(bob));
            c.colour = ring.colour;
            c.topDepth = quad.topDepth - 5e-5f;
            c.bottomDepth = quad.bottomDepth - 5e-5f;
            c.rotation = clip.angle + rotationOffset;
            DrawSpriteBillboard(c, palette, kSpriteBlendAdditive, 0.0f, 0.0f);
        }
    }
    if ((fx & (0x800 | 0x80000)) && !(fx & 0x20000)) {
        const float cx = (quad.left + quad.right) / 2.0f;
        const float width = quad.right - quad.left, height = quad.bottom - quad.top;
        for (int i = 1; i <= 2; ++i) {
            // The copies are 1 and 2 percent larger, centred sideways but standing on the same
            // bottom edge, so they grow upward. A quad 100 high rises by 1 and then 2.
            const float f = 1.0f + 0.01f * static_cast<float>(i);
            LayerQuad c = quad;
            c.left = cx - width * f / 2.0f;
            c.right = cx + width * f / 2.0f;
            c.top = quad.bottom - height * f;
            const float lo = std::min(c.left, c.right), hi = std::max(c.left, c.right);
            const float w = g_renderer ? static_cast<float>(g_renderer->width) : 640.0f;
            const float h = g_renderer ? static_cast<float>(g_renderer->height) : 480.0f;
            if (c.top >= h || c.bottom <= 0.0f || lo >= w || hi <= 0.0f) continue;
            // If both flag bits are set, 0x800 decides the colour.
            c.colour = static_cast<uint32_t>(glowAlpha) << 24 | ((fx & 0x800) ? 0x3737FFu : 0x056405u);
            c.topDepth += 1e-5f + 5e-6f * (3.0f * static_cast<float>(i));
            c.bottomDepth += 1e-5f + 5e-6f * (3.0f * static_cast<float>(i));
            DrawSpriteBillboard(c, palette, kSpriteBlendAdditive, 0.0f, 0.0f);
        }
    }
    (void)layerScale;
    if (!(fx & (0x10000 | 0x20000))) {
        DrawAfterImages(quad, palette, 4.0f, bob);
        DrawRings(quad, palette, flags);
    }
    // Comes after the glow, after-images and rings, so those copies do not shake with the layer.
    ShakeQuad(quad);
    if (fx & 0x10000) {
        const float n = fxTimer;
        quad.top -= n * 20.0f * per;
        quad.bottom -= n * 20.0f * per;
        // The layer rises and fades together. At timer 5 the alpha is 155 and the rise is 100
        // times the distance factor; from 13 on the alpha would be negative and is held at 0.
        quad.colour = static_cast<uint32_t>(std::max(0, 255 - 20 * static_cast<int>(fxTimer))) << 24 | 0xFFFFFFu;
    }
    if (fx & 0x20000) {
        const int n = fxTimer2;
        // The reverse movement: the layer starts 500 units up, scaled by distance, and comes down
        // 20 per step until it rests at step 25. The lower bound keeps it from sinking further.
        const float rise = std::max(0.0f, (500.0f - 20.0f * static_cast<float>(n)) * per);
        quad.top -= rise;
        quad.bottom -= rise;
        const int alpha = n < 10 ? 0 : n <= 25 ? 17 * n + 86 : 255;
        quad.colour = static_cast<uint32_t>(std::min(alpha, 255)) << 24 | (quad.colour & 0xFFFFFFu);
    }
    if (bob != 0) {
        quad.top -= static_cast<float>(bob);
        quad.bottom -= static_cast<float>(bob);
    }
    // Moves the quad down by an amount that shrinks with distance, 80 at 300 and 60 at 400. Kinds
    // 1 to 4 are just moved; the rest also become a faint additive grey, replacing any colour set
    // above.
    if (fx & 0x100000) {
        if (kind == 0 || kind > 4) {
            quad.colour = 0x1E373737u;
            flags = kSpriteBlendAdditive;
        }
        quad.top += 24000.0f / DestDistance();
        quad.bottom += 24000.0f / DestDistance();
    }
}
