/*
 * Shows what a pet egg evolves into and what that costs, and sends the request when the player
 * agrees. The pair of eggs arrives as a message; SetPair looks up the recipe and rebuilds the name
 * and material buttons, and OnDraw adds the pictures and the counts beside them. The ok button
 * leads to RequestEvolution, which checks the inventory and the pet's accessory before it sends
 * anything. A click on a name opens the item description for the id that the button carries.
 */
#include "ui/windows/progress_events_options/utility/UIPetEvolutionWnd.h"

#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "resource/CBitmapRes.h"
#include "script/CPetEvolutionMgr.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"
#include "ui/controls/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/utility/PetEvolutionRequest.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kPetTitleMsg = 2567;
constexpr int kMsgMaterials = 2569;
constexpr int kMsgFooter = 2570;
constexpr int kMsgMissingMaterial = 2574;
constexpr int kMsgAccessoryOn = 2607;
constexpr uint32_t kNoticeColour = 255;
constexpr uint32_t kCaptionColour = 0xFF6464;
constexpr uint32_t kShadowColour = 0x9B9B9B;
constexpr const char* kNoImage = TAL_UI_FOLDER "illust\\pet_noimage.bmp";
constexpr const char* kNextArrow = TAL_UI_FOLDER "img_next.bmp";

UIBitmapButton* MakeBigButton(UIWindow& owner, const char* stem, int id) {
    return AddBitmapButton(owner, id, 0, 0, StemPictures(std::string(TAL_UI_FOLDER) + stem), kPressableSize);
}

void ChatLine(int message) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), kNoticeColour, 0); }

}  // namespace

void UIPetEvolutionWnd::OnCreate(int w, int h) {
    MakeCloseButton("");
    UIBitmapButton* ok = MakeBigButton(*this, "btn_big_ok", kOkButtonId);
    UIBitmapButton* cancel = MakeBigButton(*this, "btn_big_cancel", kCancelButtonId);
    // Leaves room for two widths and two gaps of 10, so the buttons stand 10 apart when their
    // pictures are equally wide.
    ok->Move(w - 2 * ok->width - 20, h - ok->height - 10);
    cancel->Move(w - cancel->width - 10, h - cancel->height - 10);
}

// The vectors are emptied along with the children, so that no later draw reads a button that has
// been removed.
void UIPetEvolutionWnd::ClearButtons() {
    for (UITextButton* button : nameButtons_) RemoveChild(button, 1);
    for (UITextButton* button : materialButtons) RemoveChild(button, 1);
    nameButtons_.clear();
    materialButtons.clear();
}

// The id is an item id, not that of a control: SendMsg takes the link click's first argument as
// the item to describe. The button is fitted to its caption here because callers place it, or what
// follows it, by its width.
UITextButton* UIPetEvolutionWnd::MakeTextButton(const std::string& caption, int id) {
    auto* button = new UITextButton;
    button->SetCaption(caption, kCaptionColour, 0, 12, true, false);
    button->outlineColour = kShadowColour;
    button->FitToCaption();
    button->windowId = id;
    AddChild(button);
    return button;
}

void UIPetEvolutionWnd::SetPair(int32_t current, int32_t target) {
    currentEgg = current;
    targetEgg = target;
    // Cleared first, so a pair without a recipe shows an empty list and not the materials of the
    // pair before.
    materials.clear();
    if (const CPetEvolutionMgr* recipes = CPetEvolutionMgr::GetInstance()) {
        auto [found, list] = recipes->GetMaterials(current, target);
        if (found) materials = std::move(list);
    }
    ClearButtons();
    CGameState& state = GetGameState();
    const struct {
        int32_t egg;
        int slotX;
    } names[2] = {{current, 10}, {target, width - 100}};
    for (const auto& n : names) {
        const std::string name = state.GetPetString(state.GetPetJobByEggItem(n.egg));
        // An egg whose pet has no name gets no button, so nameButtons_ may hold fewer than two.
        if (name.empty()) continue;
        UITextButton* button = MakeTextButton(name, n.egg);
        // Centres the name in a slot 90 wide. A button 50 wide in the left slot goes to 10 + (90 -
        // 50) / 2 = 30.
        button->Move(n.slotX + (90 - button->width) / 2, 171);
        nameButtons_.push_back(button);
    }
    for (size_t k = 0; k < materials.size(); ++k) {
        ItemInfo item;
        item.SetItemId(materials[k].first);
        item.identified = 1;
        char name[256] = {};
        item.GetItemName(name, sizeof name);
        UITextButton* button = MakeTextButton(name, materials[k].first);
        button->Move(10, 230 + 20 * static_cast<int>(k));
        // Buttons are added in the order of materials, one for each, because OnDraw pairs the two
        // by index to find the count.
        materialButtons.push_back(button);
    }
    InvalidateTree();
}

