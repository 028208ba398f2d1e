// The standing figures of the character choice: garment, body, head and
// three headgears, each part aligned on the attach points of the one below.
#include "3dlib/CDCBitmap.h"
#include "foundation/ByteReader.h"
#include "gamestate/CGameState.h"
#include "resource/CActRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "script/LuaCall.h"
#include "ui/windows/occasions/UISelCharForUServerWnd.h"

namespace {

// Shared by every figure for the life of the program: a figure whose head
// does not align draws its headgear where the last aligned head was.
int g_selCharHeadDx = 0, g_selCharHeadDy = 0;

// Either both pointers are set or both are null, since SelCharLoadPart gives back an empty part on
// any failure. DrawFigure relies on this when it tests only act before using sprite.
struct SelCharPart {
    CActRes* act = nullptr;
    const CSprRes* sprite = nullptr;
};

// An empty name, a failed lookup or a resource of another type all end in the same empty part,
// which the drawing loop skips.
SelCharPart SelCharLoadPart(const std::string& actName, const std::string& sprName) {
    if (actName.empty() || sprName.empty()) return {};
    CResMgr& res = CResMgr::GetInstance();
    SelCharPart part;
    part.act = dynamic_cast<CActRes*>(res.GetByName(actName));
    part.sprite = dynamic_cast<const CSprRes*>(res.GetByName(sprName));
    if (!part.act || !part.sprite) return {};
    return part;
}

// Two motions can be aligned only on their first attach points, and only when those carry the same
// attribute.
bool SelCharSameFirstAttach(const CActMotion* a, const CActMotion* b) {
    return a && b && !a->attachPoints.empty() && !b->attachPoints.empty() &&
           a->attachPoints.front().attribute == b->attachPoints.front().attribute;
}

// Falls back to the sprite's own palette when the name is empty or does not lead to a palette
// resource.
const uint32_t* SelCharPalette(const std::string& name, const CSprRes* sprite) {
    if (!name.empty())
        if (auto* palette = dynamic_cast<CPaletteRes*>(CResMgr::GetInstance().GetByName(name)))
            return palette->converted;
    return sprite->palette;
}

}  // namespace

void UISelCharForUServerWnd::DrawFigure(int s) {
    const CharSlotView& view = views[static_cast<size_t>(s)];
    CGameState& game = GetGameState();
    const int sex = game.GetSex();
    // The robe is drawn before the parts, so the body and head cover it.
    if (view.garment >= 1) DrawRobe(view.job, sex, view.garment, view.x, view.y, false, 0, 0);
    const uint8_t* record = RecordOf(s);
    // Record offsets of the three headgears, in the order PrepareSlot used for parts 2 to 4.
    const size_t gearOffsets[3] = {82, 80, 76};
    SelCharPart parts[5];
    // All parts are loaded before any is drawn, because the head needs the body's motion and the
    // headgears need the head's.
    for (size_t k = 0; k < 5; ++k) parts[k] = SelCharLoadPart(view.actNames[k], view.sprNames[k]);
    const CActMotion* bodyMotion = parts[0].act ? parts[0].act->GetMotion(0, 0) : nullptr;
    const CActMotion* headMotion = parts[1].act ? parts[1].act->GetMotion(0, 0) : nullptr;
    for (size_t k = 0; k < 5; ++k) {
        const SelCharPart& part = parts[k];
        if (!part.act) continue;
        // Stays 0 for body and head, and for headgear when the slot has no record.
        int itemId = 0;
        if (k >= 2 && record) {
            tal::ByteReader r(record + gearOffsets[k - 2], 2);
            itemId = r.I16();
        }
        // These five jobs take a starting offset from the script; a failed call leaves no offset.
        int dx = 0, dy = 0;
        if (CGameState::IsJob4217To4221(view.job) &&
            !CallLuaFunction(game.GetLuaMgr(), "OffsetItemPos_GetOffsetForFelyn", "ddd>dd", itemId, 0, sex, &dx, &dy))
            dx = dy = 0;
        const CActMotion* motion = part.act->GetMotion(0, 0);
        // Moves the head so that its attach point lands on the body's: body (0, -50) and head (2,
        // -10) give a shift of (-2, -40).
        if (k == 1 && SelCharSameFirstAttach(bodyMotion, motion)) {
            dx += bodyMotion->attachPoints.front().x - motion->attachPoints.front().x;
            dy += bodyMotion->attachPoints.front().y - motion->attachPoints.front().y;
            g_selCharHeadDx = dx;
            g_selCharHeadDy = dy;
        } else if (k >= 2) {
            // The animated motion replaces the still one only when its frame is not 0.
            int frame = 0;
            if (const CActMotion* animated =
                    CGameState::GetActionFrame(parts[1].act, part.act, 0, 0, createdAt, &frame);
                animated && frame != 0)
                motion = animated;
            // Headgear is aligned to the unshifted head, then given the head's own shift. With
            // that head shift of (-2, -40), a gear point at (1, -12) adds (1, 2), which makes (-1,
            // -38) and puts the point at (0, -50), on the body's.
            if (SelCharSameFirstAttach(headMotion, motion)) {
                dx += headMotion->attachPoints.front().x - motion->attachPoints.front().x;
                dy += headMotion->attachPoints.front().y - motion->attachPoints.front().y;
            }
            dx += g_selCharHeadDx;
            dy += g_selCharHeadDy;
            if (k == 3 && (itemId == 181 || itemId == 197)) dy -= 7;
        }
        // The head's picture is taken from clip 1 of its motion, that of the other parts from clip
        // 0.
        const CActClip* clip = motion ? motion->GetClip(k == 1 ? 1 : 0) : nullptr;
        if (!clip || clip->spriteIndex < 0) continue;
        const CSprImage* image = part.sprite->GetImage(clip->spriteType, clip->spriteIndex);
        if (!image) continue;
        const uint32_t* palette = part.sprite->palette;
        if (k == 0 && view.bodyPalette != 0) palette = SelCharPalette(view.bodyPalName, part.sprite);
        if (k == 1 && view.headPalette != 0) palette = SelCharPalette(view.hairPalName, part.sprite);
        if (canvas) canvas->CopySpritePart(view.x + clip->x + dx, view.y + clip->y + dy, image, *clip, palette);
    }
}
