/*
 * Lets the player choose which kinds of chat line one tab or sub-window shows. A filter message
 * reaches Choose through SendMsg, and Choose reads the definition from the filter store into
 * options. Clicks on a row or on the all-on box change options and write the whole array back at
 * once, to the definition named by editIndex and editIsTab. Drawing, hit testing and the scroll
 * bar share scrollPos and visibleRows, and both row loops must skip kHiddenKind in the same way.
 */
#include "ui/windows/chat/UIBattleMsgOptionWnd.h"

#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

// The row captions' messages, in kind order.
constexpr int kBattleMsgCaptions[UIBattleMsgOptionWnd::kKinds] = {
    1291, 1277, 1278, 1279, 1280, 1281, 1282, 1283, 1284, 1285, 1286,
    1287, 1288, 1331, 1549, 1618, 1619, 1620, 1622, 1623, 2365, 2980,
};
constexpr int kBattleMsgTitle = 1289;
constexpr int kBattleMsgTitleSuffix = 1777;
// Presses down to this y go to the frame class. The rows start one pixel lower, at kFirstRowY, so
// no press belongs to both.
constexpr int kBattleMsgTitleBar = 16;
constexpr uint32_t kBattleMsgWhite = 0xFFFFFF;

// The game state's two lists as the window edits them. The one place that
// knows their layout.
class GameStateChatFilters : public ChatFilterStore {
public:
    // Brings each option to exactly 0 or 1, which Choose needs because its all-on test compares
    // with 1. On false, caption and out stay as they were.
    bool Read(bool tab, int index, std::string& caption, Options& out) override {
        const ChatWndInfo* def = GetGameState().m_chatTabs.Find(tab, index);
        if (!def) return false;
        caption = def->TabName;
        for (size_t k = 0; k < out.size(); ++k) out[k] = def->options[k] ? 1 : 0;
        return true;
    }
    void Write(bool tab, int index, const Options& in) override {
        ChatWndInfo* def = GetGameState().m_chatTabs.Find(tab, index);
        if (!def) return;
        for (size_t k = 0; k < in.size(); ++k) def->options[k] = in[k] != 0 ? 1 : 0;
    }
};

// Null stands for the game state's store. The pointer is not owned, so whoever sets a store must
// put null back before destroying it.
ChatFilterStore* g_chatFilterStore = nullptr;

}  // namespace

ChatFilterStore& GetChatFilterStore() {
    static GameStateChatFilters gameState;
    return g_chatFilterStore ? *g_chatFilterStore : gameState;
}

void SetChatFilterStore(ChatFilterStore* store) { g_chatFilterStore = store; }

UIBattleMsgOptionWnd::UIBattleMsgOptionWnd() {
    for (int k = 0; k < kKinds; ++k) captions[static_cast<size_t>(k)] = MsgStr(kBattleMsgCaptions[k]);
    title = MsgStr(kBattleMsgTitle);
}

void UIBattleMsgOptionWnd::OnCreate(int w, int h) {
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 14, 1, h - 38);
    AddChild(scrollBar);
    MakeBaseButton();
    MakeCloseButton("ESC");
    allOnBox = new UICheckBox;
    allOnBox->Create(70, 12);
    allOnBox->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp", " all on");
    allOnBox->Move(20, h - 16);
    allOnBox->windowId = kAllOnBox;
    allOnBox->SetCheckQuiet(allOn ? 1 : 0);
    AddChild(allOnBox);
    // A window 280 high shows (280 - 38) / 20 = 12 rows. This has to be known before
    // UpdateScrollBar works out the range.
    visibleRows = std::max(0, (h - 38) / kRowHeight);
    UpdateScrollBar();
}

// Clamps scrollPos to the range the window allows: with 12 visible rows it runs from 0 to 22 - 12
// = 10. The bar may still be null, in which case only the window's own state is set.
void UIBattleMsgOptionWnd::UpdateScrollBar() {
    if (kKinds > visibleRows) {
        scrollable = true;
        scrollPos = std::clamp(scrollPos, 0, kKinds - visibleRows);
        if (scrollBar) scrollBar->SetRange(kKinds - visibleRows, visibleRows, kKinds);
    } else {
        scrollable = false;
        scrollPos = 0;
        if (scrollBar) scrollBar->SetRange(0, visibleRows, kKinds);
    }
    if (!scrollBar) return;
    scrollBar->SetPos(scrollPos);
    scrollBar->Invalidate();
}

// Counts rows from scrollPos and passes over the hidden kind. With scrollPos 13 and py 40 the row
// is (40 - 17) / 20 = 1: kind 13 uses up row 0, kind 14 is skipped, and kind 15 is the answer.
int UIBattleMsgOptionWnd::KindAt(int px, int py) const {
    if (px < 0 || py < kFirstRowY || py >= visibleRows * kRowHeight + kFirstRowY) return -1;
    int row = (py - kFirstRowY) / kRowHeight;
    for (int kind = scrollPos; kind < kKinds; ++kind) {
        if (kind == kHiddenKind) continue;
        if (row-- == 0) return kind;
    }
    return -1;
}

// Returns the distance really moved after clamping: from 9, with 10 as the limit, a request for 12
// gives 1.
int UIBattleMsgOptionWnd::Scroll(int newPos) {
    const int before = scrollPos;
    scrollPos = newPos;
    UpdateScrollBar();
    Invalidate();
    return scrollPos - before;
}

