// NPCs of the mercenary kinds drawn from character parts: their own body,
// a head, a weapon and its glow and up to four accessories, each hung on the
// layer below it by the attach points of the two frames.
#include "3dlib/renderer/CRenderer.h"
#include "actor/CNpc.h"
#include "actor/LayerResources.h"
#include "foundation/StringUtils.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"

#include <string>

namespace {

// The number put into a head pattern comes from LayeredNpcPart, and the extension is added when
// the file is loaded. A hex escape swallows any hex digit right after it, so such a character in
// these names has to be written as an escape too.
constexpr const char* kFemaleHead = "\xc0\xce\xb0\xa3\xc1\xb7\x5c\xb8\xd3\xb8\xae\xc5\xeb\x5c\xbf\xa9\x5c%d_\xbf\xa9";
constexpr const char* kMaleHead = "\xc0\xce\xb0\xa3\xc1\xb7\x5c\xb8\xd3\xb8\xae\xc5\xeb\x5c\xb3\xb2\x5c%d_\xb3\xb2";
constexpr const char* kBowWeapon = "\xc0\xce\xb0\xa3\xc1\xb7\x5c\xbf\xeb\xba\xb4\x5c\xc8\xb0\xbf\xeb\xba\xb4_\xc8\xb0";
constexpr const char* kSpearWeapon = "\xc0\xce\xb0\xa3\xc1\xb7\x5c\xbf\xeb\xba\xb4\x5c\xc3\xa2\xbf\xeb\xba\xb4_\xc3\xa2";
constexpr const char* kSwordWeapon = "\xc0\xce\xb0\xa3\xc1\xb7\x5c\xbf\xeb\xba\xb4\x5c\xb0\xcb\xbf\xeb\xba\xb4_\xb0\xcb";
// Only spear and sword have a glow; for the bow kinds layer 3 has no name.
constexpr const char* kSpearGlow = "\xc0\xce\xb0\xa3\xc1\xb7\x5c\xbf\xeb\xba\xb4\x5c\xc3\xa2\xbf\xeb\xba\xb4_\xc3\xa2_\xb0\xcb\xb1\xa4";
constexpr const char* kSwordGlow = "\xc0\xce\xb0\xa3\xc1\xb7\x5c\xbf\xeb\xba\xb4\x5c\xb0\xcb\xbf\xeb\xba\xb4_\xb0\xcb_\xb0\xcb\xb1\xa4";
constexpr const char* kAccessoryFolder = "\xbe\xc7\xbc\xbc\xbb\xe7\xb8\xae\x5c";
// Layer 4 of kinds 6017..6046.
constexpr const char* kKindAccessory[30] = {
    "\xbf\xa9\x5c\xbf\xa9_\xc5\xd0\xb8\xf0\xc0\xda",
    "\xbf\xa9\x5c\xbf\xa9_\xb0\xf1\xb5\xe7\xc7\xec\xb5\xe5\xb1\xe2\xbe\xee",
    "\xbf\xa9\x5c\xbf\xa9_\xb4\xeb\xc7\xfc\xb1\xdd\xb9\xe6\xbf\xef",
    "\xbf\xa9\x5c\xbf\xa9_\xbf\xa4\xb8\xae\xbd\xba\xb8\xf0\xc0\xda",
    "\xbf\xa9\x5c\xbf\xa9_\xb0\xa1\xba\xce\xc5\xb0\xb0\xa1\xb8\xe9",
    "\xbf\xa9\x5c\xbf\xa9_\xbf\xa9\xbf\xd5\xc0\xc7\xc5\xf5\xb1\xb8",
    "\xbf\xa9\x5c\xbf\xa9_\xc1\xf6\xb8\xa3\xc5\xb8\xbd\xba\xb0\xa1\xb8\xe9",
    "\xbf\xa9\x5c\xbf\xa9_\xbd\xc7\xb9\xf6\xc6\xbc\xbe\xc6\xb6\xf3",
    "\xbf\xa9\x5c\xbf\xa9_\xb0\xed\xbe\xe7\xc0\xcc\xb8\xf0\xc0\xda",
    "\xbf\xa9\x5c\xbf\xa9_\xbf\xb9\xbb\xdb\xb8\xae\xba\xbb",
    "\xb3\xb2\x5c\xb3\xb2_\xb0\xa3\xc8\xa3\xb8\xf0",
    "\xb3\xb2\x5c\xb3\xb2_\xb0\xcb\xc0\xba\xb4\xab\xb0\xa1\xb8\xae\xb0\xb3",
    "\xb3\xb2\x5c\xb3\xb2_\xb0\xed\xba\xed\xb8\xb0\xb0\xa1\xb8\xe9\x34\xc8\xa3",
    "\xb3\xb2\x5c\xb3\xb2_\xbe\xe7\xb8\xf0\xc0\xda",
    "\xb3\xb2\x5c\xb3\xb2_\xb1\xcd\xc2\xfa\xc0\xba\xb3\xca\xb1\xb8\xb8\xae",
    "\xb3\xb2\x5c\xb3\xb2_\xb5\xb7\xc0\xd2\xc0\xba\xc0\xda\xc0\xc7\xb8\xb6\xc0\xbd",
    "\xb3\xb2\x5c\xb3\xb2_\xb8\xb6\xb8\xae\xbf\xc0\xb3\xdd\xb8\xf0\xc0\xda",
    "\xb3\xb2\x5c\xb3\xb2_\xb6\xf3\xc0\xcc\xbf\xc2\xb8\xb6\xbd\xba\xc5\xa9",
    "\xb3\xb2\x5c\xb3\xb2_\xc5\xac\xb7\xce\xbd\xba\xc7\xef\xb8\xe4",
    "\xb3\xb2\x5c\xb3\xb2_\xb7\xce\xb5\xe5\xc4\xab\xc8\xa3\xc0\xc7\xbb\xd4",
    "\xb3\xb2\x5c\xb3\xb2_\xb9\xdd\xc3\xa2\xb0\xed",
    "\xb3\xb2\x5c\xb3\xb2_\xba\xd0\xb3\xeb\xc0\xd4",
    "\xb3\xb2\x5c\xb3\xb2_\xc4\xda\xb3\xa2\xb8\xae\xb8\xf0\xc0\xda",
    "\xb3\xb2\x5c\xb3\xb2_\xbe\xdf\xb1\xb8\xb8\xf0\xc0\xda",
    "\xb3\xb2\x5c\xb3\xb2_\xc0\xe5\xb7\xca\xb0\xc7",
    "\xb3\xb2\x5c\xb3\xb2_\xba\xce\xbf\xeb",
    "\xb3\xb2\x5c\xb3\xb2_\xc5\xb8\xc0\xcc\xb0\xc5\xb8\xb6\xbd\xba\xc5\xa9",
    "\xb3\xb2\x5c\xb3\xb2_\xc3\xca\xbd\xc2\xb4\xde\xc5\xf5\xb1\xb8",
    "\xb3\xb2\x5c\xb3\xb2_\xbf\xa3\xc1\xa9\xb8\xb5\xb8\xf0\xc0\xda",
    "\xb3\xb2\x5c\xb3\xb2_\xc5\xc2\xbe\xe7\xbd\xc5\xc0\xc7\xb8\xf0\xc0\xda"};
// Layers 5..7 of the three kinds that wear more.
constexpr const char* kFemaleExtras[3] = {"\xbf\xa9\x5c\xbf\xa9_\xb2\xc9\xc0\xd9", "\xbf\xa9\x5c\xbf\xa9_\xbf\xe4\xc1\xa4\xc0\xc7\xb1\xcd", "\xbf\xa9\x5c\xbf\xa9_\xb9\xcc\xbd\xba\xc6\xbd\xb7\xce\xc1\xee"};
constexpr const char* kSpearExtras[3] = {"\xb3\xb2\x5c\xb3\xb2_\xc5\xe4\xbd\xba\xc6\xae", "\xb3\xb2\x5c\xb3\xb2_\xbf\xe4\xc1\xa4\xc0\xc7\xb1\xcd", "\xb3\xb2\x5c\xb3\xb2_\xc5\xb8\xc5\xb0\xbf\xec\xbd\xba\xb4\xab\xb0\xa1\xb8\xae\xb0\xb3"};
// The null entry means that kind 6046 has no layer 5, so the index still runs from layer 5 to 7 as
// in the other tables.
constexpr const char* kSwordExtras[3] = {nullptr, "\xb3\xb2\x5c\xb3\xb2_\xbf\xe4\xc1\xa4\xc0\xc7\xb1\xcd", "\xb3\xb2\x5c\xb3\xb2_\xbb\xe7\xc0\xcc\xc5\xac\xb7\xd3\xbd\xba\xbe\xc6\xc0\xcc"};

}  // namespace

