// The hot-key window's making, its controls' messages, tabs and pages, and
// what OK, Cancel and Reset do with the pending edits.
#include "ui/windows/shortcut/UIHotKeyWnd.h"

#include "app/CUserHotkeyMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIPaths.h"
#include "ui/controls/UITab.h"
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kHotKeyMsgHint = 1486;
constexpr int kHotKeyMsgSaved = 3572;
constexpr int kHotKeyMsgPrevious = 1053;
constexpr int kHotKeyMsgNext = 1054;
constexpr int kHotKeyMsgChatMode = 1775;
constexpr int kHotKeyHintWrap = 60;
constexpr uint32_t kHotKeyWhite = 0xFFFFFF;
constexpr uint32_t kHotKeyYellow = 0x00FFFF;
// The saved-settings line was formatted into 500 bytes with its terminator.
constexpr size_t kHotKeySavedLine = 499;
constexpr int kHotKeyChatWnd = 1;
constexpr uint32_t kHotKeyOtherTab = 0xE4E4E4;
constexpr uint32_t kHotKeyOtherTabText = 0x505050;
// Message numbers in tab order. A caption's position becomes the tab number that curTab,
// EntryCount and pending use, so reordering them would put captions over the wrong lists.
constexpr int kHotKeyTabCaptions[UIHotKeyWnd::kTabCount] = {1491, 3595, 1492, 1493};

}  // namespace

UIHotKeyWnd::~UIHotKeyWnd() {
    // The hint was given to the window manager and is not a child of this window, so it would stay
    // on screen if it were not removed here. The handle is tested first because the hint may
    // already be gone.
    if (UIWindow* hint = balloon.Get()) UIWindowMgr::GetInstance().RemoveWindow(hint);
}

void UIHotKeyWnd::OnCreate(int w, int h) {
    GetGameState().FlushInstantVar1();
    MakeBaseButton();
    MakeCloseButton(nullptr);

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* hint = new UITransBalloonText;
    hint->Create(w, 20);
    hint->SetText(MsgStr(kHotKeyMsgHint), kHotKeyHintWrap);
    // The hint is made once and starts hidden.
    hint->shown = 0;
    windows.AddWindow(hint);
    balloon = UIWindowHandle(hint);

    // The look is set before the tabs are added, and ResizeToTabs comes after them because it
    // needs their captions.
    tabs = new UITabControl;
    UITabControl::Look look;
    look.orientation = UITabControl::kOpenDown;
    look.thickness = kTabBarHeight;
    look.extraLength = 16;
    look.otherFill = kHotKeyOtherTab;
    look.otherText = kHotKeyOtherTabText;
    tabs->Setup(look);
    tabs->Move(kMargin, 20);
    for (int caption : kHotKeyTabCaptions) tabs->AddTab(MsgStr(caption));
    tabs->ResizeToTabs();
    AddChild(tabs);

    // The buttons on the right are placed from the right edge: in a window 280 wide, OK starts at
    // 141, Cancel at 188 and Close at 234.
    AddBitmapButton(*this, kOkControl, w - 139, h - 25, StemPictures(std::string(kUiFolder) + "btn_ok"));
    AddBitmapButton(*this, kCancelControl, w - 92, h - 25, StemPictures(std::string(kUiFolder) + "btn_cancel"));
    AddBitmapButton(*this, kResetControl, 5, h - 25, StemPictures(std::string(kUiFolder) + "btn_reset"));
    AddBitmapButton(*this, kCloseControl, w - 46, h - 25, StemPictures(std::string(kUiFolder) + "btn_close"));

    chatModeBox = new UICheckBox;
    chatModeBox->Create(150, 12);
    chatModeBox->SetBitmapsAndLabel(std::string(kUiFolder) + "checkbox_1.bmp",
                                    std::string(kUiFolder) + "checkbox_0.bmp", MsgStr(kHotKeyMsgChatMode).c_str());
    chatModeBox->windowId = kChatModeControl;
    // The box starts from the window manager's flag, the same one SetChatMode writes.
    chatModeBox->SetCheckQuiet(windows.m_bCanSetChatMode ? 1 : 0);
    chatModeBox->Move(80, h - 22);
    AddChild(chatModeBox);

    const std::string arrows = std::string(kUiFolder) + "basic_interface\\";
    leftArrow = AddBitmapButton(*this, kLeftArrowControl, w - 80, 25, SamePictures(arrows + "arw_left.bmp"));
    leftArrow->SetToolTip(MsgStr(kHotKeyMsgPrevious).c_str());
    rightArrow = AddBitmapButton(*this, kRightArrowControl, w - 20, 25, SamePictures(arrows + "arw_right.bmp"));
    rightArrow->SetToolTip(MsgStr(kHotKeyMsgNext).c_str());
    // Both arrows go off before SetPaging runs, since that call can only switch the right one on.
    leftArrow->SetEnabled(false);
    rightArrow->SetEnabled(false);

    // The first tab is never chosen, so a first tab longer than a page gets its pages here.
    SetPaging(curTab);
}

int UIHotKeyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kClassEscape:
    case kClassIgnore:
    case kClassAlone:
    case kClassRefused:
    case kClassBindable: {
        // The message number is itself the class of the pressed key; the key and its modifier are
        // read from the window manager, not from the arguments.
        const UIWindowMgr& windows = UIWindowMgr::GetInstance();
        OnHotKey(windows.m_capturedKey, windows.m_capturedModifier, msg);
        return 0;
    }
    case kMsgTab:
        ChooseTab(sender, static_cast<int>(a));
        return 0;
    case 6:
        switch (a) {
        case kOkControl:
            // OK saves before it deletes the window, because the pending edits are held by the
            // window and go with it.
            if (CUserHotkeyMgr* keys = CUserHotkeyMgr::GetInstance()) keys->CountChange();
            Save();
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;  // the window may be gone
        // Closing never calls Save, so edits not yet confirmed with OK are lost.
        case kCloseControl:
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        // Cancel drops the edits but leaves the window open, showing the bindings from before
        // them.
        case kCancelControl:
            selectedRow = -1;
            DropEdits();
            HideHint();
            Invalidate();
            return 0;
        case kChatModeControl:
            // The second argument carries the new state of the box.
            SetChatMode(b != 0);
            return 0;
        case kLeftArrowControl:
            TurnPage(-1);
            return 0;
        case kRightArrowControl:
            TurnPage(1);
            return 0;
        case kResetControl:
            ResetToDefaults();
            return 0;
        default: break;
        }
        break;
    default: break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---- Tabs and pages --------------------------------------------------------------------------

void UIHotKeyWnd::ChooseTab(UIWindow* sender, int tab) {
    // A tab number from this sender goes to the tab control only; this branch leaves curTab, the
    // page and the selection alone.
    if (sender && sender->windowId == kHotKeyGuideWnd) {
        if (tabs) tabs->SetCurTab(tab);
        return;
    }
    // The number later indexes pending and the captions' tabs, so anything outside the range is
    // refused.
    if (tab < 0 || tab >= kTabCount) return;
    if (!(tab == curTab && tab == kSpecialTab)) {
        if (leftArrow) leftArrow->SetEnabled(false);
        if (rightArrow) rightArrow->SetEnabled(false);
    }
    // Choosing the current tab again keeps its page and selected row.
    if (tab == curTab) return;
    selectedRow = -1;
    HideHint();
    curTab = tab;
    // Comes after both arrows were switched off, so a tab that fits on one page leaves them off.
    SetPaging(tab);
    Invalidate();
}

// Starts the tab at page 1 and works out whether it needs more. The division rounds up: if a page
// held 10 rows, 21 entries would give (21 + 9) / 10 = 3 pages. A list that just fills one page is
// not paged and keeps pageCount at 0.
void UIHotKeyWnd::SetPaging(int tab) {
    paging = false;
    page = 1;
    pageCount = 0;
    const int count = EntryCount(tab);
    if (count > kRowsPerPage) {
        paging = true;
        pageCount = (count + kRowsPerPage - 1) / kRowsPerPage;
        if (rightArrow) rightArrow->SetEnabled(true);
    }
}

void UIHotKeyWnd::TurnPage(int delta) {
    // The page stays between 1 and pageCount. With pageCount 0 neither line changes it.
    if (delta < 0 && page > 1) --page;
    if (delta > 0 && page < pageCount) ++page;
    UpdateArrows();
}

void UIHotKeyWnd::UpdateArrows() {
    // With three pages, the left arrow works from page 2 on and the right one up to page 2.
    if (leftArrow) leftArrow->SetEnabled(page > 1);
    if (rightArrow) rightArrow->SetEnabled(page < pageCount);
    Invalidate();
}

