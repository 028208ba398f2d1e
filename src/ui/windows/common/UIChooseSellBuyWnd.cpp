// The NPC shop's buy / sell / cancel box and the pieces every accept box shares.
#include "ui/windows/common/UIChooseSellBuyWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <algorithm>

namespace {

// Shows a text with buy, sell and cancel buttons and reports the choice to the game mode. OnCreate
// makes the viewer and then the buttons, a message sets the NPC id, and a button press sends that
// id on. The box takes one answer: it then hides or deletes itself, and clears the shop lists in
// both cases. A replay restores it by its begin tag alone, with NPC id 0.
constexpr int kChooseShopTextMsg = 92;
constexpr int kChooseBuy = 38;
constexpr int kChooseSell = 37;
constexpr int kChooseCloseNpc = 40;
constexpr uint16_t kChooseBeginTag = 20850;
constexpr int kChooseShopWindows[] = {22, 23, 24};

}  // namespace

void UIChooseSellBuyWnd::OnCreate(int w, int h) {
    viewer = new UITextViewer;
    viewer->Create(w - 20, h - 55);
    viewer->Move(10, 22);
    int red = 0, green = 0, blue = 0;
    GetColorChipColor(2, 2, red, green, blue);
    // Packs the colour with full alpha on top and red lowest, so red 1, green 2, blue 3 gives
    // 0xFF030201.
    viewer->textColour = 0xFF000000u | static_cast<uint32_t>(blue) << 16 | static_cast<uint32_t>(green) << 8 |
                         static_cast<uint32_t>(red);
    AddChild(viewer);
    // The viewer has to exist by now, because MakeButtons also shows the first text.
    MakeButtons();
}

void UIChooseSellBuyWnd::MakeButtons() {
    AddButton(kBuyId, "btn_buy", 144, 96);
    AddButton(kSellId, "btn_sell", 189, 96);
    AddButton(kCancelId, "btn_cancel", 234, 96);
    ShowText(MsgStr(kChooseShopTextMsg));
}

UIBitmapButton* UIChooseSellBuyWnd::AddButton(int controlId, const char* name, int bx, int by) {
    UIBitmapButton* button =
        AddBitmapButton(*this, controlId, bx, by, StemPictures(std::string(TAL_UI_FOLDER) + name), kPressableSize);
    buttons.push_back(button);
    return button;
}

// Finds a button made by AddButton by its control id, or gives null, which callers must check.
UIBitmapButton* UIChooseSellBuyWnd::Button(int controlId) const {
    for (UIBitmapButton* button : buttons)
        if (button->windowId == controlId) return button;
    return nullptr;
}

// Replaces the whole text. Without a viewer the string is still kept in the text field, but
// nothing is shown.
void UIChooseSellBuyWnd::ShowText(const std::string& first) {
    text = first;
    if (!viewer) return;
    viewer->ClearStrings();
    viewer->AddText(first.c_str(), kLineChars, 0, 0);
    Invalidate();
}

// Adds lines below the present ones in the viewer only; the text field still holds just what
// ShowText was given.
void UIChooseSellBuyWnd::AddText(const std::string& more, int lineChars) {
    if (viewer) viewer->AddText(more.c_str(), lineChars, 0, 0);
    Invalidate();
}

void UIChooseSellBuyWnd::OnDraw() {
    ClearToColorKey();
    if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "win_msgbox.bmp")) DrawBitmap(0, 0, back, false);
}

int UIChooseSellBuyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kSetNpc:
        id = static_cast<uint32_t>(a);
        ShowText(MsgStr(kChooseShopTextMsg));
        return 0;
    case kRestoreState:
        RestoreShop(a, b);
        return 0;
    case 6:
        break;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    // Once a choice has hidden the box, further presses are ignored, so one opening cannot send
    // two answers. Other control ids are dropped before anything is recorded.
    if (!shown || (a != kBuyId && a != kSellId && a != kCancelId)) return 0;
    RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                      static_cast<int32_t>(d));
    if (a == kCancelId) {
        tal::ui::GameModeMsg(kChooseCloseNpc);
        // The code after this uses only the game state and no member of this window, so it holds
        // even if the delete frees the object at once.
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    } else {
        tal::ui::GameModeMsg(a == kBuyId ? kChooseBuy : kChooseSell, static_cast<intptr_t>(id));
        // Hidden, not deleted: the game mode closes it with the other NPC windows.
        SetShow(0);
    }
    GetGameState().ClearShopLists();
    return 0;
}

// The state is only the begin tag, as the box has nothing else to bring back.
std::vector<uint8_t> UIChooseSellBuyWnd::GetStateData() { return tal::ui::WindowStateWriter(kChooseBeginTag).Finish(); }

// Checks for at least 6 bytes and the tag, low byte first (20850 is 72 51 in hex), then resets the
// box through the same message that opens it. Last it deletes the shop windows 22 to 24, so none
// stays open from before the restore.
void UIChooseSellBuyWnd::RestoreShop(intptr_t pointer, intptr_t length) {
    const std::span<const uint8_t> payload = tal::ui::StatePayload(pointer, length);
    if (payload.size() < 6 || (payload[0] | payload[1] << 8) != kChooseBeginTag) return;
    tal::ui::WalkWindowState(payload, kChooseBeginTag, nullptr);
    SendMsg(nullptr, kSetNpc, 0);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (int shopWindow : kChooseShopWindows) windows.DeleteWindow(shopWindow);
}