void UIBattleMsgOptionWnd::Choose(int index, bool tab, int mode) {
    // Pressing the filter button again for the definition on show closes the window, and so does
    // removing that definition. A selection or rename goes on instead, so that a new caption is
    // read. After DeleteWindow nothing of this object may be used.
    if (index == editIndex && tab == editIsTab && mode != kModeSelected) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return;
    }
    if (mode != kModeRemoved) {
        std::string caption;
        ChatFilterStore::Options read{};
        // A definition the lists do not hold leaves the window on the one it
        // shows, so a row click never lands on an entry out of sight.
        if (GetChatFilterStore().Read(tab, index, caption, read) && !caption.empty()) {
            editIndex = index;
            editIsTab = tab;
            options = read;
            allOn = std::all_of(options.begin(), options.end(), [](uint8_t o) { return o == 1; });
            if (allOnBox) allOnBox->SetCheckQuiet(allOn ? 1 : 0);
            title = caption + MsgStr(kBattleMsgTitleSuffix);
            Invalidate();
        }
    }
    UpdateScrollBar();
}

void UIBattleMsgOptionWnd::SetKind(int kind, bool on) {
    options[static_cast<size_t>(kind)] = on ? 1 : 0;
    GetChatFilterStore().Write(editIsTab, editIndex, options);
    // With the row-less kind off, rows alone never tick the box.
    allOn = std::all_of(options.begin(), options.end(), [](uint8_t o) { return o == 1; });
    if (allOnBox) {
        allOnBox->SetCheckQuiet(allOn ? 1 : 0);
        allOnBox->Invalidate();
    }
    Invalidate();
}

// Fills every kind, the hidden one included, and so is the only way here to change that kind. It
// runs on the box's own message, so the box is not set again.
void UIBattleMsgOptionWnd::SetAll(bool on) {
    options.fill(on ? 1 : 0);
    GetChatFilterStore().Write(editIsTab, editIndex, options);
    allOn = on;
    Invalidate();
}

void UIBattleMsgOptionWnd::OnLBtnDown(int px, int py) {
    if (py <= kBattleMsgTitleBar) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    const int kind = KindAt(px, py);
    // The press moves the highlight too, so the row being switched is marked even if no hover came
    // first.
    if (kind != hoveredRow) {
        hoveredRow = kind;
        Invalidate();
    }
    if (kind < 0) return;
    SetKind(kind, options[static_cast<size_t>(kind)] == 0);
}

void UIBattleMsgOptionWnd::OnLBtnDblClk(int px, int py) {
    if (py <= kBattleMsgTitleBar) UIFrameWnd::OnLBtnDown(px, py);
}

void UIBattleMsgOptionWnd::OnMouseHover(int px, int py) {
    const int kind = KindAt(px, py);
    if (kind == hoveredRow) return;
    hoveredRow = kind;
    Invalidate();
}

// Three rows a notch, or one less than the visible rows in a small window: with three visible the
// step is 2, so one row stays in view. A positive delta scrolls up.
void UIBattleMsgOptionWnd::OnWheel(int delta) {
    if (!scrollable || delta == 0) return;
    const int step = visibleRows < 4 ? visibleRows - 1 : 3;
    SendMsg(this, UIScrollBar::kMsgScrollV, delta > 0 ? -step : step);
}

int UIBattleMsgOptionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            // Here b is the index, c is nonzero for the tab list, and d is the ChooseMode.
            if (a == kFilterButton)
                Choose(static_cast<int>(b), c != 0, static_cast<int>(d));
            else if (a == kCloseId)
                UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            else if (a == kAllOnBox)
                SetAll(b != 0);
            return 0;
        case UIScrollBar::kMsgScrollV: return Scroll(scrollPos + static_cast<int>(a));
        // A page is one row less than the window shows, 11 of 12, so a row carries over. Scroll
        // clamps the result at either end.
        case UIScrollBar::kMsgPageUp: return Scroll(scrollPos - visibleRows + 1);
        case UIScrollBar::kMsgPageDown: return Scroll(scrollPos + visibleRows - 1);
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIBattleMsgOptionWnd::OnDraw() {
    DrawTitleBar(false, title.c_str());
    DrawBody(17, 0, nullptr);
    // Adding 7 before dividing by 8 rounds up, so a last partial stretch still gets a tile: 238
    // pixels take 30 tiles.
    if (CBitmapRes* left = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\itemwin_left.bmp"))
        for (int i = 0, n = (height - 42 + 7) / 8; i < n; ++i) DrawBitmap(0, 19 + 8 * i, left, false);
    if (CBitmapRes* right = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\itemwin_right.bmp"))
        for (int i = 0, n = (height - 38 + 7) / 8; i < n; ++i) DrawBitmap(width - right->width, 17 + 8 * i, right, false);
    FillBox(18, 17, 1, height - 21, GetColorChipGdi(14, 6));
    DrawButtonBar(0, 0, 1);

    CBitmapRes* on = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\grp_online.bmp");
    CBitmapRes* off = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\grp_offline.bmp");
    int row = 0;
    // Only drawn kinds advance row, which keeps the picture in step with KindAt. The text of row 0
    // starts at 22, five pixels into its click band.
    for (int kind = scrollPos; kind < kKinds && row < visibleRows; ++kind) {
        if (kind == kHiddenKind) continue;
        const int ry = 22 + kRowHeight * row++;
        if (kind == hoveredRow) {
            FillBox(25, ry - 3, width - 40, 20, GetColorChipGdi(6, 2));
            FillBox(26, ry - 2, width - 42, 18, kBattleMsgWhite);
        }
        const std::string& caption = captions[static_cast<size_t>(kind)];
        TextOut(50, ry, caption.c_str(), 0, 0, 12, 0, false, false);
        if (CBitmapRes* mark = options[static_cast<size_t>(kind)] ? on : off) DrawBitmap(27, ry, mark, true);
    }
}

void RegisterBattleMsgOptionWindow() {
    UIWindowMgr::RegisterWindowClass(UIBattleMsgOptionWnd::kWindowId, [] { return new UIBattleMsgOptionWnd; });
}
