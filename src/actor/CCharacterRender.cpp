/*
 * Builds a figure out of sprite layers: shadow, robe, body, head and headgear. ComposeForWindow
 * and ComposeForWorld set up the camera, the foot point and the scale, and both hand over to
 * Compose. Compose loads the resources of the slots, walks the layer positions for the current
 * action and frame, lines up the anchors and collects quads in drawing order. Body and head are
 * put out at once, while headgears wait until their script priorities are known. Depths grow
 * towards the viewer, and small additions to them settle which layer covers which.
 */
#include "actor/CCharacterRender.h"

#include "actor/LayerResources.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CPc.h"
#include "gamestate/CGameState.h"
#include "gamestate/CharacterQueries.h"
#include "gamestate/PlayerValues.h"
#include "resource/CActRes.h"
#include "resource/CImfRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "script/LuaCall.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <map>

namespace {

constexpr float kDegrees = 3.141592f / 180.0f;

// Null for an empty name and for a resource of another type, so callers have to test the result.
template <class T>
T* Fetch(const std::string& name) {
    if (name.empty()) return nullptr;
    return dynamic_cast<T*>(CResMgr::GetInstance().GetByName(name));
}

bool Exists(const std::string& name) { return !name.empty() && CResMgr::GetInstance().ExistsByName(name); }

// Slots that hang on the head's anchor and are held back in Compose until they can be sorted by
// priority.
bool IsHeadgear(int slot) { return slot == 2 || slot == 3 || slot == 4 || slot == 8; }

// Without a world host the 300 counts as close, being under the 320 that Compose tests.
float CurrentCameraDistance() {
    tal::WorldHost* mode = tal::GetWorldHost();
    return mode ? mode->GetCameraDistance() : 300.0f;
}

// The fallback of -45 lies below the -40 limit in ComposeRobe, so without a view the back robe
// keeps its depth.
float CameraLatitude() {
    tal::WorldHost* mode = tal::GetWorldHost();
    const CView* view = mode ? mode->GetView() : nullptr;
    return view ? view->latitude : -45.0f;
}

}  // namespace

CCharacterRender::CCharacterRender(int width, int height) : viewWidth(width), viewHeight(height) {}

CCharacterRender::~CCharacterRender() = default;

// A robe has to be set through here, because helmRobe must match it: it decides whether the robe
// is loaded as a headgear slot or drawn by ComposeRobe. If the script gives no answer it counts as
// an ordinary robe.
void CCharacterRender::SetRobe(int robeId) {
    robe = robeId;
    bool helm = false;
    CallLuaTableFunction(GetGameState().GetLuaMgr(), "TB_Layer_Priority", "IsHelmRobe", "d>b", robeId, &helm);
    helmRobe = helm ? 1 : 0;
}

// Body and head carry no item and give 0.
int CCharacterRender::ItemOf(int slot) const {
    switch (slot) {
        case kBottom: return bottom;
        case kTop: return top;
        case kMiddle: return middle;
        case kRobeAsHeadgear: return robe;
        default: return 0;
    }
}

// Collects the resource names for each slot first and fetches them at the end. The body follows
// the variant job, while the accessories keep the plain one, and a mount is considered for a
// window figure alone.
void CCharacterRender::LoadSlots(bool window) {
    CGameState& game = GetGameState();
    const int bodyJob = variantJob ? CGameState::GetVariantJob(job) : job;
    const int mount = window ? GetPlayerValues().mountVariant : 0;
    std::array<std::string, kSlotCount> actNames, sprNames;
    if (window && job == 22) {
        actNames[kBody] = tal::GetSpecialBodyName(0, headJob, 22, sex);
        sprNames[kBody] = tal::GetSpecialBodyName(1, headJob, 22, sex);
    } else {
        actNames[kBody] = game.GetBodyActName(bodyJob, sex, costume, mount);
        sprNames[kBody] = game.GetBodySprName(bodyJob, sex, costume, mount);
    }
    // The name lookups receive a pointer to this copy, so whatever they write there leaves head
    // untouched.
    int hair = head;
    actNames[kHead] = game.GetHeadActName(headJob, sex, &hair);
    sprNames[kHead] = game.GetHeadSprName(headJob, sex, &hair);
    for (int slot : {kBottom, kTop, kMiddle}) {
        actNames[slot] = game.GetAccessoryActName(job, sex, head, ItemOf(slot));
        sprNames[slot] = game.GetAccessorySprName(job, sex, head, ItemOf(slot));
    }
    if (helmRobe) {
        actNames[kRobeAsHeadgear] = game.GetAccessoryActName(job, sex, head, robe);
        sprNames[kRobeAsHeadgear] = game.GetAccessorySprName(job, sex, head, robe);
    }
    // Slots without a name are overwritten with null too, so no resource of an earlier look stays
    // behind.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        acts[slot] = Fetch<CActRes>(actNames[slot]);
        sprs[slot] = Fetch<CSprRes>(sprNames[slot]);
    }
}

