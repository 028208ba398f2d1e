/*
 * Dresses a copy of the player's look in items sent by message, without touching what the player
 * really wears. Three headgear slots hold the state: LoadPlayerLook fills them from the player,
 * PreviewItem changes them, and PushHeadgears copies their views into the renderer, which composes
 * the figure on each draw. Message 34 brings the stored window position, message 23 an item to try
 * on, and message 6 the button clicks. All work on the figure depends on the renderer, which
 * exists only when the window was created inside a map.
 */
#include "ui/windows/items/equipment/UIPreviewEquipWnd.h"

#include "actor/CCharacterRender.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <string>

namespace {

constexpr int kPreviewTitleMsg = 2960;
constexpr int kPreviewResetMsg = 2975;
constexpr int kPreviewArrowY = 151;
constexpr int kPreviewArrowMargin = 13;
constexpr int kPreviewResetWidth = 80;
constexpr float kPreviewOffsetX = -5.0f;
constexpr float kPreviewOffsetY = 136.0f;
constexpr const char* kPreviewLayoutKind = "PREVIEWEQUIPWNDINFO";
constexpr const char* kPreviewFolder = TAL_UI_FOLDER "equip_preview\\";

// Locations, ordinary and costume alike.
constexpr int32_t kBottom = 1, kTop = 256, kMiddle = 512, kRobe = 4;
// Sums of the single places: 257 is 256 + 1, 513 is 512 + 1, 768 is 512 + 256 and 769 is all
// three. A test of one bit therefore tells whether a headgear covers that place.
constexpr int32_t kTopBottom = 257, kMiddleBottom = 513, kTopMiddle = 768, kWhole = 769;

// A costume location folded onto the ordinary one; other words pass unchanged.
int32_t OrdinaryLocation(int32_t location) {
    // Only these exact words are folded, for example 5120 (4096 + 1024) to 257. A word with
    // further bits passes through and PreviewItem then ignores it.
    switch (location) {
        case 4096: return kBottom;
        case 1024: return kTop;
        case 2048: return kMiddle;
        case 5120: return kTopBottom;
        case 6144: return kMiddleBottom;
        case 3072: return kTopMiddle;
        case 7168: return kWhole;
        case 8192: return kRobe;
        default: return location;
    }
}

// Made at 0, 0 and placed by the caller, since the right arrow's place depends on its own width.
UIBitmapButton* PreviewArrow(UIPreviewEquipWnd& window, int id, const char* side) {
    return AddBitmapButton(window, id, 0, 0,
                           OutOverPressPictures(std::string(kPreviewFolder) + "chr_arrow_rotate_" + side));
}

CPlayer* PreviewPlayer() {
    CWorld* world = tal::CurrentWorld();
    return world ? world->GetPlayer() : nullptr;
}

void Empty(UIPreviewEquipWnd::Headgear& slot) { slot = {}; }

}  // namespace

UIPreviewEquipWnd::UIPreviewEquipWnd() : UIFrameWnd(1) {}

UIPreviewEquipWnd::~UIPreviewEquipWnd() = default;

int32_t UIPreviewEquipWnd::Robe() const { return renderer ? renderer->robe : 0; }

void UIPreviewEquipWnd::StoreInfo() {
    // Null until message 34 has handed over the layout; before that there is nowhere to keep the
    // position.
    if (!layout) return;
    layout->x = x;
    layout->y = y;
}

void UIPreviewEquipWnd::OnCreate(int w, int h) {
    MakeBaseButton();
    MakeCloseButton("");
    const std::string title = MsgStr(kPreviewTitleMsg);
    // The white copy lies one pixel right of and below the label, which gives the title a light
    // edge.
    auto* shade = new UIStaticText;
    shade->Create(1, 14);
    shade->SetFont(0, 12, 0, 0);
    shade->SetTextColor(255, 255, 255);
    shade->SetTextAndFit(title);
    shade->Move(19, 4);
    AddChild(shade);
    auto* label = new UIStaticText;
    label->Create(1, 14);
    label->SetFont(0, 12, 0, 0);
    label->SetTextAndFit(title);
    label->Move(18, 3);
    AddChild(label);
    // Without a map there is no player to dress: title and close only.
    if (!tal::CurrentWorld()) return;
    // Must stand before LoadPlayerLook, which returns at once without a renderer.
    renderer = std::make_unique<CCharacterRender>(w, h);
    LoadPlayerLook();
    rotateLeft = PreviewArrow(*this, kRotateLeftId, "l");
    rotateLeft->Move(kPreviewArrowMargin, kPreviewArrowY);
    rotateRight = PreviewArrow(*this, kRotateRightId, "r");
    rotateRight->Move(w - rotateRight->width - kPreviewArrowMargin, kPreviewArrowY);
    resetButton = new UIBasicButton;
    resetButton->SetCaption(kPreviewResetWidth, MsgStr(kPreviewResetMsg).c_str());
    resetButton->windowId = kResetId;
    resetButton->invalidateParent = true;
    resetButton->Move((w - kPreviewResetWidth) / 2, h - 30);
    AddChild(resetButton);
}

