/*
 * Collects a recruiting advertisement and sends it as the registration request. OnCreate builds a
 * check box for every job of every group, then the combos and their contents; message 39 from a
 * combo changes the map list, the chosen map or the group on view. OK runs Register, which checks
 * the ticks and then the level, fills bookingInfo and sends it only when both pass. Ticks live in
 * the boxes themselves, so they outlast a change of group.
 */
#include "ui/windows/booking/UISeekPartyMBWnd.h"

#include "contents/partybooking/CPartyBookingList.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kMBRecruitingWnd = 164;
constexpr int kMBJobListWnd = 170;
constexpr int kMBCheckX = 54, kMBSecondColumnX = 180, kMBCheckTop = 99, kMBCheckStep = 25, kMBColumnRows = 8;
constexpr const char* kMBRecordKind = "BOOKINGMBWNDINFO";

}  // namespace

using namespace tal::booking;

void UISeekPartyMBWnd::OnCreate(int w, int h) {
    title = MakeTitle(*this, MsgStr(1688));
    MakeCloseButton("");
    MakeMiniButton("");
    MakeLabel(*this, "LEVEL", 10, 23, w - 10, 30, true);
    MakeLabel(*this, "MAP", 10, 45, w - 10, 30, true);
    MakeLabel(*this, "JOB", 10, 70, w - 10, 30, true);
    okButton = AddBitmapButton(*this, kOkId, w - 93, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"));
    cancelButton = AddBitmapButton(*this, kCancelId, w - 46, h - 24, StemPictures(TAL_UI_FOLDER "btn_cancel"));
    MakeJobChecks();
    levelEdit = MakeLevelEdit(*this);
    // MakeLevelEdit has to come first, since its result is used here without a null check.
    levelEdit->toolTip = MsgStr(1949);
    groupCombo = MakeCombo(*this, 50, 68, 150, 18);
    regionCombo = MakeCombo(*this, 50, 43, 100, 18);
    mapCombo = MakeCombo(*this, 155, 43, 190, 18);
    // Filling the regions also fills the map combo through message 39, so all the combos have to
    // exist by now.
    LoadRegionMaps();
    FillJobGroups();
}

void UISeekPartyMBWnd::MakeJobChecks() {
    for (int group = 0; group < kGroupCount; ++group) {
        const JobGroup& g = kJobGroups[static_cast<size_t>(group)];
        for (int i = 0; i < g.count; ++i) {
            const int job = g.first + i;
            auto* box = new UICheckBox;
            box->Create(110, 12);
            box->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp", JobName(job).c_str());
            box->Resize(110, 12);
            // Eight boxes fill the first column before the second begins at the top again: i = 7
            // lands at x 54, y 274, and i = 8 at x 180, y 99.
            box->Move(i < kMBColumnRows ? kMBCheckX : kMBSecondColumnX,
                      kMBCheckTop + kMBCheckStep * (i < kMBColumnRows ? i : i - kMBColumnRows));
            // Boxes of all groups share the same places, so each starts hidden and disabled until
            // ShowJobGroup brings its group forward.
            box->SetShow(0);
            box->disabled = 1;
            AddChild(box);
            jobChecks[static_cast<size_t>(group)][job] = box;
        }
    }
    ShowJobGroup(0);
}

void UISeekPartyMBWnd::FillJobGroups() {
    for (const JobGroup& g : kJobGroups) groupCombo->AddItem(MsgStr(g.nameMessage).c_str(), 0);
    groupCombo->SelectItem(0);
}

void UISeekPartyMBWnd::LoadRegionMaps() {
    LoadRegions(GetGameState().m_luaMgr.get(), kFirstRegion, regionNames, regionTable);
    for (const std::string& name : regionNames) regionCombo->AddItem(name.c_str(), 0);
    regionCombo->SelectItem(0);
    // Sent as if the user had picked row 0, so that the map combo and both chosen values are set
    // in one place.
    SendMsg(regionCombo, 39, 0);
}

void UISeekPartyMBWnd::ShowJobGroup(int group) {
    if (group == shownGroup || group < 0 || group >= kGroupCount) return;
    // On the first call shownGroup is -1 and the boxes are still hidden from their creation, so
    // there is nothing to hide.
    if (shownGroup >= 0)
        for (auto& boxes : jobChecks)
            for (auto& [job, box] : boxes) {
                box->SetShow(0);
                box->disabled = 1;
            }
    // Only visibility and the disabled flag change. Ticks made in other groups stay and still
    // count in Register.
    for (auto& [job, box] : jobChecks[static_cast<size_t>(group)]) {
        box->SetShow(1);
        box->disabled = 0;
    }
    shownGroup = group;
    Invalidate();
}

// Searches every group, because the boxes are keyed by job number within their group; a job
// without a box gives null.
UICheckBox* UISeekPartyMBWnd::CheckOf(int job) const {
    for (const auto& boxes : jobChecks)
        if (auto it = boxes.find(job); it != boxes.end()) return it->second;
    return nullptr;
}

void UISeekPartyMBWnd::Register() {
    // Empties the slots left from an earlier attempt; unused ones stay at -1.
    bookingInfo.jobs.fill(-1);
    int count = 0;
    for (const auto& boxes : jobChecks)
        for (const auto& [job, box] : boxes) {
            if (!box->state) continue;
            // Ticks beyond the slots are not stored but still counted, which keeps the write
            // inside the array and lets message 1769 give the real number.
            if (count < PartyBookingInfo::kJobSlots) bookingInfo.jobs[static_cast<size_t>(count)] = static_cast<int16_t>(job);
            ++count;
        }
    if (count == 0) {
        ShowBox(MsgStr(1768));
        return;
    }
    if (count > PartyBookingInfo::kJobSlots) {
        ShowBox(FormatNumber(MsgStr(1769), count));
        return;
    }
    const std::string text = levelEdit ? levelEdit->GetText() : std::string();
    if (!IsDigits(text)) {
        ShowBox(MsgStr(1770));
        return;
    }
    const int16_t level = LevelOf(text);
    bookingInfo.minLevel = level;
    // The recruiting window's title reads this level from the board.
    CPartyBookingList::GetInstance().bookingLevel = level;
    const int maxLevel = CPartyBookingList::MaxBaseLevel();
    // A registration needs a level of at least 1, unlike a search, where 0 means no level
    // condition.
    if (level < 1 || level > maxLevel) {
        ShowBox(FormatNumber(MsgStr(2601), maxLevel));
        return;
    }
    // Regions start at 2 here and at 1 in the search window, so adding 1 to the row makes the
    // codes agree: region 2 with map 3 is row 0 here and row 1 there, and both give 259.
    bookingInfo.mapCode = static_cast<uint16_t>((chosenRegion + 1) * 256 | chosenMap);
    if (!UIWindowMgr::GetInstance().DeleteWindow(kMBRecruitingWnd)) SendRequest(BuildRegisterRequest(bookingInfo));
}

void UISeekPartyMBWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, "");
    if (minimised) return;
    FillBox(0, 17, width, height - 38, GetColorChipGdi(2, 2));
    const int outer[4] = {50, 95, 310, 293};
    const int inner[4] = {51, 96, 309, 292};
    // The black box is one pixel larger on each side than the grey one, which leaves a thin frame
    // around the job boxes.
    FillRect(0x000000, outer);
    FillRect(0xF0F0F0, inner);
    DrawButtonBar(2, 0, 1);
}

