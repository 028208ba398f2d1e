/*
 * Shows the quest manager's records as nine visible rows over three id lists, one per tab. Input
 * arrives as messages: a tab change, a scroll or a refresh ends in UpdateScroll, which fits
 * firstRow to the current list and lets RefreshRows bind the fixed row controls to the ids now in
 * view. OnDraw then paints the bands and texts from the same list, firstRow and selected, so these
 * three must agree before a repaint. Changes made with a row's boxes go to the manager or to the
 * server, not into the lists directly.
 */
#include "ui/windows/progress_events_options/quest/UIRenewQuestWnd.h"

#include "resource/CBitmapRes.h"
#include "contents/quest/CRenewQuestMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITab.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/quest/QuestUi.h"
#include "ui/windows/progress_events_options/quest/UIRenewDetailQuestInfoWnd.h"
#include "ui/windows/progress_events_options/quest/UIRenewQuestScrollBar.h"

#include <algorithm>
#include <string>

using namespace tal::quest;

namespace {

constexpr int kTitleMsg = 3400;
constexpr int kDisplayBoxMsg = 2019;
constexpr int kOngoingLockTip = 3407;
constexpr int kRecommendedLockTip = 3408;
constexpr int kViewTip = 3409;
// The list area is 414 pixels high, which is nine rows of kRowHeight 46. RowAt tests clicks
// against these bounds.
constexpr int kListLeft = 38, kListRight = 368, kListTop = 24, kListBottom = 438;
constexpr int kTextWidth = 250;
constexpr uint32_t kSelectedTitle = 0xE47B2E;
constexpr uint32_t kTitle = 0x955322;
constexpr uint32_t kSummary = 0x38302E;
// The recommended quests' texts are cut to the rows once a run, on the first
// visit of their tab.
bool g_recommendedTextsPending = true;

CRenewQuestMgr* Quests() { return CRenewQuestMgr::GetInstance(); }

// A quest without an icon name gets the standard picture, so a filled row has a picture name to
// load.
std::string IconPicture(const std::string& iconName) {
    return QuestPicture(iconName.empty() ? "ico_nq.bmp" : iconName);
}

// The control takes the picture's own size. A picture that can't be loaded gives a size of 0 x 0
// instead of a null access.
void FitToPicture(UIStaticBitmap& icon, const std::string& name) {
    icon.SetBitmap(name);
    const CBitmapRes* picture = tal::ui::GetUiBitmap(name);
    icon.Resize(picture ? picture->width : 0, picture ? picture->height : 0);
}

// The cast gives null when the manager returns no window of this class, so callers test the result
// before use.
UIRenewDetailQuestInfoWnd* Detail() {
    return dynamic_cast<UIRenewDetailQuestInfoWnd*>(UIWindowMgr::GetInstance().MakeWindow(kQuestDetailWindowId));
}

}  // namespace