// Tells which ComposeRobe pass draws the robe: true for the one after the body, false for the one
// before it. The newer script function is given the variant job and returns a second value that is
// not used; without an answer the robe goes on top.
bool CCharacterRender::QueryDrawOnTop() const {
    CGameState& game = GetGameState();
    bool onTop = true;
    bool answered;
    if (game.m_looks.own.newLayerOrder) {
        int unused = 0;
        answered = CallLuaFunction(game.GetLuaMgr(), "_New_DrawOnTop", "ddddd>bd", robe, sex,
                                   variantJob ? CGameState::GetVariantJob(job) : job, action, motion, &onTop, &unused);
    } else {
        answered = CallLuaFunction(game.GetLuaMgr(), "DrawOnTop", "ddddd>b", robe, sex, job, action, motion, &onTop);
    }
    return answered ? onTop : true;
}

bool CCharacterRender::IsIgnoredRidingLayer(int slot) const {
    // Rounds down to the first of a block of eight actions, so 19 gives 16. Blocks other than 0,
    // 8, 16 and 64 never ignore a layer.
    const int group = action - action % 8;
    if (group != 0 && group != 8 && group != 16 && group != 64) return false;
    const int item = slot == kTop ? top : slot == kMiddle ? middle : bottom;
    bool ignored = false;
    if (CallLuaTableFunction(GetGameState().GetLuaMgr(), "TB_Layer_Priority", "IsIgnoredRidingState", "d>b", item,
                             &ignored) &&
        ignored)
        return true;
    // Used when the script does not say the item is ignored. The list concerns the middle slot
    // alone, and from the last block it accepts action 64 but not 65 to 71.
    static constexpr int kRidingMiddles[] = {1582, 1656, 1669, 1705, 1715, 1741, 1754, 1756, 1757, 1804, 1812, 1815, 1818};
    const bool listed = std::find(std::begin(kRidingMiddles), std::end(kRidingMiddles), middle) != std::end(kRidingMiddles);
    return slot == kMiddle && listed && (group == 0 || group == 8 || group == 16 || action == 64);
}

// The height difference between the unmounted base job's body anchor and the head's anchor: -60
// against -50 gives -10. It replaces headOffsetY for ignored riding layers, and is 0 when the
// anchors do not match.
int CCharacterRender::GetBaseBodyAnchorDelta(const CActMotion* headMotion) const {
    const int base = tal::GetBaseJob(job);
    const auto* act = Fetch<CActRes>(GetGameState().GetBodyActName(base, sex, costume, 0));
    const CActMotion* body = act ? act->GetMotion(action, motion) : nullptr;
    if (!tal::LayerAnchorsMatch(body, headMotion)) return 0;
    return body->attachPoints[0].y - headMotion->attachPoints[0].y;
}

// A quad that could not be made is left out, so the list holds no null pointers.
void CCharacterRender::Append(Output& out, const LayerQuad& quad, const void* palette, uint32_t flags) {
    if (RPQuad* rp = CRenderObject::MakeSpriteQuad(quad, palette, flags)) out.quads.emplace_back(flags, rp);
}