void UISeekPartyMBWnd::StoreInfo() { StoreRecord(*this, savedInfo); }

int UISeekPartyMBWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a == kOkId) {
                Register();
                return 0;
            }
            // kCancelId is a button id here; the job list window deleted below happens to have the
            // same number, 170, as its window id.
            if (a == kCancelId || a == kCloseId) {
                UIWindowMgr& mgr = UIWindowMgr::GetInstance();
                mgr.DeleteWindow(kWindowId);
                mgr.DeleteWindow(kMBJobListWnd);
                return 0;
            }
            if (a == kMinimiseId) {
                ToggleMinimised(*this, minimised, fullHeight, kMinimisedHeight);
                return 0;
            }
            break;
        case 34:
            AttachRecord(*this, savedInfo, a, kMBRecordKind);
            return 0;
        case 39:
            if (sender && sender == regionCombo) {
                ClearCombo(*mapCombo);
                // Row 0 stands for region 2. A region missing from the table leaves the map combo
                // empty, and the map row is still reset to 0.
                if (auto it = regionTable.find(static_cast<int>(a) + kFirstRegion); it != regionTable.end())
                    for (const BookingMap& map : it->second) mapCombo->AddItem(map.name.c_str(), map.colour);
                chosenRegion = static_cast<int16_t>(a);
                mapCombo->SelectItem(0);
                chosenMap = 0;
                return 0;
            }
            if (sender && sender == mapCombo) {
                chosenMap = static_cast<int16_t>(a);
                return 0;
            }
            if (sender && sender == groupCombo) {
                ShowJobGroup(static_cast<int>(a));
                return 0;
            }
            return 0;
        default: break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