bool UIPetEvolutionWnd::RequestEvolution() {
    // Tested before the inventory is searched, so an oversized recipe ends in the log without a
    // chat line to the player.
    if (materials.size() > tal::pet::kMaxEvolutionMaterials) {
        tal::Logf("pet evolution: the recipe of %d into %d asks for %zu materials, more than one request holds; "
                  "nothing is sent",
                  currentEgg, targetEgg, materials.size());
        return false;
    }
    CGameState& state = GetGameState();
    std::vector<tal::pet::EvolutionMaterial> slots;
    for (const auto& [itemId, count] : materials) {
        // A new item for each material, so a lookup cannot leave the count of the one before to be
        // compared.
        ItemInfo item;
        state.GetInventoryItemByItemId(item, itemId, true);
        // The first material that falls short ends the request. Packets are built only after the
        // loop, so nothing has been sent by then.
        if (item.count < count) {
            ChatLine(kMsgMissingMaterial);
            return false;
        }
        slots.push_back({static_cast<uint16_t>(item.index), static_cast<uint16_t>(count)});
    }
    // Comes after the materials, so a player who fails both checks is told of the missing material
    // first.
    if (state.m_pet.accessoryId != 0) {
        ChatLine(kMsgAccessoryOn);
        return false;
    }
    const auto packet = tal::pet::BuildEvolutionRequest(targetEgg, slots);
    if (!packet) return false;
    CTalConnection::GetInstance().Send(static_cast<int>(packet->size()), packet->data());
    // The window closes as soon as the request is sent, without waiting for an answer; the
    // refusals above leave it open.
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    return true;
}

void UIPetEvolutionWnd::DrawPetPicture(int32_t egg, bool rightAligned) {
    CGameState& state = GetGameState();
    std::string path;
    state.GetPetIllustPath(state.GetPetJobByEggItem(egg), path);
    CBitmapRes* picture = tal::ui::GetUiBitmap(path);
    // A pet without a picture of its own gets the general one. If that is missing too, nothing is
    // drawn, not even the frame.
    if (!picture) picture = tal::ui::GetUiBitmap(kNoImage);
    if (!picture) return;
    const int w = picture->width, h = picture->height;
    const int px = rightAligned ? width - 10 - w : 10;
    // The shadow is the picture's box moved 2 right and 2 down: on the left, 12 and 29 against 10
    // and 27. It is drawn first so that the picture covers all but its edge.
    FillBox(rightAligned ? width - 8 - w : 12, 29, w, h, kShadowColour);
    DrawBitmap(px, 27, picture, false);
    DrawRect(px, 27, w, h, 0);
}

void UIPetEvolutionWnd::OnDraw() {
    ClearDC(0xFFFFFF);
    DrawTitleBar(false, MsgStr(kPetTitleMsg).c_str());
    DrawPetPicture(currentEgg, false);
    DrawPetPicture(targetEgg, true);
    // The arrow is centred across the window and within a band 134 high that starts at 27, so one
    // 34 high is drawn at y 77.
    if (CBitmapRes* arrow = tal::ui::GetUiBitmap(kNextArrow))
        DrawBitmap((width - arrow->width) / 2, 27 + (134 - arrow->height) / 2, arrow, true);
    TextOut(10, 200, MsgStr(kMsgMaterials).c_str(), 0, 0, 12, 0, false, false);
    for (size_t k = 0; k < materialButtons.size() && k < materials.size(); ++k) {
        const UITextButton* button = materialButtons[k];
        char count[32];
        std::snprintf(count, sizeof count, ServiceText(ServiceTextId::kMaterialCount), materials[k].second);
        // The count follows the button's right edge, so it moves with the length of the material's
        // name.
        TextOut(button->x + button->width + 10, button->y + 1, count, 0, 0, 12, 0, false, false);
    }
    TextOut(10, height - 52, MsgStr(kMsgFooter).c_str(), 0, 0, 12, 0, false, false);
}

int UIPetEvolutionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgPair:
            SetPair(static_cast<int32_t>(a), static_cast<int32_t>(b));
            return 0;
        case 6:
            if (a == kOkButtonId) {
                RequestEvolution();
                return 0;
            }
            if (a == kCancelButtonId || a == kCloseId) {
                UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
                return 0;
            }
            break;
        case UITextButton::kMsgLinkClick: {
            ItemInfo item;
            item.SetItemId(static_cast<int32_t>(a));
            item.identified = 1;
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            UIWindow* description = windows.GetWindow(kItemDescriptionWindow);
            if (!description) description = windows.MakeWindow(kItemDescriptionWindow);
            // The message carries the address of a local item, which is gone once this case
            // returns.
            if (description) description->SendMsg(this, 24, reinterpret_cast<intptr_t>(&item), 0);
            return 0;
        }
        default:
            break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