// Kinds fall into three groups of ten: 6017..6026 female with a bow, 6027..6036 with a spear,
// 6037..6046 with a sword. The range test at the top also guards the table indexes below. Layer 0
// has no name here because the body uses the actor's own sprites.
std::string CNpc::LayeredNpcPart(int kind, int layer) {
    if (kind < 6017 || kind > 6046 || layer < 1 || layer > 7) return {};
    const bool female = kind <= 6026, spear = kind >= 6027 && kind <= 6036;
    switch (layer) {
        // The remainder spreads the kinds over head numbers 1 to 23: 6017 gives 15, 6025 gives 23
        // and 6026 starts again at 1.
        case 1: return FormatString(female ? kFemaleHead : kMaleHead, kind % 23 + 1);
        case 2: return female ? kBowWeapon : spear ? kSpearWeapon : kSwordWeapon;
        case 3: return female ? std::string() : spear ? kSpearGlow : kSwordGlow;
        case 4: return std::string(kAccessoryFolder) + kKindAccessory[kind - 6017];
        default: {
            // Only the last kind of each group of ten wears these extra layers; the others get an
            // empty name.
            const char* const* extras = kind == 6026 ? kFemaleExtras : kind == 6036 ? kSpearExtras
                                        : kind == 6046 ? kSwordExtras : nullptr;
            const char* name = extras ? extras[layer - 5] : nullptr;
            return name ? std::string(kAccessoryFolder) + name : std::string();
        }
    }
}

