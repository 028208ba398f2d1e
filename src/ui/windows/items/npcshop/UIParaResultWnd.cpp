/*
 * Shows the entries a para-shop purchase returned, one row each with icon, name and price, above a
 * summed total. AddEntry only stores an entry; the total and the scroll bar follow when
 * kMsgRebuild arrives, so that message has to come after the entries are in. Resizing goes from
 * kMsgResize to ApplySize, which snaps the size, moves the child controls and centres the window
 * again. The OK button and the destructor both clear the game state's shop lists.
 */
#include "ui/windows/items/npcshop/UIParaResultWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/npcshop/NpcShopCommon.h"
#include "ui/windows/items/npcshop/NpcShopFrame.h"

using namespace tal::npcshop;

namespace {
// Height that rows cannot use. A row count is the height less this, divided by kCell, with any
// partial row dropped.
constexpr int kResultChrome = 46;
}

UIParaResultWnd::UIParaResultWnd() {
    showCount = 0;
    buttonBarVariant = 1;
}

UIParaResultWnd::~UIParaResultWnd() { GetGameState().ClearShopLists(); }

void UIParaResultWnd::OnCreate(int w, int h) {
    totalText = new UIStaticText;
    totalText->Create(160, 15);
    totalText->Move(12, h - 21);
    AddChild(totalText);
    titleText = new UIStaticText;
    titleText->Create(70, 15);
    titleText->Move(16, 2);
    titleText->SetText(MsgStr(kTitleMsg), 1);
    AddChild(titleText);
    resizer = MakeGrip(*this, kResizeBoth);
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 14, 1, h - kResultChrome);
    AddChild(scrollBar);
    controls[0] = AddBitmapButton(*this, kButtonOk, w - 61, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"),
                                  kPressableSize);
    columnCount = 1;
    rowCount = (h - kResultChrome) / kCell;
    // Runs after the total text and scroll bar exist, because the rebuild fills in both.
    SendMsg(this, kMsgRebuild);
}

// Keeps a copy with refine set to 0; the caller's item is untouched. Nothing is redrawn or summed
// here.
void UIParaResultWnd::AddEntry(const ItemInfo& item) {
    ItemInfo entry = item;
    entry.refine = 0;
    items.push_back(entry);
}

void UIParaResultWnd::ApplySize(int wantedWidth, int wantedHeight) {
    const int w = SnapWidth(wantedWidth), h = SnapHeight(wantedHeight);
    // Only a changed snapped size resizes the window and recounts the rows. The child moves and
    // the centring below run on every call.
    if (w != width || h != height) {
        Resize(w, h);
        columnCount = 1;
        rowCount = (h - kResultChrome) / kCell;
        UpdateScrollBar();
    }
    if (resizer) resizer->Move(w - 15, h - 15);
    if (scrollBar) {
        scrollBar->Move(w - 15, 14);
        scrollBar->Resize(scrollBar->width, h - kResultChrome);
    }
    if (totalText) totalText->Move(12, h - 21);
    if (controls[0]) controls[0]->Move(w - 61, h - 24);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Centres the window: on a screen 800 wide, a window 280 wide lands at x 260.
    Move((windows.GetScreenWidth() - w) / 2, (windows.GetScreenHeight() - h) / 2);
}

int UIParaResultWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgControl:
            if (a == kButtonOk) {
                ModeMsg(kModeParaClose);
                ModeMsg(kModeEndDeal);
                GetGameState().ClearShopLists();
            }
            return 0;
        case kMsgResize:
            if (a == kResizeBoth) ApplySize(static_cast<int>(b), static_cast<int>(c));
            return 0;
        // Here a is the wanted height and the width stays as it is; the request then takes the
        // same path as a drag of the grip.
        case kMsgMode:
            if (titleText) titleText->SetText(MsgStr(kTitleMsg), 1);
            SendMsg(this, kMsgResize, kResizeBoth, width, a);
            return 0;
        case kMsgRebuild: {
            int64_t total = 0;
            // Widened to 64 bits before multiplying: 30 pieces at 100,000,000 make 3,000,000,000,
            // which a signed 32-bit product could not hold.
            for (const ItemInfo& item : items) total += int64_t{item.secondPrice} * item.count;
            if (totalText) totalText->SetTextAndFit(TotalText(total, false));
            Invalidate();
            UpdateScrollBar();
            return 0;
        }
        // Shows a zero total without looking at the items; the next kMsgRebuild puts the real sum
        // back.
        case kMsgLayout:
            if (totalText) totalText->SetTextAndFit(TotalText(0, false));
            return 0;
        default:
            return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIParaResultWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
    const int position = GetIndexAt(x, y);
    if (position == selected) return;
    selected = position;
    Invalidate();
}

void UIParaResultWnd::OnRBtnDown(int x, int y) {
    // A press in the title strip is moved down to y 17, so a right click never enters the frame's
    // own press handling in OnLBtnDown.
    OnLBtnDown(x, y > 16 ? y : 17);
    const ItemInfo item = GetItemByIndex(selected);
    if (item.index != 0 || !item.itemId.empty()) ShowItemInfo(item, 0);
}

void UIParaResultWnd::OnMouseHover(int x, int y) {
    const ItemInfo item = GetItemAt(x, y);
    if (item.itemId.empty()) return;
    const std::string deal = Thousands(item.secondPrice);
    // Equal prices give one figure. If they differ, both appear: price 100 and secondPrice 90 read
    // "100 -> 90 Florin".
    const std::string text = item.price == item.secondPrice
                                 ? item.GetDisplayName() + " " + deal + " Florin"
                                 : item.GetDisplayName() + " " + std::to_string(item.price) + " -> " + deal + " Florin";
    ShowItemBalloon(*this, x, y, item, text);
}

void UIParaResultWnd::OnDraw() {
    DrawCartFrame(*this, rowCount);
    if (height == kGridTop) return;
    int row = 0, position = 0;
    for (const ItemInfo& item : items) {
        if (row >= rowCount) break;
        // Counts every entry, unlisted ones too, so at stays an index into items while row
        // advances only for drawn entries. If entry 1 is unlisted, entry 2 is drawn in row 1 with
        // at equal to 2.
        const int at = position++;
        if (at < firstRow || IsUnlisted(item)) continue;
        const int top = CellY(row);
        // Drawn before the icon and the texts so that it lies beneath them.
        if (at == selected) FillBox(72, top + 2, 191, 28, GetColorChipGdi(6, 2));
        DrawItemIconWithCount(44, top + 4, item, false, false);
        DrawItemName(76, top + 12, 100, item, 12);
        const std::string price = PriceText(item, UIFrameWnd::kMoneyUnit);
        DrawTextRight(width - 18, top + 12, price.c_str(), 0, 0, 12, 0, false);
        ++row;
    }
}