std::vector<RPQuad*> CCharacterRender::ComposeForWindow() {
    std::vector<RPQuad*> quads;
    CRenderer* renderer = g_renderer;
    if (!renderer) return quads;
    Matrix rotation;
    // Pitch is applied before yaw. With both at 0 the eye sits at z -cameraDistance; the angles
    // then move it around the origin, while it looks at position.
    rotation.MakeXRotation(cameraPitch * kDegrees);
    rotation.AppendYRotation(cameraYaw * kDegrees);
    const Vector3 eye = rotation.TransformPoint(Vector3{0.0f, 0.0f, -cameraDistance});
    Matrix view;
    view.LookAt(eye, Vector3{position[0], position[1], position[2]}, Vector3{up[0], up[1], up[2]});
    float rhw = 0.0f;
    renderer->ProjectPointInViewport(position, view, &footX, &footY, &rhw, static_cast<float>(viewWidth) + viewOffsetX,
                                     static_cast<float>(viewHeight) + viewOffsetY);
    // Written as a negation so that a NaN is turned away along with zero and negative values.
    if (!(rhw > 0.0f)) return quads;
    Output out;
    out.window = true;
    view_ = view;
    scale = renderer->ProjectSize(rhw) * CGameState::GetJobSizeFactor(job);
    Compose(view, out);
    // The blend flags are dropped here; a window caller receives the quads in drawing order.
    for (const auto& [flags, quad] : out.quads) quads.push_back(quad);
    return quads;
}

std::vector<std::pair<uint32_t, RPQuad*>> CCharacterRender::ComposeForWorld(bool pick, bool& pickable) {
    pickable = false;
    screenX = screenY = 0;
    CRenderer* renderer = g_renderer;
    tal::WorldHost* mode = tal::GetWorldHost();
    const CView* camera = mode ? mode->GetView() : nullptr;
    if (!renderer || !camera) return {};
    float rhw = 0.0f;
    renderer->ProjectPoint(position, camera->viewMatrix, &footX, &footY, &rhw);
    // Set before the depth test, so the caller has a foot point even when nothing is drawn.
    screenX = static_cast<int>(footX);
    screenY = static_cast<int>(footY);
    if (!(rhw > 0.0f)) return {};
    Output out;
    out.pick = pick;
    scale = renderer->ProjectSize(rhw) * CGameState::GetJobSizeFactor(job);
    // Starts inside out, with the near corner at the far screen edges and the far corner at 0, so
    // that the first UnionRect takes on the bounds of its quad.
    pickBox = ScreenBox{static_cast<float>(renderer->width), static_cast<float>(renderer->height), 0.0f, 0.0f, rhw};
    Compose(camera->viewMatrix, out);
    pickable = out.onScreen;
    // out.quads is a member of a local, which the language does not move on return by itself;
    // without std::move the vector would be copied.
    return std::move(out.quads);
}