// Places all layers from one projected foot point and draws them from the body upwards. Each layer
// that drew something adds its own box to the pick tree, so the actor can be picked by any of its
// parts.
void CNpc::DrawLayeredNpc(const Matrix& view, int kind) {
    CRenderer* renderer = g_renderer;
    if (!renderer) return;
    float footX = 0.0f, footY = 0.0f, rhw = 0.0f;
    renderer->ProjectPoint(pos, view, &footX, &footY, &rhw);
    // Written as a negation so that a NaN is caught as well as zero and negative values, before
    // the division by rhw below. The actor still counts as drawn this frame.
    if (!(rhw > 0.0f)) {
        SetScreenPos(footX, footY);
        drawnThisFrame = 1;
        return;
    }
    const float size = renderer->ProjectSize(rhw);
    screenScale = SpriteScaleReference > 0.0f ? size / SpriteScaleReference : size;
    LayerPlacement base;
    base.scale = size;
    base.footX = footX;
    base.footY = footY;
    base.footDepth = 1.0f / rhw;
    base.xShift = screenScale * (renderer->GetWidthRatio() * static_cast<float>(offsetX) * zoom);
    const bool wearsExtras = kind == 6026 || kind == 6036 || kind == 6046;
    CResMgr& resources = CResMgr::GetInstance();
    const CActMotion* bodyMotion = nullptr;
    const CActMotion* headMotion = nullptr;
    layeredLayersDrawn = 0;
    // The order matters: the head needs the body's motion, and the accessories need the head's
    // motion and shift from earlier passes.
    for (int layer = 0; layer <= 7; ++layer) {
        // These three tests leave out the layers whose name would be empty, so no bare extension
        // is looked up.
        if (layer >= 5 && !wearsExtras) continue;
        if (layer == 3 && kind <= 6026) continue;
        if (layer == 5 && kind == 6046) continue;
        CActRes* act = actRes;
        CSprRes* spr = sprRes;
        if (layer > 0) {
            const std::string name = LayeredNpcPart(kind, layer);
            // A missing file or one of another type gives null from the cast, and only that layer
            // is skipped.
            act = dynamic_cast<CActRes*>(resources.GetByName(name + ".act"));
            spr = dynamic_cast<CSprRes*>(resources.GetByName(name + ".spr"));
        }
        if (!act || !spr) continue;
        const bool weapon = layer == 2 || layer == 3;
        // In the standing actions 0..7 the body, head and accessories hold frame 0, while the
        // weapon and its glow keep following the running frame.
        const int frame = !weapon && curAction < 8 ? 0 : curMotion;
        const CActMotion* motion = act->GetMotion(curAction, frame);
        if (!motion) continue;
        int shiftX = 0, shiftY = 0;
        if (layer == 0) {
            bodyMotion = motion;
        } else if (layer == 1) {
            headMotion = motion;
            // The shift lays the head's attach point on the body's: body (2, -40) and head (1,
            // -10) give (1, -30). The body may have been skipped, so its motion is read only
            // behind this test. If the anchors do not match, the shift of an earlier draw stays
            // and the head does not jump.
            if (tal::LayerAnchorsMatch(bodyMotion, motion)) {
                layeredHeadX = bodyMotion->attachPoints[0].x - motion->attachPoints[0].x;
                layeredHeadY = bodyMotion->attachPoints[0].y - motion->attachPoints[0].y;
            }
            shiftX = layeredHeadX;
            shiftY = layeredHeadY;
        } else if (layer >= 4) {
            // An accessory starts from the head's shift and adds its own difference: with (1,
            // -30), head (1, -10) and accessory (0, -12) it ends at (2, -28). The sum is not
            // stored, so accessories do not move each other. Weapon layers keep a shift of 0.
            shiftX = layeredHeadX;
            shiftY = layeredHeadY;
            if (tal::LayerAnchorsMatch(headMotion, motion)) {
                shiftX += headMotion->attachPoints[0].x - motion->attachPoints[0].x;
                shiftY += headMotion->attachPoints[0].y - motion->attachPoints[0].y;
            }
        }
        const void* palette = LayerPalette(spr);
        // The box starts inside out, with left and top at the far screen edges and right and
        // bottom at 0, so the first quad joined to it sets all four sides.
        ScreenBox box{static_cast<float>(renderer->width), static_cast<float>(renderer->height), 0.0f, 0.0f, rhw};
        bool any = false;
        for (const CActClip& clip : motion->clips) {
            if (clip.spriteIndex == -1) continue;
            const CSprImage* image = spr->GetImage(clip.spriteType, clip.spriteIndex);
            if (!image) continue;
            LayerPlacement at = base;
            at.layerIndex = at.orderIndex = layer;
            at.extraX = static_cast<float>(shiftX);
            at.extraY = static_cast<float>(shiftY);
            LayerQuad quad;
            ScreenRect rect;
            if (!ComputeLayerQuad(at, clip, *image, quad, rect)) continue;
            uint32_t flags = (quad.colour >> 24) < 255 ? kSpriteBlendTranslucent : kSpriteBlendOpaque;
            if (layer >= 4) {
                // Accessories lie in front of the head.
                flags = kSpriteBlendTranslucent;
                // Each accessory lies a little further forward than the one before, from 0.0001
                // for layer 4 to 0.00022 for layer 7, so they do not fight over the same depth.
                const float lift = static_cast<float>(layer - 4) * 0.00004f + 0.0001f;
                quad.topDepth += lift;
                quad.bottomDepth += lift;
            }
            // The rings go under the body and head sprites, so they are drawn before the
            // billboard.
            if (layer <= 1 && (fxFlags & 0x8)) DrawRings(quad, palette, flags);
            DrawSpriteBillboard(quad, palette, flags, 0.0f, 0.0f);
            UnionRect(box, quad);
            any = true;
        }
        if (any) {
            // Bit n stands for layer n: a body and head alone leave the value 3.
            layeredLayersDrawn |= 1u << layer;
            AddToPickTree(box, footX, footY);
        } else {
            // A layer that had a motion but drew no clip still updates the screen position, as no
            // pick box is added for it.
            SetScreenPos(footX, footY);
        }
    }
    drawnThisFrame = 1;
}