// Asks for a redraw at every step, so that changes which do not invalidate by themselves, such as
// those of PreviewItem, still show.
void UIPreviewEquipWnd::OnProcess() { Invalidate(); }

void UIPreviewEquipWnd::OnDraw() {
    SetQuad(width, height, 0xFFFFFFFFu);
    if (!renderer) return;
    AddTextureQuad(0, 0, (std::string(kPreviewFolder) + "bg_mounting2.bmp").c_str(), 0xFFFFFFFFu, 0, 0);
    // The figure's quads are queued after the background's, so the figure comes later in the
    // drawing order.
    for (RPQuad* quad : renderer->ComposeForWindow()) quadQueue.push_back(quad);
}

void UIPreviewEquipWnd::LoadPlayerLook() {
    if (!renderer) return;
    CCharacterRender& r = *renderer;
    r.shadow = 0;
    CPlayer* player = PreviewPlayer();
    if (!player) return;
    r.job = player->GetRenderJob();
    r.head = player->headStyle;
    r.sex = player->sex;
    r.headPalette = player->headPalette;
    r.bodyPalette = GetGameState().m_looks.own.bodyPalette;
    bottom.view = player->headBottom;
    top.view = player->headTop;
    middle.view = player->headMid;
    // The player gives only views, not the places each headgear covers. The masks start at 0 and
    // ApplyWornMasks looks them up, which is why the views must be set before it runs.
    bottom.mask = top.mask = middle.mask = 0;
    r.SetRobe(player->robeId > 0 ? player->robeId : 0);
    r.variantJob = player->mountVariant == 1 ? 1 : 0;
    r.costume = player->costumeId;
    r.viewOffsetX = kPreviewOffsetX;
    r.viewOffsetY = kPreviewOffsetY;
    // Takes the window's own direction, so a reset keeps the figure turned as it was.
    r.action = direction;
    ApplyWornMasks();
    PushHeadgears();
    Invalidate();
}

// Finds the places that the shown headgears cover. For each headgear slot the worn ordinary item
// and the worn costume item are compared with the view; one whose look id matches gives its wear
// location. A view that matches neither keeps the mask it had.
void UIPreviewEquipWnd::ApplyWornMasks() {
    const CGameState& state = GetGameState();
    auto worn = [&](int slot, auto&& onMatch, int32_t view) {
        if (view == 0) return;
        ItemInfo items[2];
        state.GetEquipItem(items[0], slot);
        state.GetCostumeEquipItem(items[1], slot);
        for (const ItemInfo& item : items)
            if (item.index != 0 && item.lookId == view) onMatch(OrdinaryLocation(item.wearState));
    };
    // The order of the three calls matters, as later ones overwrite masks set by earlier ones. A
    // bottom view first gets mask 1; if the top headgear turns out to cover 257, the second call
    // sets both top and bottom to 257.
    worn(0, [&](int32_t location) {
        bottom.mask = kBottom;
        if (location == kWhole) bottom.mask = top.mask = middle.mask = kWhole;
    }, bottom.view);
    worn(8, [&](int32_t location) {
        switch (location) {
            case kTop: top.mask = kTop; break;
            case kTopBottom: top.mask = bottom.mask = kTopBottom; break;
            case kTopMiddle: top.mask = middle.mask = kTopMiddle; break;
            case kWhole: top.mask = middle.mask = bottom.mask = kWhole; break;
            default: break;
        }
    }, top.view);
    // Wider items that include the middle, 768 and 769, are left to the calls above; here only 512
    // and 513 change a mask.
    worn(9, [&](int32_t location) {
        if (location == kMiddle) middle.mask = kMiddle;
        if (location == kMiddleBottom) middle.mask = bottom.mask = kMiddleBottom;
    }, middle.view);
}

