/*
 * Draws one character as sprite layers placed around the projected point of its foot. Draw resets
 * the state of one drawing and passes each chosen layer to DrawLayer, which asks GetAttachOffset
 * for its place, builds the quad and then draws or queues it. The layers are tied together by
 * members: the head leaves its offset for the headgears, layerCount orders the quads, and pickBox
 * grows as body and head pass. A headgear handled before the head would therefore find a zero head
 * offset.
 */
#include "actor/FuncRenderBodyLayer.h"

#include "actor/LayerResources.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CPc.h"
#include "gamestate/CGameState.h"
#include "gamestate/CharacterQueries.h"
#include "resource/CActRes.h"
#include "resource/CImfRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "script/LuaCall.h"
#include "world/CView.h"

#include <algorithm>
#include <cstring>

namespace {

// "이팩트\orcface": the face drawn in place of the head.
constexpr const char* kFaceSpr = "\xc0\xcc\xc6\xd1\xc6\xae\\orcface.spr";
constexpr const char* kFaceAct = "\xc0\xcc\xc6\xd1\xc6\xae\\orcface.act";

// DrawLayer takes the view ids of these kinds from headBottom (2), headTop (3), headMid (4) and
// robeId (8). They hang on the head and wait in the queue instead of being drawn at once.
bool IsHeadgearKind(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 8; }

}  // namespace

LayerPlacement FuncRenderBodyLayer::Placement() const {
    LayerPlacement at;
    at.scale = layerScale;
    at.footX = footX;
    at.footY = footY;
    at.footDepth = viewPos[2];
    at.xShift = xShift;
    return at;
}

// The head's own pair is tested before the face is looked up, so a head with a missing resource
// yields false even under bit 11. After false the two outputs may be null and must not be used.
bool FuncRenderBodyLayer::GetLayerPair(int kind, CSprRes*& spr, CActRes*& act) const {
    spr = pc->GetLayerSpr(kind);
    act = pc->GetLayerAct(kind);
    if (!spr || !act) return false;
    if (kind == CPc::kHead && (pc->optionBits & (1u << 11))) {
        CResMgr& mgr = CResMgr::GetInstance();
        spr = dynamic_cast<CSprRes*>(mgr.Get(kFaceSpr));
        act = dynamic_cast<CActRes*>(mgr.Get(kFaceAct));
        return spr && act;
    }
    return true;
}

// The script gets the action relative to baseAction. The starting -1 stays when the call writes
// nothing, and DrawLayer then leaves the headgear out of the queue.
int FuncRenderBodyLayer::GetLayerPriority(int kind, int view) const {
    int priority = -1;
    CallLuaFunction(GetGameState().GetLuaMgr(), "GetLayerPriority", "ddd>d", pc->curAction - pc->baseAction, kind, view,
                    &priority);
    return priority;
}