void UIRenewQuestWnd::OnCreate(int, int) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    tabControl = new UITab;
    tabControl->Create(29, 342);
    tabControl->Move(0, 17);
    tabControl->tabCount = 3;
    tabControl->bitmapSet = -1;
    AddChild(tabControl);
    // currentTab already holds this value, so if the control reports the tab back, ChangeTab
    // returns at once, before the rest of the window is built.
    tabControl->SendMsg(this, UITab::kMsgSetTab, currentTab);

    // The display window has to exist before the check box is set up, because the box takes its
    // first state from that window's shown flag.
    if (!windows.GetWindow(kQuestDisplayWindowId)) windows.MakeWindow(kQuestDisplayWindowId);
    const UIWindow* display = windows.GetWindow(kQuestDisplayWindowId);

    displayBox = new UICheckBox;
    displayBox->Create(14, 14);
    displayBox->SetBitmapsAndLabel(QuestPicture("checkbox_on.bmp"), QuestPicture("checkbox_off.bmp"),
                                   MsgStr(kDisplayBoxMsg).c_str());
    displayBox->labelSize = 12;
    displayBox->labelColour = 0x212121;
    displayBox->FitToLabel();
    displayBox->Move(38, 447);
    displayBox->windowId = kDisplayBoxId;
    displayBox->SetCheckQuiet(display && display->shown ? 1 : 0);
    AddChild(displayBox);

    closeButton = AddBitmapButton(*this, kCloseId, 327, 442, StemPictures(TAL_UI_FOLDER "basic_interface\\btn_close"));

    scrollBar = new UIRenewQuestScrollBar;
    scrollBar->Create(374, 17, 1, 422);
    AddChild(scrollBar);
    firstRow = 0;

    for (int r = 0; r < kRows; ++r) {
        // b is the row's lower edge relative to the first row's top: 46 for row 0, 92 for row 1.
        // The controls are placed from it, and the icon's b - 15 equals the y + 31 that OnDraw
        // uses.
        const int b = kRowHeight + kRowHeight * r;
        auto makeBox = [&](int w, int h, int bx, int by, const char* on, const char* off, int kind) {
            auto* box = new UICheckBox;
            box->Create(w, h);
            box->SetBitmaps(QuestPicture(on), QuestPicture(off));
            box->Move(bx, by);
            // Both boxes of a row share one id, for example 377 for row 3. The value field is what
            // lets OnRowBox tell the view box from the lock box.
            box->windowId = kFirstRowBoxId + r;
            box->value = kind;
            // Row controls start hidden; RefreshRows shows them once a quest stands behind the
            // row.
            box->SetShow(0);
            AddChild(box);
            return box;
        };
        viewBoxes[static_cast<size_t>(r)] =
            makeBox(14, 14, 350, b - 19, "bt_check_on.bmp", "bt_check_off.bmp", kViewBox);
        viewBoxes[static_cast<size_t>(r)]->SetToolTip(MsgStr(kViewTip).c_str());
        lockBoxes[static_cast<size_t>(r)] = makeBox(20, 17, 344, b, "bt_lock_open.bmp", "bt_lock.bmp", kLockBox);
        auto* icon = new UIStaticBitmap;
        icon->Create(1, 1);
        FitToPicture(*icon, IconPicture({}));
        icon->Move(46, b - 15);
        icon->SetShow(0);
        AddChild(icon);
        rowIcons[static_cast<size_t>(r)] = icon;
    }
    // Comes last because the refresh fills the lists and then touches the scroll bar and the row
    // controls made above.
    SendMsg(this, kMsgQuestRefresh, 0, 0);
}

// The scroll position is added to the row hit: with firstRow 5, py 120 gives (120 - 24) / 46 = 2
// and so index 7. A row with no quest behind it gives -1.
int UIRenewQuestWnd::RowAt(int px, int py) const {
    if (px < kListLeft || px > kListRight || py < kListTop || py > kListBottom) return -1;
    const int index = (py - kListTop) / kRowHeight + firstRow;
    return index >= 0 && index < static_cast<int>(CurrentList().size()) ? index : -1;
}

void UIRenewQuestWnd::OnLBtnDown(int px, int py) {
    // The title strip belongs to the base class; presses below it are tested against the rows.
    if (py <= 16) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    const int index = RowAt(px, py);
    // A press beside the rows keeps the present selection and the open detail.
    if (index < 0) return;
    pressed = 1;
    selected = index;
    Invalidate();
    ShowDetail(CurrentList()[static_cast<size_t>(index)]);
}

// Clearing pressed and repainting moves the selected row back up by the one pixel that OnDraw
// added while the button was down.
void UIRenewQuestWnd::OnLBtnUp(int px, int py) {
    pressed = 0;
    Invalidate();
    UIFrameWnd::OnLBtnUp(px, py);
}

void UIRenewQuestWnd::OnWheel(int delta) {
    if (scrolls) SendMsg(this, 7, delta < 0 ? 3 : -3);
}

// The tab decides which kind of record the id refers to, so the detail window is told whether it
// is a recommended quest.
void UIRenewQuestWnd::ShowDetail(uint32_t questId) {
    if (UIRenewDetailQuestInfoWnd* detail = Detail()) detail->SetQuest(questId, currentTab == kRecommendedTab);
}

// Returns the number of rows really moved, after the limits are applied. With 12 quests the last
// possible firstRow is 3, so asking for row 5 from row 1 stops at 3 and returns 2.
int UIRenewQuestWnd::ScrollTo(int row) {
    const int before = firstRow;
    const int count = static_cast<int>(CurrentList().size());
    firstRow = std::clamp(row, 0, std::max(0, count - kRows));
    if (firstRow != before) {
        UpdateScroll();
        Invalidate();
    }
    return firstRow - before;
}

int UIRenewQuestWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // The event is recorded before it is handled, with the values as they arrived.
    if (msg == kMsgQuestTab || (msg == 6 && a == kDisplayBoxId)) RecordWindowEvent(msg, static_cast<int32_t>(a),
                                                                                     static_cast<int32_t>(b), 0);
    switch (msg) {
    case 6:
        if (a == kCloseId) {
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        }
        if (a == kDisplayBoxId) {
            // The box shows or hides an existing display window; it does not create one.
            if (UIWindow* display = UIWindowMgr::GetInstance().GetWindow(kQuestDisplayWindowId))
                display->SetShow(b ? 1 : 0);
            return 0;
        }
        if (a >= kFirstRowBoxId && a < kFirstRowBoxId + kRows) {
            OnRowBox(sender, static_cast<int>(a), b != 0);
            return 0;
        }
        break;
    // Message 7 scrolls by a signed number of rows. Messages 9 and 10 move by eight, one less than
    // a full view, so one row stays visible for orientation.
    case 7:
        return ScrollTo(firstRow + static_cast<int>(a));
    case 9:
        return ScrollTo(firstRow - 8);
    case 10:
        return ScrollTo(firstRow + 8);
    case kMsgQuestTab:
        ChangeTab(static_cast<int>(a));
        return 0;
    case kMsgQuestRefresh:
        OnRefresh(static_cast<int>(a), static_cast<uint32_t>(b));
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIRenewQuestWnd::OnRowBox(const UIWindow* box, int control, bool checked) {
    CRenewQuestMgr* quests = Quests();
    // Turns the box's id into a list index: with firstRow 4, control 376 is visible row 2 and
    // index 6. The size test below drops a message from a row that no longer has a quest.
    const size_t index = static_cast<size_t>(firstRow + control - kFirstRowBoxId);
    if (!quests || !box || index >= CurrentList().size()) return;
    const uint32_t questId = CurrentList()[index];
    if (currentTab == kRecommendedTab) {
        if (box->value != kLockBox) return;
        quests->SetRecommendedActive(questId, checked ? 1 : 0);
        // A refresh of kind 2 sorts the recommended list again, as active quests stand first in
        // it. Its quest id of 0 also puts the selection and the scroll position back to the top.
        SendMsg(this, kMsgQuestRefresh, 2, 0);
        quests->SaveRecommendedActiveList();
        return;
    }
    if (box->value == kViewBox) {
        // The view flag is kept locally and needs no server answer: it is set, saved, and the
        // on-screen display is repainted to pick it up.
        quests->SetOngoingSimpleView(questId, checked ? 1 : 0);
        quests->SaveOngoingViewList();
        if (UIWindow* display = UIWindowMgr::GetInstance().GetWindow(kQuestDisplayWindowId)) display->Invalidate();
        return;
    }
    // The row changes when the server's answer rebuilds the lists.
    SendQuestActivation(questId, checked);
}

// Kind 1 rebuilds the two ongoing lists, kind 2 the recommended one and kind 0 all three. A quest
// id of 0 resets the selection and scroll position; another id is selected in the current tab and
// passed to the detail window.
void UIRenewQuestWnd::RebuildLists(int kind, uint32_t questId) {
    CRenewQuestMgr* quests = Quests();
    if (quests && (kind == 0 || kind == 1)) {
        lists[kActiveTab].clear();
        lists[kInactiveTab].clear();
        for (const auto& [id, record] : quests->Ongoing())
            lists[record.state == 1 ? kActiveTab : kInactiveTab].push_back(id);
    }
    if (quests && (kind == 0 || kind == 2)) {
        lists[kRecommendedTab].clear();
        // Two passes put the active quests before the others and keep the manager's order within
        // each group: 5 inactive, 7 active, 9 active becomes 7, 9, 5.
        for (int wanted : {1, 0})
            for (const auto& [id, record] : quests->Recommended())
                if ((record.state == 1) == (wanted == 1)) lists[kRecommendedTab].push_back(id);
    }
    if (questId == 0) {
        selected = 0;
        firstRow = 0;
        return;
    }
    const std::vector<uint32_t>& list = CurrentList();
    selected = static_cast<int>(std::find(list.begin(), list.end(), questId) - list.begin());
    // A selection below the ninth row is scrolled into view as the last visible row: index 11
    // gives firstRow 3. Smaller indexes leave firstRow alone.
    if (selected > kRows - 1) {
        firstRow = selected - (kRows - 1);
        UpdateScroll();
        Invalidate();
    }
    // find returns the end for an id that is not in this tab, making selected equal to the list's
    // size. The detail window then gets id 0 and the list is not read past its end.
    const bool inside = selected < static_cast<int>(list.size());
    ShowDetail(inside ? list[static_cast<size_t>(selected)] : 0);
}

void UIRenewQuestWnd::OnRefresh(int kind, uint32_t questId) {
    if (questId != 0) {
        int found = -1;
        // The tab is looked up in the lists as they stood before the rebuild. An id in none of
        // them shows the message box and ends the refresh with the lists unchanged.
        for (int t = 0; t < 3 && found < 0; ++t) {
            const auto& list = lists[static_cast<size_t>(t)];
            if (std::find(list.begin(), list.end(), questId) != list.end()) found = t;
        }
        if (found < 0) {
            UIWindowMgr::GetInstance().MessageBox("not found quest info", 0, 0, 0, 0, kMessageBoxCaption, 280, 120);
            return;
        }
        // The tab changes before the rebuild because ChangeTab sets selected and firstRow to 0,
        // which would undo the position RebuildLists finds for the quest.
        SendMsg(this, kMsgQuestTab, found);
    }
    RebuildLists(kind, questId);
    UpdateScroll();
    Invalidate();
}

void UIRenewQuestWnd::ChangeTab(int tab) {
    // Besides saving work, this ends the exchange with the tab control: currentTab is set before
    // the control is told, so a reply naming the same tab stops here.
    if (tab == currentTab) return;
    currentTab = std::clamp(tab, 0, 2);
    if (tabControl && tabControl->state != currentTab) tabControl->SendMsg(this, UITab::kMsgSetTab, currentTab);
    CRenewQuestMgr* quests = Quests();
    if (currentTab == kRecommendedTab && g_recommendedTextsPending && quests) {
        const std::vector<uint32_t>& list = lists[kRecommendedTab];
        if (!list.empty()) {
            auto firstInactive = std::find_if(list.begin(), list.end(), [&](uint32_t id) {
                const RecommendedQuestInfo* record = quests->FindRecommendedQuest(id);
                return record && record->state == 0;
            });
            // The first inactive recommended quest is handed to the detail window before the loop
            // below shortens the titles and summaries.
            if (firstInactive != list.end())
                if (UIRenewDetailQuestInfoWnd* detail = Detail()) detail->SetQuest(*firstInactive, true);
        }
        for (const auto& entry : quests->Recommended()) {
            // The shortened texts replace those in the manager's records, so later readers get
            // them too. The pending flag keeps a second visit from cutting them again.
            RecommendedQuestInfo* record = quests->RecommendedForScript(entry.first);
            if (!record) continue;
            record->title = MakeDisplayText(record->title.c_str(), kTextWidth, 0, 12, 1);
            record->summary = MakeDisplayText(record->summary.c_str(), kTextWidth, 0, 12, 0);
        }
        g_recommendedTextsPending = false;
    }
    firstRow = 0;
    selected = 0;
    UpdateScroll();
    Invalidate();
}

// Scrolling starts at ten quests. Twelve quests give a range of 3 with nine rows in view. An empty
// list leaves the bar as it is, but RefreshRows still runs to hide the row controls.
void UIRenewQuestWnd::UpdateScroll() {
    const int count = static_cast<int>(CurrentList().size());
    if (count > 0 && scrollBar) {
        scrolls = count >= kRows + 1 ? 1 : 0;
        if (!scrolls) {
            firstRow = 0;
            scrollBar->SetRange(0, kRows, count);
        } else {
            scrollBar->SetRange(count - kRows, kRows, count);
            // A rebuilt list may be shorter than before, so firstRow is limited to the new range
            // before the bar's position is set from it.
            firstRow = std::clamp(firstRow, 0, count - kRows);
            scrollBar->SetPos(firstRow);
        }
        scrollBar->Invalidate();
    }
    RefreshRows();
}

// The nine sets of controls stay in place and are given new contents on scrolling: row r shows the
// quest at firstRow + r.
void UIRenewQuestWnd::RefreshRows() {
    CRenewQuestMgr* quests = Quests();
    const std::vector<uint32_t>& list = CurrentList();
    for (int r = 0; r < kRows; ++r) {
        UICheckBox* view = viewBoxes[static_cast<size_t>(r)];
        UICheckBox* lock = lockBoxes[static_cast<size_t>(r)];
        UIStaticBitmap* icon = rowIcons[static_cast<size_t>(r)];
        if (!view || !lock || !icon) continue;
        const size_t index = static_cast<size_t>(firstRow + r);
        // Rows past the end of the list hide their controls, otherwise they would keep the
        // previous quest's boxes and icon.
        if (!quests || index >= list.size()) {
            view->SetShow(0);
            lock->SetShow(0);
            icon->SetShow(0);
            continue;
        }
        const uint32_t id = list[index];
        std::string iconName;
        if (currentTab == kRecommendedTab) {
            const RecommendedQuestInfo& record = quests->GetRecommendedQuest(id);
            lock->SetCheckQuiet(record.state & 0xFF ? 1 : 0);
            lock->SetToolTip(MsgStr(kRecommendedLockTip).c_str());
            lock->SetShow(1);
            // Recommended quests have no place in the on-screen display, so their view box is
            // hidden and the lock box stands alone.
            view->SetShow(0);
            iconName = record.iconName;
        } else {
            const OngoingQuestInfo& record = quests->GetOngoingQuest(id);
            lock->SetCheckQuiet(record.state ? 1 : 0);
            lock->SetToolTip(MsgStr(kOngoingLockTip).c_str());
            lock->SetShow(1);
            view->SetCheckQuiet(record.simpleView ? 1 : 0);
            view->SetShow(1);
            iconName = record.iconName;
        }
        FitToPicture(*icon, IconPicture(iconName));
        icon->SetShow(1);
    }
}

void UIRenewQuestWnd::OnDraw() {
    ClearDC(kColourKey);
    // Tabs count from 0 and the pictures from 1: the inactive tab, 2, uses bg_quest3.bmp.
    const std::string background = QuestPicture("bg_quest" + std::to_string(currentTab + 1) + ".bmp");
    DrawBody(0, 0, background.c_str());
    TextOut(45, 2, MsgStr(kTitleMsg).c_str(), 0, 0, 13, 0, false, false);
    CRenewQuestMgr* quests = Quests();
    if (!quests) return;
    const std::vector<uint32_t>& list = CurrentList();
    for (int r = 0; r < kRows; ++r) {
        const int index = firstRow + r;
        if (index >= static_cast<int>(list.size())) break;
        const uint32_t id = list[static_cast<size_t>(index)];
        const RenewQuestInfo* record = currentTab == kRecommendedTab
                                           ? static_cast<const RenewQuestInfo*>(quests->FindRecommendedQuest(id))
                                           : static_cast<const RenewQuestInfo*>(quests->FindOngoingQuest(id));
        // Painting stops at the first id without a record, so the rows after it stay empty as
        // well.
        if (!record) break;
        const int y = kRowHeight * r;
        const bool isSelected = index == selected;
        // The selected row is drawn one pixel lower while the button is held: for row 2, y is 92
        // and its band moves from 116 to 117.
        const int p = isSelected ? pressed : 0;
        const char* band = !isSelected ? "bg_questList.bmp" : pressed ? "bg_questList_press.bmp" : "bg_questList_check.bmp";
        DrawBitmap(38, y + 24 + p, tal::ui::GetUiBitmap(QuestPicture(band)), false);
        // The icon is a child control and not part of this painting, so it has to be moved along
        // with the row.
        if (UIStaticBitmap* icon = rowIcons[static_cast<size_t>(r)]) icon->Move(46, y + 31 + p);
        TextOut(80, y + 30 + p, record->title.c_str(), 0, 0, 12, isSelected ? kSelectedTitle : kTitle, true, false);
        if (!record->summary.empty())
            TextOut(80, y + 48 + p, record->summary.c_str(), 0, 0, 12, kSummary, false, false);
    }
}
