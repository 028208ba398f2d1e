/*
 * Draws a layered character figure into a window from plain look numbers. The constructor asks Lua
 * how the robe behaves; Draw then gets the layer order, loads a sprite and action pair for each
 * slot and paints the slots back to front. Layers are joined by attachment points: the head is
 * placed against the body, and headgear against the head. The order therefore matters beyond
 * overlap, because the head step leaves behind the corrected hair while loading and the head
 * offset while drawing, and the headgear steps read both.
 */
#include "actor/FuncDrawWNDChar.h"

#include "actor/LayerResources.h"
#include "3dlib/CDCBitmap.h"
#include "3dlib/renderer/CRenderer.h"
#include "gamestate/CGameState.h"
#include "resource/CActRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "script/LuaCall.h"
#include "ui/framework/UIWindow.h"

#include <algorithm>
#include <array>

namespace {

template <class T>
T* FetchNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    return dynamic_cast<T*>(CResMgr::GetInstance().GetByName(name));
}

// Relies on the headgear slots being numbered without a gap from 3 to 6; kRobeOver, at 7, must
// stay outside.
bool IsHeadgearSlot(int slot) { return slot >= FuncDrawWNDChar::kMiddle && slot <= FuncDrawWNDChar::kRobeAsHeadgear; }

}  // namespace

FuncDrawWNDChar::FuncDrawWNDChar(UIWindow* target, int x, int y, uint8_t sex, int16_t job, int16_t costume,
                                 int16_t head, int16_t bottom, int16_t top, int16_t middle, int robe, uint8_t variantJob,
                                 int mountVariant, int bodyPalette, int headPalette, int action, int motionIndex,
                                 int startTime)
    : target_(target), x_(x), y_(y), sex_(sex), job_(job), costume_(costume), head_(head), bottom_(bottom), top_(top),
      middle_(middle), robe_(robe), variantJob_(variantJob), mountVariant_(mountVariant), bodyPalette_(bodyPalette),
      headPalette_(headPalette), action_(action), motionIndex_(motionIndex), startTime_(startTime) {
    InitRobeRules();
}

FuncDrawWNDChar::~FuncDrawWNDChar() = default;

// Runs once, from the constructor, so both answers hold for the robe, action and motion given
// there.
void FuncDrawWNDChar::InitRobeRules() {
    CGameState& game = GetGameState();
    bool helm = false;
    if (!CallLuaTableFunction(game.GetLuaMgr(), "TB_Layer_Priority", "IsHelmRobe", "d>b", robe_, &helm)) helm = false;
    helmRobe_ = helm;
    bool onTop = true;
    bool answered;
    // The newer rule is asked with the variant job when variantJob_ is 1, while the older one gets
    // the plain job. The second result of the newer function is received but not used.
    if (game.m_looks.own.newLayerOrder) {
        int unused = 0;
        const int job = variantJob_ == 1 ? CGameState::GetVariantJob(job_) : job_;
        answered = CallLuaFunction(game.GetLuaMgr(), "_New_DrawOnTop", "ddddd>bd", robe_, static_cast<int>(sex_), job,
                                   action_, motionIndex_, &onTop, &unused);
    } else {
        answered = CallLuaFunction(game.GetLuaMgr(), "DrawOnTop", "ddddd>b", robe_, static_cast<int>(sex_),
                                   static_cast<int>(job_), action_, motionIndex_, &onTop);
    }
    // When Lua gives no answer the robe goes over the body, whatever the failed call left in
    // onTop.
    robeOnTop_ = answered ? onTop : true;
}

// Slots without a headgear item, among them the body, the head and both plain robe slots, yield 0.
int FuncDrawWNDChar::ItemOf(int slot) const {
    switch (slot) {
        case kMiddle: return middle_;
        case kTop: return top_;
        case kBottom: return bottom_;
        case kRobeAsHeadgear: return robe_;
        default: return 0;
    }
}