// An offset is the parent's anchor minus the layer's own, which brings the two anchors together.
// With a body anchor at (2, -60) and a head anchor at (1, -55), the head moves by (1, -5), and
// this is kept for the headgears. A headgear anchored at (0, -50) on that head anchor gets (1, -5)
// of its own plus the head's (1, -5), so (2, -10).
void FuncRenderBodyLayer::GetAttachOffset(int kind, const CActClip*& clip, int clipIndex, CSprRes* spr, CActRes* act,
                                          const CActMotion*& motion, const CSprImage*& image, int fixedAction,
                                          int fixedFrame, int fixedPose, int& x, int& y) {
    x = y = 0;
    if (kind == CPc::kHead) {
        const CActRes* body = pc->GetLayerAct(CPc::kBody);
        const CActMotion* bodyMotion = body ? body->GetMotion(pc->curAction, pc->curMotion) : nullptr;
        if (tal::LayerAnchorsMatch(bodyMotion, motion)) {
            x = bodyMotion->attachPoints[0].x - motion->attachPoints[0].x;
            y = bodyMotion->attachPoints[0].y - motion->attachPoints[0].y;
            headOffsetX = x;
            headOffsetY = y;
        }
        return;
    }
    if (!IsHeadgearKind(kind)) return;
    CActRes* headAct = pc->GetLayerAct(CPc::kHead);
    int frame = pc->curMotion;
    // Only a frame other than the current one replaces the motion. Clip and image must change with
    // it, because the caller builds the quad from them; the earlier image stays when the new clip
    // names no sprite or its image is missing.
    if (const CActMotion* m =
            CGameState::GetActionFrame(headAct, act, pc->curAction, pc->curMotion, pc->motionStartTime, &frame);
        m && frame != pc->curMotion) {
        motion = m;
        clip = m->GetClip(clipIndex);
        if (clip->spriteIndex != -1)
            if (const CSprImage* other = spr->GetImage(clip->spriteType, clip->spriteIndex)) image = other;
    }
    const CActMotion* headMotion = nullptr;
    if (headAct)
        headMotion = fixedPose == 1 ? headAct->GetMotion(fixedAction, fixedFrame)
                                    : headAct->GetMotion(pc->curAction, pc->curMotion);
    if (tal::LayerAnchorsMatch(headMotion, motion)) {
        x = headMotion->attachPoints[0].x - motion->attachPoints[0].x;
        y = headMotion->attachPoints[0].y - motion->attachPoints[0].y;
    }
    x += headOffsetX;
    // While riding, an ignored headgear takes its height from the body anchor delta instead of the
    // head's offset; x follows the head in both cases.
    y += pc->IsHeadgearIgnoredWhileRiding(kind) ? pc->GetBaseBodyAnchorDelta(headMotion) : headOffsetY;
    // An x of 10 under a scale of 2 becomes 5, and -7 becomes -3 because the cast truncates toward
    // zero. A scale of 0 is left alone to avoid dividing by it.
    if (clip->scaleX != 1.0f && clip->scaleX != 0.0f) x = static_cast<int>(static_cast<float>(x) / clip->scaleX);
    if (clip->scaleY != 1.0f && clip->scaleY != 0.0f) y = static_cast<int>(static_cast<float>(y) / clip->scaleY);
}

