/*
 * Offers a grid of cart buttons and reports the chosen kind to the game mode. The list in kinds
 * decides what is on offer: creation fills it from the player's base level, and message 34
 * replaces it with a list supplied by the sender. RebuildButtons turns each entry into a button
 * whose id carries the kind. A press comes back as message 6, and ChooseCart checks the kind
 * against the same list before sending the request and closing the window.
 */
#include "ui/windows/common/UISelectCartWnd.h"

#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UISpriteButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/NpcDialogCommon.h"

#include <algorithm>

namespace {

constexpr int kCartTitleMsg = 659;
constexpr int kCartButtonSize = 100;
constexpr int kCartRowHeight = 98;
// Entry n - 1 is the level that must be exceeded for kind n. The values have to ascend, because
// OfferByLevel stops at the first one not exceeded.
constexpr int kCartLevelThresholds[] = {0, 40, 65, 80, 90, 100, 110, 120, 130};
constexpr int kCartMagicKind = 13;
constexpr int kCartMagicLevel = 100;
// "이팩트\", "손수레", "선물상자카트", "마도카트".
constexpr const char kCartSpriteFolder[] = "\xC0\xCC\xC6\xD1\xC6\xAE\\";
constexpr const char kCartHandcart[] = "\xBC\xD5\xBC\xF6\xB7\xB9";
constexpr const char kCartGiftBox[] = "\xBC\xB1\xB9\xB0\xBB\xF3\xC0\xDA\xC4\xAB\xC6\xAE";
constexpr const char kCartMagic[] = "\xB8\xB6\xB5\xB5\xC4\xAB\xC6\xAE";

}  // namespace

// Gives the sprite's file stem. The empty string marks an unknown kind, and SetOffer relies on it
// to drop such kinds.
std::string UISelectCartWnd::GetCartName(int kind) {
    switch (kind) {
        case 0: return "NOTHING_CART";
        case 1: return kCartHandcart;
        case 10: return kCartGiftBox;
        case 11: return "mascot_rider_cart";
        case 12: return "mascot_cart";
        case 13: return kCartMagic;
        default:
            // The numeral is one below the kind, because kind 1 has the bare name: kind 2 ends in
            // 1 and kind 9 in 8.
            if (kind >= 2 && kind <= 9) return kCartHandcart + std::to_string(kind - 1);
            return "";
    }
}

// Lays out five buttons to a row, 70 pixels apart and 82 down, then shifts single kinds. Index 7
// with kind 4 is column 2, row 1, giving x 140 + 18 = 158 and y 82 + 18 = 100.
void UISelectCartWnd::GetButtonPos(int index, int kind, int& bx, int& by) {
    const int column = index % 5, row = index / 5;
    bx = 70 * column;
    by = 82 * row + 28;
    switch (kind) {
        case 1: case 2: case 10: by = 82 * row + 15; break;
        case 4: bx += 18; by = 82 * row + 18; break;
        case 5: bx += 15; by = 82 * row + 23; break;
        case 6: case 7: case 8: case 9: bx += 13; break;
        case 11: bx += 16; by = 82 * row + 15; break;
        case 12: by = 82 * row + 5; break;
        case 13: bx += 4; by = 82 * row + 18; break;
        default: break;
    }
}

void UISelectCartWnd::AddCartButton(int index, int kind) {
    auto* button = new UISpriteButton;
    button->Create(kCartButtonSize, kCartButtonSize);
    const std::string name = std::string(kCartSpriteFolder) + GetCartName(kind);
    button->SetSprite(name + ".spr");
    // SendMsg subtracts the same base to recover the kind, so kind 13 travels as 9013.
    button->windowId = kCartControlBase + kind;
    button->frame = 0;
    int bx = 0, by = 0;
    GetButtonPos(index, kind, bx, by);
    button->Move(bx, by);
    AddChild(button);
}

void UISelectCartWnd::RebuildButtons() {
    for (size_t i = 0; i < kinds.size(); ++i) AddCartButton(static_cast<int>(i), kinds[i]);
    // Rounds up to whole rows: five kinds give a height of 98, six give 196. An empty list keeps
    // the present size.
    if (!kinds.empty()) Resize(width, (static_cast<int>(kinds.size()) - 1) / 5 * kCartRowHeight + kCartRowHeight);
    Invalidate();
}

// Adds buttons without removing earlier ones, so it expects a window that has none yet. Level 66
// offers kinds 1 to 3; level 101 offers 1 to 6 and kind 13.
void UISelectCartWnd::OfferByLevel(int level) {
    kinds.clear();
    for (int n = 1; n <= 9; ++n) {
        if (level <= kCartLevelThresholds[n - 1]) break;
        kinds.push_back(n);
    }
    if (level > kCartMagicLevel) kinds.push_back(kCartMagicKind);
    RebuildButtons();
}

void UISelectCartWnd::OnCreate(int, int) {
    MakeCloseButton(nullptr);
    OfferByLevel(GetGameState().m_identity.statusParams[kBaseLevelParam]);
}

void UISelectCartWnd::SetOffer(const uint8_t* offered, int count, int32_t contextValue) {
    // This removes the close button along with the carts, so it has to be made again. A null list
    // then leaves the window with no carts.
    DeleteAllChildren();
    MakeCloseButton(nullptr);
    kinds.clear();
    context = contextValue;
    for (int i = 0; offered && i < count; ++i) {
        // A kind without a cart is not offered; a repeated kind is offered once
        // (a list of any length makes at most one button per known cart).
        if (GetCartName(offered[i]).empty()) continue;
        if (std::find(kinds.begin(), kinds.end(), offered[i]) != kinds.end()) continue;
        kinds.push_back(offered[i]);
    }
    RebuildButtons();
}

void UISelectCartWnd::ChooseCart(int kind) {
    // A control id can name a kind that was not offered; such a choice is ignored and the window
    // stays open.
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) return;
    const int32_t value = context;
    tal::ui::npc::GameModeMsg4(kCartRequest, kind, value);
    // Comes last, since the window's members must not be used once it is deleted.
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

// Only presses at y 16 or above reach the base class; those further down are swallowed.
void UISelectCartWnd::OnLBtnDown(int px, int py) {
    if (py <= 16) UIFrameWnd::OnLBtnDown(px, py);
}

void UISelectCartWnd::OnDraw() {
    ClearToColorKey();
    const std::string title = MsgStr(kCartTitleMsg);
    const int top = DrawTitleBar(true, title.c_str());
    DrawBody(top, 0, nullptr);
    // A corner picture that cannot be loaded is skipped; its own height places it against the
    // bottom edge.
    if (CBitmapRes* left = tal::ui::GetUiBitmap(TAL_UI_FOLDER "sysboxs_ld.bmp"))
        DrawBitmap(0, height - left->height, left, true);
    if (CBitmapRes* right = tal::ui::GetUiBitmap(TAL_UI_FOLDER "sysboxs_rd.bmp"))
        DrawBitmap(width - right->width, height - right->height, right, true);
}

int UISelectCartWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    switch (msg) {
        case 6:
            if (a == kCloseId)
                UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            else if (a >= kCartControlBase)
                ChooseCart(static_cast<int>(a - kCartControlBase));
            return 0;
        case 34:
            // Here a points to the kinds, one byte each, b is their count and c the value returned
            // with the choice. SetOffer copies the kinds, so the array need only last for this
            // call.
            SetOffer(reinterpret_cast<const uint8_t*>(a), static_cast<int>(b), static_cast<int32_t>(c));
            return 0;
        default:
            return 0;
    }
}