// Headgear is sorted by the priority Lua returns, lowest first and so furthest back. With no robe
// and priorities middle 10, top 30 and bottom 20, the order is body, head, middle, bottom, top.
std::vector<int> FuncDrawWNDChar::GetLayerOrder() {
    CGameState& game = GetGameState();
    static constexpr std::array<std::pair<int, int>, 4> kKinds = {{{kMiddle, 4}, {kTop, 3}, {kBottom, 2}, {kRobeAsHeadgear, 2}}};
    std::map<int, int> headgear;
    for (const auto& [slot, kind] : kKinds) {
        if (slot == kRobeAsHeadgear && !helmRobe_) continue;
        const int item = ItemOf(slot);
        if (item < 1) continue;
        int priority = -1;
        if (!CallLuaFunction(game.GetLuaMgr(), "GetLayerPriority", "ddd>d", 0, kind, item, &priority)) priority = -1;
        // The map holds one slot per priority: on a tie the slot listed first in kKinds stays and
        // the later one is not added.
        headgear.emplace(priority, slot);
    }
    std::vector<int> order;
    // A robe takes one place, behind or over the body. A helm robe also has its headgear slot,
    // added above.
    if (robe_ > 0 && !robeOnTop_) order.push_back(kRobeBehind);
    order.push_back(kBody);
    if (robe_ > 0 && robeOnTop_) order.push_back(kRobeOver);
    order.push_back(kHead);
    for (const auto& [priority, slot] : headgear) order.push_back(slot);
    return order;
}

void FuncDrawWNDChar::LoadLayerSprites(const std::vector<int>& order) {
    CGameState& game = GetGameState();
    const int bodyJob = variantJob_ == 1 ? CGameState::GetVariantJob(job_) : job_;
    // Starts as the requested head and is corrected in the kHead case. Accessory names depend on
    // it, so the head must precede the headgear in the order.
    int hair = head_;
    for (int slot : order) {
        std::string spr, act;
        switch (slot) {
            case kRobeBehind:
            case kRobeOver:
                // With a mount variant the names stay empty, nothing is fetched and the robe is
                // not drawn.
                if (mountVariant_ != 0) break;
                spr = game.GetRobeSprName(job_, sex_, robe_, variantJob_);
                act = game.GetRobeActName(job_, sex_, robe_, variantJob_);
                break;
            case kBody:
                spr = game.GetBodySprName(bodyJob, sex_, costume_, mountVariant_);
                act = game.GetBodyActName(bodyJob, sex_, costume_, mountVariant_);
                bodyPaletteName_ = game.GetBodyPalName(bodyJob, sex_, bodyPalette_, costume_, mountVariant_);
                break;
            case kHead:
                spr = game.GetHeadSprName(job_, sex_, &hair);
                act = game.GetHeadActName(job_, sex_, &hair);
                headPaletteName_ = game.GetHeadPalName(hair, job_, sex_, headPalette_);
                break;
            default:
                if (!IsHeadgearSlot(slot)) break;
                spr = game.GetAccessorySprName(job_, sex_, hair, ItemOf(slot));
                act = game.GetAccessoryActName(job_, sex_, hair, ItemOf(slot));
                break;
        }
        CSpriteResPair pair;
        pair.sprite = FetchNamed<CSprRes>(spr);
        pair.act = FetchNamed<CActRes>(act);
        // A layer is stored only when both halves were found, since a sprite cannot be placed
        // without its action.
        if (pair.sprite && pair.act) layers_[slot] = pair;
    }
}

CSpriteResPair FuncDrawWNDChar::GetLayerPair(int slot) const {
    const auto it = layers_.find(slot);
    // A slot that was not loaded gives a pair of null pointers, which Draw uses to skip it.
    return it == layers_.end() ? CSpriteResPair{} : it->second;
}