void FuncRenderBodyLayer::DrawLayer(int position, int kind, const CActMotion* motion, CSprRes* spr, CActRes* act,
                                    int fixedAction, int fixedFrame, int fixedPose) {
    if (!motion) return;
    if (kind == CPc::kWeaponGlow && motion->eventId != -1) {
        // The glow's frame sound, once per frame shown.
        const std::string& name = act->GetEventName(motion->eventId);
        // Action 12, frame 3 gives 12003. The key stays the same while the frame is held, so
        // repeated draws do not start the sound again.
        const int32_t key = pc->curAction * 1000 + pc->curMotion;
        if (name.find(".wav") != std::string::npos && key != pc->glowSoundKey) {
            pc->glowSoundKey = key;
            pc->soundPending = 1;
            // One byte is held back for the terminator, so a name longer than the buffer is cut
            // instead of written past its end.
            const size_t n = std::min(name.size(), pc->soundName.size() - 1);
            std::memcpy(pc->soundName.data(), name.data(), n);
            pc->soundName[n] = '\0';
        }
    }
    const int wanted = CPc::GetLayerClipIndex(kind);
    const bool mirroredScreen = CGameState::IsGlobalMode2();
    for (size_t i = 0; i < motion->clips.size(); ++i) {
        // A shield draws all its clips; the other kinds draw the single clip chosen for them.
        if (kind != CPc::kShield && static_cast<int>(i) != wanted) continue;
        const CActClip* clip = &motion->clips[i];
        if (clip->spriteIndex == -1) continue;
        // Set before the image is looked up, so a head whose image is missing still lets the
        // filtered layers through in Draw.
        if (kind == CPc::kHead) headDrawn = 1;
        const CSprImage* image = spr->GetImage(clip->spriteType, clip->spriteIndex);
        if (!image) continue;
        int ex = 0, ey = 0;
        if (CGameState::IsJob4217To4221(pc->job)) {
            int h = pc->curAction - pc->baseAction;
            if (pc->headDir == 2) --h;
            if (pc->headDir == 1) ++h;
            // The eight directions form a ring: direction 0 with headDir 2 gives -1 and wraps to
            // 7, and direction 7 with headDir 1 gives 8 and wraps to 0.
            if (h < 0) h = 7;
            if (h > 7) h = 0;
            const int view = kind == 2 ? pc->headBottom : kind == 3 ? pc->headTop : kind == 4 ? pc->headMid
                             : kind == 8 ? pc->robeId : 0;
            int fx = 0, fy = 0;
            CallLuaFunction(GetGameState().GetLuaMgr(), "OffsetItemPos_GetOffsetForFelyn", "ddd>dd", view, h, pc->sex,
                            &fx, &fy);
            ex += fx;
            ey += fy;
        }
        // A separate pointer, since GetAttachOffset may exchange the motion while this loop still
        // walks the clips of the first one.
        const CActMotion* drawnMotion = motion;
        int ax = 0, ay = 0;
        GetAttachOffset(kind, clip, static_cast<int>(i), spr, act, drawnMotion, image, fixedAction, fixedFrame,
                        fixedPose, ax, ay);
        ex += ax;
        ey += ay;
        if ((pc->fxFlags & 0x40) && kind != CPc::kBody) {
            float sx = 0.0f, sy = 0.0f;
            pc->SpinOffset(kind, static_cast<float>(ex), static_cast<float>(ey), sx, sy);
            ex = static_cast<int>(sx);
            ey = static_cast<int>(sy);
            // The turned offset replaces the one GetAttachOffset stored, so headgears that follow
            // are hung on the head where it is drawn.
            if (kind == CPc::kHead) {
                headOffsetX = ex;
                headOffsetY = ey;
            }
        }
        LayerPlacement at = Placement();
        at.layerIndex = position;
        at.orderIndex = layerCount;
        at.extraX = static_cast<float>(ex);
        at.extraY = static_cast<float>(ey);
        LayerQuad quad;
        ScreenRect rect;
        // A clip without a quad leaves before layerCount rises, so the order indices have no gaps.
        if (!pc->ComputeLayerQuad(at, *clip, *image, quad, rect)) continue;
        if (IsHeadgearKind(kind))
            pc->NudgeHeadgearDepth(kind, quad.topDepth, quad.bottomDepth);
        else
            pc->NudgeLayerDepth(kind, quad.topDepth, quad.bottomDepth);
        const void* palette = nullptr;
        if (kind == CPc::kBody && pc->paletteId >= 1) palette = tal::LayerNamedPalette(pc->paletteName);
        if (kind == CPc::kHead && pc->headPalette >= 1) palette = tal::LayerNamedPalette(pc->headPaletteName);
        // Also reached when a named palette cannot be found, so the layer falls back to the
        // sprite's own colours.
        if (!palette) palette = spr->palette;
        uint32_t flags = kSpriteBlendOpaque;
        if (kind == 2 || kind == 3 || kind == 8) flags = kSpriteBlendTranslucent;
        if (kind == 4) flags = pc->headMid == 185 ? 0x11 : kSpriteBlendTranslucent;
        // This leaves kinds 0, 1, 5, 6 and 7, and only fully opaque quads of a copy. Mode 1
        // changes the weapon alone, mode 2 kinds 0 and 1.
        if ((kind <= 1 || kind >= 5) && kind != 8 && (quad.colour >> 24) == 255 && copyFlag == 1) {
            if (copyMode == 1 && kind == CPc::kWeapon) flags = kSpriteBlendAdditive;
            if (copyMode == 2 && kind <= 1) flags = 0x11;
        }
        // Only body and head widen the box here, so a long weapon or a tall headgear does not
        // enlarge the area for picking.
        if ((kind == CPc::kBody || kind == CPc::kHead) && pc->pickable) CRenderObject::UnionRect(pickBox, quad);
        ++layerCount;
        anyDrawn = 1;
        pc->DrawPcLayerEffects(quad, *clip, kind, palette, flags, layerScale);
        if (IsHeadgearKind(kind)) {
            const int view = kind == 2 ? pc->headBottom : kind == 3 ? pc->headTop : kind == 4 ? pc->headMid : pc->robeId;
            if (view <= 0) continue;
            const int priority = GetLayerPriority(kind, view);
            if (priority == -1) continue;
            // The quad is stored by value because its depth is replaced later, while the palette
            // is a plain pointer that must stay valid until DrawQueuedHeadgears. A second headgear
            // of the same priority is dropped.
            headgearQueue.emplace(priority, QueuedHeadgear{quad, palette, flags});
            continue;
        }
        // Under bottomHides only the head's image is left out: it has already counted as a layer
        // and joined the pick box, and its overlays are still drawn.
        if (!(kind == CPc::kHead && bottomHides)) {
            if (mirroredScreen)
                pc->DrawSpriteBillboardMirrored(quad, palette, flags, footX, footY);
            else
                pc->DrawSpriteBillboard(quad, palette, flags, 0.0f, 0.0f);
        }
        pc->DrawFxOverlays(quad, palette);
        // The robe's second pass follows the body directly, with a layer count that already
        // includes it; Draw makes the first pass before any layer.
        if (kind == CPc::kBody) pc->DrawRobe(1, layerCount, Placement());
    }
}