// Puts one item on the figure and takes off whatever it would collide with. The place comes from
// the item's location, not its wearState, so the item need not be worn.
void UIPreviewEquipWnd::PreviewItem(const ItemInfo& item) {
    if (!renderer) return;
    const int32_t v = item.lookId;
    // A headgear is taken off whole when it covers the given place. If the top holds mask 257,
    // trying on a bottom item finds 257 & 1 set and empties the top; a plain top with mask 256
    // stays.
    auto clearCovering = [](Headgear& slot, int32_t bit) {
        if (slot.mask & bit) Empty(slot);
    };
    switch (OrdinaryLocation(item.location)) {
        case kBottom:
            bottom = {v, kBottom};
            clearCovering(top, kBottom);
            clearCovering(middle, kBottom);
            break;
        case kTop:
            top = {v, kTop};
            clearCovering(bottom, kTop);
            clearCovering(middle, kTop);
            break;
        case kMiddle:
            middle = {v, kMiddle};
            clearCovering(bottom, kMiddle);
            clearCovering(top, kMiddle);
            break;
        case kTopBottom:
            // An item over two places shows its view in one slot and leaves view 0 in the other,
            // both with the full mask. A later item for either place then finds the bit and
            // removes the whole headgear.
            top = {v, kTopBottom};
            bottom = {0, kTopBottom};
            // The third place keeps its headgear only if that covers nothing else; a mask of 0,
            // meaning no match was found, is emptied as well.
            if (middle.mask != kMiddle) Empty(middle);
            break;
        case kMiddleBottom:
            middle = {v, kMiddleBottom};
            bottom = {0, kMiddleBottom};
            if (top.mask != kTop) Empty(top);
            break;
        case kTopMiddle:
            top = {v, kTopMiddle};
            middle = {0, kTopMiddle};
            if (bottom.mask != kBottom) Empty(bottom);
            break;
        case kWhole:
            bottom = {v, kWhole};
            top = {0, kWhole};
            middle = {0, kWhole};
            break;
        // Leaves before PushHeadgears, as a garment changes none of the three headgear slots.
        case kRobe: renderer->SetRobe(v); return;
        default: return;
    }
    PushHeadgears();
}

// Hands over the views only; the masks stay in the window. Each change to the slots needs this
// call before it can show.
void UIPreviewEquipWnd::PushHeadgears() {
    if (!renderer) return;
    renderer->bottom = bottom.view;
    renderer->top = top.view;
    renderer->middle = middle.view;
}

void UIPreviewEquipWnd::Turn(int step) {
    // Adding 8 keeps the sum from going negative for steps of one: from 0 a step of -1 gives 7,
    // and from 7 a step of 1 gives 0.
    direction = (direction + step + 8) % 8;
    // The action number carries the direction as its remainder by 8. Action 17 turned to direction
    // 2 becomes 17 - 1 + 2 = 18, so the kind of action is kept.
    if (renderer) renderer->action = renderer->action - renderer->action % 8 + direction;
    Invalidate();
}

int UIPreviewEquipWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a == kCloseId) {
                UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            } else if (renderer) {
                // Without a renderer the figure's controls do not exist; a stray notice does nothing.
                if (a == kResetId) LoadPlayerLook();
                if (a == kRotateLeftId) Turn(1);
                if (a == kRotateRightId) Turn(-1);
            }
            break;
        case 23:
            if (const auto* item = reinterpret_cast<const ItemInfo*>(a)) PreviewItem(*item);
            break;
        case 34: {
            // Only the pointer is kept. StoreInfo later writes the position into the sender's
            // struct, which must therefore outlive its last call.
            layout = reinterpret_cast<UIWndInfo*>(a);
            if (!layout) break;
            UIWindowMgr& mgr = UIWindowMgr::GetInstance();
            if (!layout->IsValid(kPreviewLayoutKind, mgr.GetScreenWidth(), mgr.GetScreenHeight()))
                layout->SetDefault(kPreviewLayoutKind, mgr.GetScreenWidth(), mgr.GetScreenHeight());
            Move(layout->x, layout->y);
            break;
        }
        default: break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