void FuncDrawWNDChar::Draw(int asQuads) {
    if (!target_) return;
    CGameState& game = GetGameState();
    // Loading only adds or replaces entries, so without this a layer from an earlier call could
    // remain.
    layers_.clear();
    const std::vector<int> order = GetLayerOrder();
    LoadLayerSprites(order);
    const bool hideHead = CGameState::IsId331Or1931(0, 0, bottom_);
    for (int slot : order) {
        const CSpriteResPair pair = GetLayerPair(slot);
        if (!pair.sprite || !pair.act) continue;
        int bx = 0, by = 0;
        if (CGameState::IsJob4217To4221(job_)) {
            // The direction wraps around its eight values: action 7 with motion 1 gives 8 and
            // becomes 0, action 8 with motion 2 gives -1 and becomes 7.
            int direction = action_ % 8 + (motionIndex_ == 1 ? 1 : motionIndex_ == 2 ? -1 : 0);
            if (direction < 0) direction = 7;
            if (direction > 7) direction = 0;
            int ox = 0, oy = 0;
            if (CallLuaFunction(game.GetLuaMgr(), "OffsetItemPos_GetOffsetForFelyn", "ddd>dd", ItemOf(slot), direction,
                                game.GetSex(), &ox, &oy)) {
                bx = ox;
                by = oy;
            }
        }
        const CActMotion* motion = pair.act->GetMotion(action_, motionIndex_);
        if (!motion) continue;
        if (slot == kHead) {
            const CSpriteResPair body = GetLayerPair(kBody);
            const CActMotion* bodyMotion = body.act ? body.act->GetMotion(action_, motionIndex_) : nullptr;
            if (tal::LayerAnchorsMatch(bodyMotion, motion)) {
                const CActAttach& b = bodyMotion->attachPoints[0];
                const CActAttach& h = motion->attachPoints[0];
                // Shifts the head until its attachment point lies on the body's: with b.y -60 and
                // h.y -20, dy is -40.
                int dx = b.x - h.x, dy = b.y - h.y;
                if (mountVariant_ != 0) {
                    // The body anchor is divided by the scale of the body's first clip, so -60 at
                    // scale 0.75 counts as -80. A missing clip or zero scale counts as 1, which
                    // avoids a division by zero.
                    const CActClip* first = bodyMotion->GetClip(0);
                    const float sx = first && first->scaleX != 0.0f ? first->scaleX : 1.0f;
                    const float sy = first && first->scaleY != 0.0f ? first->scaleY : 1.0f;
                    dx = static_cast<int>(static_cast<float>(b.x) / sx - static_cast<float>(h.x));
                    dy = static_cast<int>(static_cast<float>(b.y) / sy - static_cast<float>(h.y));
                }
                bx += dx;
                by += dy;
                // Kept for the headgear slots, which come later in the order and start from this
                // offset.
                headOffsetX_ = dx;
                headOffsetY_ = dy;
            }
        } else if (IsHeadgearSlot(slot)) {
            const CSpriteResPair head = GetLayerPair(kHead);
            const CActMotion* headMotion = head.act ? head.act->GetMotion(action_, motionIndex_) : nullptr;
            if (head.act) {
                int frame = motionIndex_;
                const CActMotion* synced = CGameState::GetActionFrame(head.act, pair.act, action_, motionIndex_,
                                                                      static_cast<uint32_t>(startTime_), &frame);
                // The headgear may run its own frame, chosen from the start time. Its motion is
                // replaced only if that frame differs from the figure's; the head's motion stays
                // as the anchor.
                if (synced && frame != motionIndex_) motion = synced;
            }
            int dx = 0, dy = 0;
            if (tal::LayerAnchorsMatch(headMotion, motion)) {
                dx = headMotion->attachPoints[0].x - motion->attachPoints[0].x;
                dy = headMotion->attachPoints[0].y - motion->attachPoints[0].y;
            }
            // Headgear moves with the head and then by its own anchor difference: a head offset of
            // -40 and a difference of 3 give -37.
            int tx = headOffsetX_ + dx, ty = headOffsetY_ + dy;
            if (slot == kTop) {
                if (top_ == 181 || top_ == 197) ty -= 7;
                if (top_ == 200 && game.GetSex() == 0) ty -= 4;
            }
            bx += tx;
            by += ty;
        }
        const void* palette = nullptr;
        if (slot == kBody && bodyPalette_ >= 1) palette = tal::LayerNamedPalette(bodyPaletteName_);
        if (slot == kHead && headPalette_ >= 1) palette = tal::LayerNamedPalette(headPaletteName_);
        // Covers palette numbers below 1 as well as named palettes that could not be found.
        if (!palette) palette = pair.sprite->palette;
        // Hiding the head must wait until here, after its offset has been stored, or the headgear
        // would lose its position.
        if (slot == kHead && hideHead) continue;
        // The head is painted from clip 1 of its motion, the other layers from clip 0; an index of
        // -1 marks a clip with no image.
        const CActClip* clip = motion->GetClip(slot == kHead ? 1 : 0);
        if (!clip || clip->spriteIndex == -1) continue;
        const CSprImage* image = pair.sprite->GetImage(clip->spriteType, clip->spriteIndex);
        if (!image) continue;
        // Only the value 1 selects quads. That call receives the anchor position and the whole
        // clip, whereas the canvas copy below adds the clip's own offset first and does nothing if
        // the window has no canvas.
        if (asQuads == 1) {
            target_->DrawTextureQuad(x_ + bx, y_ + by, pair.act, pair.sprite, image, *clip,
                                     CGameState::GetJobSizeFactor(job_), 0.0f, target_->GetColor(), palette, 1.0f);
            continue;
        }
        // A figure reaching above the canvas loses its top rows.
        if (CDCBitmap* canvas = target_->canvas)
            canvas->CopySpritePart(x_ + bx + clip->x, y_ + by + clip->y, image, *clip, palette);
    }
}
