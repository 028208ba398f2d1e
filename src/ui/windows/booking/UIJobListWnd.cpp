/*
 * Shows a check box for each job of the player's running advertisement and sends the ticked ones
 * as a job update. OnCreate makes only the title and buttons; the boxes come from a separate call
 * to MakeJobChecks. Boxes and jobs are matched by position alone, so RecruitingJobSet must keep
 * the same keys between MakeJobChecks and SendJobUpdate.
 */
#include "ui/windows/booking/UIJobListWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingControls.h"
#include "ui/windows/booking/PartyBookingInfo.h"

namespace {

constexpr const char* kJobListRecordKind = "BOOKINGMBCHECKWNDINFO";

}  // namespace

using namespace tal::booking;

void UIJobListWnd::OnCreate(int w, int h) {
    title = MakeTitle(*this, "Job List");
    MakeCloseButton("");
    AddBitmapButton(*this, kOkId, w - 92, h - 24, StemPictures(TAL_UI_FOLDER "btn_ok"));
}

void UIJobListWnd::MakeJobChecks() {
    for (UICheckBox*& box : checks) {
        // Old boxes are removed first so that a repeated call does not stack them; a slot left
        // null counts as unticked when sending.
        if (box) RemoveChild(box, 1);
        box = nullptr;
    }
    size_t slot = 0;
    for (const auto& [job, recruiting] : RecruitingJobSet::GetInstance().jobs) {
        if (slot == checks.size()) break;
        auto* box = new UICheckBox;
        box->Create(120, 15);
        box->SetBitmapsAndLabel(TAL_UI_FOLDER "basic_interface\\grp_online.bmp",
                                TAL_UI_FOLDER "basic_interface\\grp_offline.bmp", JobName(job).c_str());
        box->Resize(120, 15);
        // Rows are 25 pixels apart, so slot 2 sits at y = 75.
        box->Move(10, 25 + 25 * static_cast<int>(slot));
        box->state = recruiting ? 1 : 0;
        AddChild(box);
        checks[slot++] = box;
    }
    Invalidate();
}

void UIJobListWnd::SendJobUpdate() {
    std::array<int16_t, kSlots> fields;
    // An unticked job keeps its position as -1: jobs 5, 9, 12 with 9 unticked send 5, -1, 12, -1,
    // -1, -1.
    fields.fill(-1);
    bool any = false;
    size_t k = 0;
    for (auto& [job, recruiting] : RecruitingJobSet::GetInstance().jobs) {
        if (k == checks.size()) break;
        const bool ticked = checks[k] && checks[k]->state;
        if (ticked) fields[k] = job;
        recruiting = ticked ? 1 : 0;
        any = any || ticked;
        ++k;
    }
    // With nothing ticked, a box is shown, no request goes out and the window stays open.
    if (!any) {
        ShowBox(MsgStr(1767));
        return;
    }
    SendRequest(BuildJobUpdateRequest(fields));
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

void UIJobListWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, "");
    FillBox(0, 17, width, height - 38, GetColorChipGdi(2, 2));
    DrawButtonBar(2, 0, 1);
}

void UIJobListWnd::StoreInfo() { StoreRecord(*this, savedInfo); }

int UIJobListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 34) {
        // The record arrives as the message's first argument; StoreInfo later writes to the same
        // one.
        AttachRecord(*this, savedInfo, a, kJobListRecordKind);
        return 0;
    }
    if (msg == 6 && a == kOkId) {
        SendJobUpdate();
        return 0;
    }
    if (msg == 6 && a == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