// Expects footX, footY and scale to be set by the caller. Shadow and back robe come first, then
// the layers from position 8 down to 0, and last the sorted headgears.
void CCharacterRender::Compose(const Matrix& view, Output& out) {
    CGameState& game = GetGameState();
    const auto& m = view.m;
    const float* p = position;
    // The foot's distance along the view axis: the position times the third column of the view
    // matrix.
    footDepth = m[0][2] * p[0] + m[1][2] * p[1] + m[2][2] * p[2] + m[3][2];
    figure.screenScale = SpriteScaleReference > 0.0f ? scale / SpriteScaleReference : scale;
    figure.groundLit = 0;
    layerCount = 0;
    if (shadow) ComposeShadow(view, out);
    const auto* imf = Fetch<CImfRes>(game.GetImfName(headJob, sex, head));
    ComposeRobe(0, out);
    LoadSlots(out.window);
    const bool hideHead = tal::IsId331Or1931(top, middle, bottom);
    const bool close = CurrentCameraDistance() < 320.0f;
    struct Kept {
        LayerQuad quad;
        const void* palette;
        uint32_t flags;
    };
    std::map<int, Kept> headgears;
    bool headReached = false;
    CPc::LayerRemap remap;
    for (int position = 8; position >= 0; --position) {
        bool filter = false;
        const int k = remap.Next(CPc::LayerAtPosition(imf, action % 8, action, motion, position), filter);
        // Slots 5 to 7 are not drawn here, and the range test also protects the array accesses
        // below.
        if (k < 0 || k > 8 || (k >= 5 && k <= 7)) continue;
        // A layer marked by the remap is passed over until the head has been reached.
        if (filter && !headReached) continue;
        CActRes* act = acts[static_cast<size_t>(k)];
        CSprRes* spr = sprs[static_cast<size_t>(k)];
        if (!act || !spr || motion >= act->GetMotionCount(action)) continue;
        const CActMotion* layerMotion = act->GetMotion(action, motion);
        if (IsHeadgear(k)) {
            // A headgear may have several frames for each head frame. With 3 head frames and 12 of
            // its own, head frame 2 shows headgear frame 12 / 3 * 2 = 8. Counts that do not divide
            // evenly keep the plain frame.
            const CActRes* headAct = acts[kHead];
            const int d = headAct ? headAct->GetMotionCount(action) : 0;
            const int c = act->GetMotionCount(action);
            if (d > 0 && c > 0 && d < c && c % d == 0) layerMotion = act->GetMotion(action, c / d * motion);
        }
        if (!layerMotion) continue;
        const int clipIndex = CPc::GetLayerClipIndex(k);
        if (clipIndex >= static_cast<int>(layerMotion->clips.size())) continue;
        const CActClip* clip = &layerMotion->clips[static_cast<size_t>(clipIndex)];
        if (clip->spriteIndex == -1) continue;
        if (k == kHead) headReached = true;
        const CSprImage* image = spr->GetImage(clip->spriteType, clip->spriteIndex);
        int dx = 0, dy = 0;
        if (CGameState::IsJob4217To4221(job))
            CallLuaFunction(game.GetLuaMgr(), "OffsetItemPos_GetOffsetForFelyn", "ddd>dd", ItemOf(k), action % 8, sex,
                            &dx, &dy);
        CActRes* headAct = acts[kHead];
        const CActMotion* headMotion = headAct ? headAct->GetMotion(action, motion) : nullptr;
        if (k == kHead) {
            const auto* anchor = out.window && job == 22
                                     ? Fetch<CActRes>(tal::GetSpecialBodyName(0, headJob, 22, sex))
                                     : Fetch<CActRes>(game.GetBodyActName(
                                           variantJob ? CGameState::GetVariantJob(job) : job, sex, costume, 0));
            const CActMotion* bodyMotion = anchor ? anchor->GetMotion(action, motion) : nullptr;
            // Moves the head so that its anchor falls on the body's. The sum is kept in
            // headOffsetX and headOffsetY because the headgears add it to their own, so they
            // depend on the head being placed before them.
            if (tal::LayerAnchorsMatch(bodyMotion, layerMotion)) {
                dx += bodyMotion->attachPoints[0].x - layerMotion->attachPoints[0].x;
                dy += bodyMotion->attachPoints[0].y - layerMotion->attachPoints[0].y;
            }
            headOffsetX = dx;
            headOffsetY = dy;
        } else if (IsHeadgear(k)) {
            // If the synchronised frame differs from the current one, motion, clip and image are
            // all exchanged, so the anchor used below belongs to the frame that is shown.
            int frame = motion;
            if (const CActMotion* synced = CGameState::GetActionFrame(headAct, act, action, motion, 0, &frame);
                synced && frame != motion) {
                layerMotion = synced;
                if (clipIndex < static_cast<int>(synced->clips.size())) {
                    clip = &synced->clips[static_cast<size_t>(clipIndex)];
                    image = clip->spriteIndex != -1 ? spr->GetImage(clip->spriteType, clip->spriteIndex) : nullptr;
                }
            }
            if (tal::LayerAnchorsMatch(headMotion, layerMotion)) {
                dx += headMotion->attachPoints[0].x - layerMotion->attachPoints[0].x;
                dy += headMotion->attachPoints[0].y - layerMotion->attachPoints[0].y;
            }
            // The offsets chain from headgear to head to body: a headgear 2 above the head's
            // anchor, on a head moved up by 5, ends at -7.
            dx += headOffsetX;
            dy += IsIgnoredRidingLayer(k) ? GetBaseBodyAnchorDelta(headMotion) : headOffsetY;
            // Divides the offset by the clip's own scale, so 10 at scale 2 becomes 5. A scale of 0
            // is left out to avoid dividing by it.
            if (clip->scaleX != 1.0f && clip->scaleX != 0.0f) dx = static_cast<int>(static_cast<float>(dx) / clip->scaleX);
            if (clip->scaleY != 1.0f && clip->scaleY != 0.0f) dy = static_cast<int>(static_cast<float>(dy) / clip->scaleY);
        }
        if (!image) continue;
        LayerPlacement at;
        at.layerIndex = position;
        at.orderIndex = layerCount;
        at.scale = scale;
        at.footX = footX;
        at.footY = footY;
        at.footDepth = footDepth;
        at.extraX = static_cast<float>(dx);
        at.extraY = static_cast<float>(dy);
        LayerQuad quad;
        ScreenRect rect;
        if (!figure.ComputeLayerQuad(at, *clip, *image, quad, rect)) continue;
        // Counts just the layers that gave a quad, so the order index has no gaps for skipped
        // ones.
        ++layerCount;
        out.onScreen = true;
        auto nudge = [&](float first, float second) {
            quad.topDepth += first;
            quad.bottomDepth += second;
        };
        if (k == kBottom && close) nudge(2.7e-5f, 2.7e-5f);
        // Up close both edges come forward, the lower one more; from afar the lower edge alone is
        // moved.
        if (k == kTop) close ? nudge(4e-5f, 1e-4f) : nudge(0.0f, 4.5e-5f);
        if (k == kMiddle && close) nudge(3e-5f, 3e-5f);
        if (k == kHead) {
            // Top item 1095 is the exception where the head is pushed back instead of forward, and
            // by less once the camera is 32 or more away.
            if (top == 1095)
                CurrentCameraDistance() < 32.0f ? nudge(-8e-6f, -8e-6f) : nudge(-5e-7f, -5e-7f);
            else if (close)
                nudge(2.5e-5f, 2.5e-5f);
        }
        const void* palette = nullptr;
        if (k == kBody && bodyPalette >= 1)
            palette = tal::LayerNamedPalette(game.GetBodyPalName(out.window && variantJob ? CGameState::GetVariantJob(job) : job,
                                                       sex, bodyPalette, costume,
                                                       out.window ? GetPlayerValues().mountVariant : 0));
        if (k == kHead && headPalette >= 1) palette = tal::LayerNamedPalette(game.GetHeadPalName(head, headJob, sex, headPalette));
        // Palette numbers below 1, and named palettes that were not found, fall back to the
        // sprite's own colours.
        if (!palette) palette = spr->palette;
        uint32_t flags = kSpriteBlendOpaque;
        if (IsHeadgear(k)) flags = k == kMiddle && middle == 185 ? 0 : kSpriteBlendTranslucent;
        // Only body and head widen the pick box, so large headgears do not enlarge the clickable
        // area. A hidden head still counts for it and still gives its offset.
        if (k == kBody || k == kHead) {
            if (out.pick) CRenderObject::UnionRect(pickBox, quad);
            if (!(k == kHead && hideHead)) Append(out, quad, palette, flags);
            if (k == kBody) {
                // Stored before the robe pass, because ComposeRobe tests these values and takes
                // its window flags from them.
                bodyFlags = static_cast<int>(flags);
                bodyClipX = clip->x;
                bodyClipY = clip->y;
                ComposeRobe(1, out);
            }
            continue;
        }
        // The -1 stays if the script does not answer, and a layer with -1 is not drawn.
        int priority = -1;
        CallLuaFunction(game.GetLuaMgr(), "GetLayerPriority", "ddd>d", action % 8, k, ItemOf(k), &priority);
        if (priority == -1) continue;
        // The map sorts by priority. A second layer with the same priority is not inserted, so the
        // first one found stays.
        headgears.emplace(priority, Kept{quad, palette, flags});
    }
    if (!headgears.empty()) {
        // Finds the nearest depth of the kept layers for each edge. The loop below puts them all
        // there and adds 1e-6 per layer, so three headgears get +0, +1e-6 and +2e-6 and the higher
        // priority lies in front whatever depth each had.
        float firstMax = headgears.begin()->second.quad.topDepth, secondMax = headgears.begin()->second.quad.bottomDepth;
        for (const auto& [priority, kept] : headgears) {
            firstMax = std::max(firstMax, kept.quad.topDepth);
            secondMax = std::max(secondMax, kept.quad.bottomDepth);
        }
        float step = 0.0f;
        for (auto& [priority, kept] : headgears) {
            kept.quad.topDepth = firstMax + step;
            kept.quad.bottomDepth = secondMax + step;
            Append(out, kept.quad, kept.palette, kept.flags);
            step += 1e-6f;
        }
    }
    if (out.window && game.IsTopLayer(robe)) ComposeRobe(1, out);
}

