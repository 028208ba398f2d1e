/*
 * Builds the advertisement search window and routes its messages. OnCreate makes the controls,
 * fills the region and job combos, then registers the window as the board's list view; the
 * destructor takes it off again. Message 39 from a combo records the chosen region, map, group or
 * job, which Search later turns into a request, and the scroll messages go through ScrollRows. The
 * rows stay in the CPartyBookingList singleton, which also keeps the alarm setting while the
 * window is closed.
 */
#include "ui/windows/booking/UISeekPartyListWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/PartyBookingInfo.h"

#include <algorithm>

namespace {

constexpr int kListRegistrationWnd = 168;
constexpr int kListHelpWnd = 173;
constexpr uint32_t kListRecruitHighlight = 0xEFB700;
constexpr const char* kListRecordKind = "BOOKINGLISTWNDINFO";

}  // namespace

using namespace tal::booking;

UISeekPartyListWnd::~UISeekPartyListWnd() {
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    // Clears the view only if it is still this window, so that another view registered since then
    // is not dropped.
    if (board.GetListView() == this) board.SetListView(nullptr);
}

void UISeekPartyListWnd::OnCreate(int w, int h) {
    title = MakeTitle(*this, MsgStr(1689));
    MakeCloseButton("");
    MakeMiniButton("");
    MakeLabel(*this, "LEVEL", 10, 23, w - 10, 30, true);
    levelEdit = MakeLevelEdit(*this);
    MakeLabel(*this, "MAP", 10, 45, w - 10, 30, true);
    MakeLabel(*this, "JOB", 10, 70, w - 10, 30, true);
    MakeLabel(*this, MsgStr(1834), 100, h - 20, w - 10, 30, false);
    MakeLabel(*this, MsgStr(1697), 33, 104, 50, 20, false);
    MakeLabel(*this, MsgStr(407), 106, 104, 50, 20, false);
    MakeLabel(*this, MsgStr(408), 220, 104, 50, 20, false);
    MakeLabel(*this, MsgStr(1698), 365, 104, 50, 20, false);
    scrollBar = new UIScrollBar;
    scrollBar->Create(515, 120, 1, 200);
    AddChild(scrollBar);
    groupCombo = MakeCombo(*this, 50, 68, 150, 18);
    jobCombo = MakeCombo(*this, 220, 68, 200, 18);
    regionCombo = MakeCombo(*this, 50, 43, 150, 18);
    mapCombo = MakeCombo(*this, 220, 43, 200, 18);
    alarmBox = new UICheckBox;
    alarmBox->Create(12, 12);
    alarmBox->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp", MsgStr(1694).c_str());
    alarmBox->Move(430, 43);
    alarmBox->windowId = kAlarmId;
    alarmBox->state = CPartyBookingList::GetInstance().alarmOn ? 1 : 0;
    AddChild(alarmBox);
    AddBitmapButton(*this, kCloseId, w - 45, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"));
    AddBitmapButton(*this, kFindId, 480, 37, StemPictures(TAL_UI_FOLDER "btn_find"));
    AddBitmapButton(*this, kWhisperId, 70, h - 24, SamePictures(TAL_UI_FOLDER "basic_interface\\direct_chat.bmp"));
    recruitButton = new UITextButton;
    recruitButton->SetCaption(MsgStr(1763), 0x000000, 0, 12, false, false);
    recruitButton->hoverColour = kListRecruitHighlight;
    recruitButton->SetToolTip(MsgStr(1764).c_str());
    recruitButton->FitToCaption();
    recruitButton->Move(10, h - 22);
    recruitButton->windowId = kRecruitId;
    AddChild(recruitButton);
    AddBitmapButton(*this, kHelpId, w - 110, h - 24, StemPictures(TAL_UI_FOLDER "battle_field\\btn_help"));
    // The fill steps use the combos and the scroll bar straight away, so they have to follow their
    // creation.
    LoadRegionMaps();
    FillJobGroups();
    UpdateScrollBar();
    // Registered last, so the board gets a view whose controls and tables are already in place.
    CPartyBookingList::GetInstance().SetListView(this);
}

void UISeekPartyListWnd::LoadRegionMaps() {
    LoadRegions(GetGameState().m_luaMgr.get(), kFirstRegion, regionNames, regionTable);
    for (const std::string& name : regionNames) regionCombo->AddItem(name.c_str(), 0);
    regionCombo->SelectItem(0);
    // Fills the maps of the first row directly, so the map combo is ready before the user picks a
    // region.
    FillMapCombo(kFirstRegion);
}

void UISeekPartyListWnd::FillJobGroups() {
    groupCombo->AddItem(MsgStr(1766).c_str(), 0);
    // Group 0 holds a single entry with the group's own caption, and SearchedJob treats it as no
    // job condition.
    groupNames[0] = {MsgStr(1766)};
    for (size_t g = 0; g < kJobGroups.size(); ++g) {
        groupCombo->AddItem(MsgStr(kJobGroups[g].nameMessage).c_str(), 0);
        // Names sit one place after their job group because of that extra entry: kJobGroups[2]
        // fills groupNames[3]. kGroupCount must stay one above the number of job groups.
        std::vector<std::string>& names = groupNames[g + 1];
        names.clear();
        for (int i = 0; i < kJobGroups[g].count; ++i) names.push_back(JobName(kJobGroups[g].first + i));
    }
    groupCombo->SelectItem(0);
    FillJobCombo(0);
}

void UISeekPartyListWnd::FillMapCombo(int region) {
    auto it = regionTable.find(region);
    ClearCombo(*mapCombo);
    if (it == regionTable.end()) return;
    for (const BookingMap& map : it->second) mapCombo->AddItem(map.name.c_str(), map.colour);
    mapCombo->SelectItem(0);
    // The new map list starts at row 0, so the row chosen in the previous region must not carry
    // over into the search code.
    chosenMap = 0;
    Invalidate();
}

void UISeekPartyListWnd::FillJobCombo(int group) {
    if (group < 0 || group >= kGroupCount) return;
    // Picking the same group again keeps the chosen job. Group 0 is let through because
    // chosenGroup already starts at 0, and the first fill from FillJobGroups would otherwise be
    // skipped.
    if (group == chosenGroup && group != 0) return;
    ClearCombo(*jobCombo);
    for (const std::string& name : groupNames[static_cast<size_t>(group)]) jobCombo->AddItem(name.c_str(), 0);
    jobCombo->SelectItem(0);
    chosenGroup = group;
    // jobIndex counts from 1, so this stands for row 0, the one just selected.
    jobIndex = 1;
    Invalidate();
}

void UISeekPartyListWnd::StoreInfo() { StoreRecord(*this, savedInfo); }

void UISeekPartyListWnd::PlayAlarm() {
    // The box itself decides while the window is open; the board's alarmOn is only brought up to
    // date by the close button.
    if (alarmBox && alarmBox->state) CPartyBookingList::SoundAlarm();
}

int UISeekPartyListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (msg) {
        case 6:
            switch (a) {
                case kCloseId:
                    // Saved before the window goes, since OnCreate reads alarmOn back to set the
                    // box at the next opening.
                    CPartyBookingList::GetInstance().alarmOn = alarmBox && alarmBox->state ? 1 : 0;
                    mgr.DeleteWindow(kWindowId);
                    return 0;
                case kMinimiseId: ToggleMinimised(*this, minimised, fullHeight, kMinimisedHeight); return 0;
                case kHelpId: mgr.MakeWindow(kListHelpWnd); return 0;
                case kFindId: Search(false); return 0;
                case kMoreId: Search(true); return 0;
                case kWhisperId: Whisper(); return 0;
                default: break;
            }
            break;
        case 7: return ScrollRows(static_cast<int>(a));
        // A page moves one row less than is visible: with five rows it moves four, so one row
        // stays in view for orientation.
        case 9: return ScrollRows(-(visibleRows - 1));
        case 10: return ScrollRows(visibleRows - 1);
        case 34: AttachRecord(*this, savedInfo, a, kListRecordKind); return 0;
        case 39:
            if (sender && sender == regionCombo) {
                // The combo reports rows from 0 while regionTable is keyed from kFirstRegion, so
                // row 2 shows the maps of region 3. chosenRegion keeps the row itself, 2, as
                // SearchedMapCode expects.
                FillMapCombo(static_cast<int>(a) + kFirstRegion);
                chosenRegion = static_cast<int>(a);
            } else if (sender && sender == mapCombo) {
                chosenMap = static_cast<int>(a);
            } else if (sender && sender == groupCombo) {
                FillJobCombo(static_cast<int>(a));
            } else if (sender && sender == jobCombo) {
                jobIndex = static_cast<int>(a) + 1;
            }
            return 0;
        case 98:
            // The button works as a toggle: if DeleteWindow closed an open registration window, no
            // new one is made.
            if (a == kRecruitId && !mgr.DeleteWindow(kListRegistrationWnd)) mgr.MakeWindow(kListRegistrationWnd);
            return 0;
        default: break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