// With 2, 5 and 9 held, 7 goes in before 9, while 5 returns the entry already there. Duplicates
// are looked for before the capacity, so a full queue still finds them. The capacity test must
// precede the shift, which writes one entry past the current end.
std::pair<BodyHeadgearQueue::Entry*, bool> BodyHeadgearQueue::emplace(int priority,
                                                                     const QueuedBodyHeadgear& headgear) {
    Entry* at = std::lower_bound(begin(), end(), priority, [](const Entry& e, int p) { return e.first < p; });
    if (at != end() && at->first == priority) return {at, false};
    if (size_ == kCapacity) return {end(), false};
    std::move_backward(at, end(), end() + 1);
    *at = {priority, headgear};
    ++size_;
    return {at, true};
}

// All queued headgears share the greatest top and bottom depth among them, and each later one adds
// 1e-6: three get +0, +1e-6 and +2e-6. Their depths thus follow priority instead of the order in
// which the layers were met.
void FuncRenderBodyLayer::DrawQueuedHeadgears() {
    if (headgearQueue.empty()) return;
    float topMax = 0.0f, bottomMax = 0.0f;
    bool first = true;
    for (const auto& [priority, entry] : headgearQueue) {
        // Seeding from the first entry keeps the initial 0 from winning when all depths are
        // negative.
        topMax = first ? entry.quad.topDepth : std::max(topMax, entry.quad.topDepth);
        bottomMax = first ? entry.quad.bottomDepth : std::max(bottomMax, entry.quad.bottomDepth);
        first = false;
    }
    const bool mirroredScreen = CGameState::IsGlobalMode2();
    float step = 0.0f;
    for (auto& [priority, entry] : headgearQueue) {
        LayerQuad quad = entry.quad;
        quad.topDepth = topMax + step;
        quad.bottomDepth = bottomMax + step;
        if (mirroredScreen)
            pc->DrawSpriteBillboardMirrored(quad, entry.palette, entry.flags, footX, footY);
        else
            pc->DrawSpriteBillboard(quad, entry.palette, entry.flags, 0.0f, 0.0f);
        pc->DrawFxOverlays(quad, entry.palette);
        step += 1e-6f;
    }
}