// ---- The scripts' bindings -------------------------------------------------------------------

int UIHotKeyWnd::EntryCount(int tab) { return std::max(0, GetGameState().GetHotKeyListSizeDiff(tab)); }

// An entry is a position in the tab's list, while a slot is the number a binding is stored under.
// Edits are keyed by slot, so convert before looking in pending.
int UIHotKeyWnd::EntrySlot(int tab, int entry) { return GetGameState().GetHotKeySlot(tab, entry); }

HotKeyInfo UIHotKeyWnd::ScriptBinding(int tab, int slot) {
    const HotKeyDefinition key = GetGameState().GetHotKey(tab, slot);
    return {key.first, key.second, key.firstText, key.secondText};
}

// A pending edit wins over the script's binding, which lets the list show changes before they are
// saved. An edit without a description is passed over, and a tab out of range goes straight to the
// script.
HotKeyInfo UIHotKeyWnd::ShownBinding(int tab, int slot) const {
    if (tab >= 0 && tab < kTabCount) {
        const auto it = pending[static_cast<size_t>(tab)].find(slot);
        if (it != pending[static_cast<size_t>(tab)].end() && !it->second.desc.empty()) return it->second;
    }
    return ScriptBinding(tab, slot);
}

int UIHotKeyWnd::SelectedSlot() const {
    const int entry = SelectedEntry();
    // The selection is checked against the current list, so -1 covers both no selection and a row
    // with no entry behind it.
    if (entry < 0 || entry >= EntryCount(curTab)) return -1;
    return EntrySlot(curTab, entry);
}

// An unbound key: both codes 0 and no key text. The description is kept because ShownBinding would
// take an edit without one for no edit and show the script's binding again.
HotKeyInfo UIHotKeyWnd::Cleared(const std::string& desc) { return {0, 0, std::string(), desc}; }

void UIHotKeyWnd::DropEdits() {
    for (auto& edits : pending) edits.clear();
}

// ---- OK, Reset, the chat-mode box -------------------------------------------------------------

void UIHotKeyWnd::Save() {
    CUserHotkeyMgr* keys = CUserHotkeyMgr::GetInstance();
    if (keys) {
        // Hands over every pending edit of every tab, then saves once after the last. The key text
        // is not passed on, only the two codes and the description.
        for (int tab = 0; tab < kTabCount; ++tab)
            for (const auto& [slot, info] : pending[static_cast<size_t>(tab)])
                keys->ChangeUserHotKey(tab, slot, info.key1, info.key2, info.desc);
        keys->SaveUserHotKeys();
    }
    std::string line = tal::FormatMessageText("%s", {MsgStr(kHotKeyMsgSaved)}, kHotKeySavedLine);
    UIWindowMgr::GetInstance().SendMsg(1, line, kHotKeyYellow);
}

// Puts the defaults into pending and does not touch the stored keys, so they take effect only with
// OK and Cancel can still undo them.
void UIHotKeyWnd::ResetToDefaults() {
    selectedRow = -1;
    HideHint();
    // Old edits go first; otherwise those for slots that ChangedDefaults does not list would
    // survive the reset.
    DropEdits();
    if (CUserHotkeyMgr* keys = CUserHotkeyMgr::GetInstance())
        for (const CUserHotkeyMgr::Binding& b : keys->ChangedDefaults())
            if (b.tab >= 0 && b.tab < kTabCount)
                pending[static_cast<size_t>(b.tab)][b.slot] = {b.firstKey, b.secondKey, b.keyText, b.description};
    Invalidate();
}

void UIHotKeyWnd::SetChatMode(bool on) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The flag is stored before the chat window is looked up, so the choice holds even when that
    // window is not open.
    windows.m_bCanSetChatMode = on ? 1 : 0;
    UIWindow* chat = windows.GetWindow(kHotKeyChatWnd);
    if (!chat) return;
    if (on) {
        chat->Invalidate();
        return;
    }
    // Without the chat mode the input line stays open, as Enter would leave it.
    if (tal::ui::ChatWindowAccess* access = windows.ChatAccess()) {
        // ToggleInput flips the input line, so it is called only when chat mode is off; calling it
        // with the line open would close it.
        if (!windows.m_chatMode) access->ToggleInput();
        access->LayoutInput();
        access->ClearInput();
    }
    windows.SetActiveRoot(chat);
}