void CCharacterRender::ComposeShadow(const Matrix& view, Output& out) {
    CRenderer* renderer = g_renderer;
    tal::WorldHost* mode = tal::GetWorldHost();
    const CWorld* world = mode ? mode->GetWorld() : nullptr;
    if (!renderer || !world) return;
    auto* act = Fetch<CActRes>("shadow.act");
    auto* spr = Fetch<CSprRes>("shadow.spr");
    const CActMotion* shadowMotion = act && spr ? act->GetMotion(0, 0) : nullptr;
    if (!shadowMotion || shadowMotion->clips.empty()) return;
    const CActClip& clip = shadowMotion->clips[0];
    if (clip.spriteIndex == -1) return;
    const CSprImage* image = spr->GetImage(clip.spriteType, 0);
    if (!image) return;
    // Takes the terrain height instead of the figure's own y, so the shadow stays on the ground
    // when the figure is above it.
    const float ground[3] = {position[0], world->GetHeight(position[0], position[2]), position[2]};
    float groundX = 0.0f, groundY = 0.0f, rhw = 0.0f;
    // A figure in a window of its own stands where its feet are projected.
    if (viewWidth != 0 || viewWidth != viewHeight)
        renderer->ProjectPointInViewport(ground, view, &groundX, &groundY, &rhw,
                                         static_cast<float>(viewWidth) + viewOffsetX,
                                         static_cast<float>(viewHeight) + viewOffsetY);
    else
        renderer->ProjectPoint(ground, view, &groundX, &groundY, &rhw);
    if (!(rhw > 0.0f)) return;
    const float size = renderer->ProjectSize(rhw) * GetGameState().GetNpcLocationRadius(job, variantJob);
    LayerQuad quad;
    // The clip offset is scaled and added to the projected ground point: x -10 at size 2 and clip
    // scale 1, with groundX 100, gives a left edge of 80.
    quad.left = static_cast<float>(clip.x) * clip.scaleX * size + groundX;
    quad.top = static_cast<float>(clip.y) * clip.scaleY * size + groundY;
    quad.right = quad.left + static_cast<float>(image->ScreenWidth()) * clip.scaleX * size + 1.0f;
    quad.bottom = quad.top + static_cast<float>(image->ScreenHeight()) * clip.scaleY * size + 1.0f;
    // Dropped only when it lies wholly outside the screen; a partly visible shadow is kept.
    if (quad.top >= static_cast<float>(renderer->height) || quad.bottom <= 0.0f ||
        quad.left >= static_cast<float>(renderer->width) || quad.right <= 0.0f)
        return;
    // The clip stores red, green, blue, alpha, while the quad wants alpha in the top byte: white
    // with alpha 128 becomes 0x80FFFFFF.
    quad.colour = static_cast<uint32_t>(clip.colour[3]) << 24 | static_cast<uint32_t>(clip.colour[0]) << 16 |
                  static_cast<uint32_t>(clip.colour[1]) << 8 | clip.colour[2];
    // Turns the reciprocal back into a distance, shifts it by how far an edge lies from the ground
    // point, and inverts it again. An edge exactly at groundY gets rhw plus 1e-5, and a distance
    // of 0 is not divided by.
    const float groundDepth = 1.0f / rhw;
    const auto depth = [groundDepth, groundY](float edge) {
        const float v = groundDepth - (edge - groundY) * SpriteDepthSlopeInv;
        return (v != 0.0f ? 1.0f / v : 0.0f) + 1e-5f;
    };
    quad.topDepth = depth(quad.top);
    quad.bottomDepth = depth(quad.bottom);
    quad.rotation = clip.angle;
    quad.image = image;
    Append(out, quad, spr->palette, kSpriteBlendOpaque);
}