void FuncRenderBodyLayer::Draw(const Matrix& view, int flag, int mode) {
    CRenderer* renderer = g_renderer;
    if (!pc || !renderer) return;
    matrix = view;
    copyFlag = flag;
    copyMode = static_cast<uint8_t>(mode);
    layerCount = headOffsetX = headOffsetY = 0;
    headDrawn = 0;
    bottomHides = tal::IsId331Or1931(pc->headTop, pc->headMid, pc->headBottom) ? 1 : 0;
    anyDrawn = 0;
    headgearQueue.clear();
    const float* p = pc->pos;
    const auto& m = matrix.m;
    // The position is a row vector times the matrix, with the translation in row 3. Placement
    // reads only the third component, as the foot's depth.
    viewPos[0] = m[0][0] * p[0] + m[1][0] * p[1] + m[2][0] * p[2] + m[3][0];
    viewPos[1] = m[0][1] * p[0] + m[1][1] * p[1] + m[2][1] * p[2] + m[3][1];
    viewPos[2] = m[0][2] * p[0] + m[1][2] * p[1] + m[2][2] * p[2] + m[3][2];
    renderer->ProjectPoint(p, matrix, &footX, &footY, &footRhw);
    // Written as a negated test so that a NaN leaves here too. The screen position is still
    // stored, but nothing is drawn.
    if (!(footRhw > 0.0f)) {
        pc->SetScreenPos(footX, footY);
        return;
    }
    layerScale = renderer->ProjectSize(footRhw);
    // Taken before the size and job factors go into layerScale, so these enlarge the layers but
    // not the sideways shift. A layerScale of 3 against a reference of 1.5 gives 2.
    pc->screenScale = SpriteScaleReference > 0.0f ? layerScale / SpriteScaleReference : layerScale;
    layerScale = pc->ScaleBySizeKind(layerScale) * CGameState::GetJobSizeFactor(pc->GetRenderJob());
    xShift = pc->screenScale * (renderer->GetWidthRatio() * static_cast<float>(pc->offsetX) * pc->zoom);
    if (pc->GetDisguiseJob() >= 1) {
        pc->DrawDisguised(0, Placement(), footRhw);
        return;
    }
    pc->DrawRobe(0, layerCount, Placement());
    imfRes = dynamic_cast<const CImfRes*>(CResMgr::GetInstance().GetByName(pc->imfName));
    // The box starts inside out, from the far screen edges to 0, so the first quad joined to it
    // sets its real bounds.
    pickBox = ScreenBox{static_cast<float>(renderer->width), static_cast<float>(renderer->height), 0.0f, 0.0f, footRhw};
    CPc::LayerRemap remap;
    for (int position = 8; position >= 0; --position) {
        bool filter = false;
        const int k = remap.Next(pc->GetLayerAtPosition(imfRes, position), filter);
        if (k < 0 || k > 8) {
            continue;
        } else if (k == 5 || k == 6 || k == 7) {
            if (!CPc::IsWeaponAction(pc->curAction)) continue;
            const int r = pc->GetRenderJob();
            if (k == 7 && (r == 4086 || r == 4087 || r == 4112)) continue;
            if ((k == 5 || k == 6) && pc->costumeFlag == 1) continue;
        } else if (k == 8) {
            if (pc->robeIsHelm != 1) continue;
        }
        if (filter && !headDrawn) continue;
        CSprRes* spr = nullptr;
        CActRes* act = nullptr;
        if (!GetLayerPair(k, spr, act)) continue;
        // The current action and frame must exist in this layer's own file; a shorter one drops
        // the layer instead of being indexed past its end.
        if (pc->curAction >= act->GetActionCount() || pc->curMotion >= act->GetMotionCount(pc->curAction)) continue;
        int fixedAction = 0, fixedFrame = 0, fixedPose = 0;
        const CActMotion* motion = pc->GetLayerMotion(k, act, fixedAction, fixedFrame, fixedPose);
        if (IsHeadgearKind(k)) {
            const CActRes* head = pc->GetLayerAct(CPc::kHead);
            const int d = head ? head->GetMotionCount(pc->curAction) : 0;
            const int c = act->GetMotionCount(pc->curAction);
            // A headgear with a whole multiple of the head's frames steps in time with it: 9
            // frames against 3 put head frame 2 on headgear frame 9 / 3 * 2 = 6.
            if (d > 0 && c > 0 && d < c && c % d == 0) motion = act->GetMotion(pc->curAction, c / d * pc->curMotion);
        }
        DrawLayer(position, k, motion, spr, act, fixedAction, fixedFrame, fixedPose);
    }
    DrawQueuedHeadgears();
    if (anyDrawn)
        pc->AddToPickTree(pickBox, footX, footY);
    else
        pc->SetScreenPos(footX, footY);
    // Not reached by a disguised character or one with no positive footRhw, since both return
    // earlier.
    pc->drawnThisFrame = 1;
}