// Called before the body with pass 0 and after it with pass 1; the script's answer selects the one
// that draws. Robes worn as headgear are left to the slots, and actions 64 to 71 show no robe.
void CCharacterRender::ComposeRobe(int pass, Output& out) {
    if (robe < 1 || helmRobe || (action >= 64 && action <= 71)) return;
    // No robe while all three are -1. In pass 0 the values are those of an earlier Compose, as the
    // body of the current one has not been reached yet.
    if (bodyFlags == -1 && bodyClipX == -1 && bodyClipY == -1) return;
    if (pass != (QueryDrawOnTop() ? 1 : 0)) {
        // The pass that does not draw still uses up a layer number, so the layers after it are
        // numbered as if it had.
        ++layerCount;
        return;
    }
    CGameState& game = GetGameState();
    const std::string sprName = game.GetRobeSprName(job, sex, robe, variantJob);
    const std::string actName = game.GetRobeActName(job, sex, robe, variantJob);
    if (!Exists(sprName) || !Exists(actName)) return;
    auto* spr = Fetch<CSprRes>(sprName);
    auto* act = Fetch<CActRes>(actName);
    const CActMotion* robeMotion = act && spr ? act->GetMotion(action, motion) : nullptr;
    if (!robeMotion) return;
    // Clamped because it is stored in a byte below, where 300 would turn into 44.
    const int pulse = std::clamp(game.GetPulseAlpha(robe), 0, 255);
    const uint32_t flags = out.window ? static_cast<uint32_t>(bodyFlags) : kSpriteBlendTranslucent;
    for (const CActClip& original : robeMotion->clips) {
        if (original.spriteIndex == -1) continue;
        const CSprImage* image = spr->GetImage(original.spriteType, original.spriteIndex);
        if (!image) continue;
        // Works on a copy, because the clip belongs to the loaded resource and the changed alpha
        // would otherwise remain in it.
        CActClip clip = original;
        clip.colour[3] = static_cast<uint8_t>(pulse);
        LayerPlacement at;
        // The clips of a robe share one layer number, which is advanced after the loop.
        at.layerIndex = at.orderIndex = layerCount;
        at.scale = scale;
        at.footX = footX;
        at.footY = footY;
        at.footDepth = footDepth;
        LayerQuad quad;
        ScreenRect rect;
        if (!figure.ComputeLayerQuad(at, clip, *image, quad, rect)) continue;
        // Pushes a robe behind the body slightly further back. For actions 58 to 61 the same
        // amount is added, so there the two shifts cancel out.
        if (pass == 0 && CameraLatitude() >= -40.0f) {
            quad.topDepth -= 6.5e-6f;
            quad.bottomDepth -= 6.5e-6f;
        }
        if (action >= 58 && action <= 61) {
            quad.topDepth += 6.5e-6f;
            quad.bottomDepth += 6.5e-6f;
        }
        Append(out, quad, spr->palette, flags);
    }
    ++layerCount;
}
