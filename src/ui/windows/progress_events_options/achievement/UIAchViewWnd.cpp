/*
 * Shows one achievement in full and claims its reward. SetAchievement stores an id and a borrowed
 * record, then Refresh fills a fixed pool of child controls from that record and from the player's
 * state in CGameState. OnDraw paints what has no control of its own, such as the title, the stamp
 * and the bullets, and places the reward icons. Both read shownId and record, where -1 or null
 * means an empty page. SendMsg turns a press of the button into a packet and a line link into a
 * jump that the parent window carries out.
 */
#include "ui/windows/progress_events_options/achievement/UIAchViewWnd.h"

#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "script/CAchievementMgr.h"
#include "script/LuaCall.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIPaths.h"
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"
#include "ui/windows/progress_events_options/achievement/UIAchTV.h"
#include "ui/windows/progress_events_options/achievement/UIAchievementWnd.h"
#include "ui/windows/progress_events_options/achievement/UICustomGageBar.h"
#include "ui/windows/progress_events_options/achievement/UIToolTipBitmapWnd.h"

#include <algorithm>
#include <string>

using tal::ach::DrawPicture;

namespace {

constexpr uint32_t kTitleColour = 0xA55239;
constexpr uint32_t kFaintColour = 0xC9977D;
constexpr uint32_t kOpenColour = 0x995736;
constexpr uint32_t kBusyColour = 0x4189E6;

std::string Folder(const char* name) { return std::string(kUiFolder) + "achievement_re\\" + name; }

void StyleGauge(UICustomGageBar& gauge) {
    gauge.barColour = 0xC78A71;
    gauge.backgroundColour = 0xFFFFFF;
    gauge.outerFrameColour = 0xFFFFFF;
    gauge.innerFrameColour = 0xDAA896;
}

// Refresh and OnDraw share this test, so the button and the icon row agree on what counts as a
// reward: an id above 0 in one of the three fields.
bool HasAnyReward(const AchieveInfo& info) {
    return info.rewardTitle > 0 || info.rewardBuff > 0 || info.rewardItem > 0;
}

}  // namespace

std::vector<uint8_t> UIAchViewWnd::MakeRewardRequest(int32_t id) {
    tal::ByteWriter w;
    w.U16(kRewardRequest);
    w.U32(static_cast<uint32_t>(id));
    return w.Bytes();
}

void UIAchViewWnd::OnCreate(int, int) {
    ButtonPictures receive = OutOverPressPictures(Folder("btn_receive"));
    receive.disabled = Folder("btn_receive") + "_disable.bmp";
    receiveButton = AddBitmapButton(*this, kReceiveId, 90, 372, receive, kPressableSize);
    receiveButton->invalidateParent = true;
    receiveButton->SetEnabled(false);

    description = new UIAchTV;
    description->Setup(12, 34, 300, 60, 1);
    description->rowColour = kFaintColour;
    description->outlineColour = 0xFFFFFF;
    description->windowId = -1;
    AddChild(description);

    // The whole pool is made once and hidden, so Refresh can reuse it for any record without
    // creating windows. The positions here are provisional, as Refresh moves each line it shows.
    for (int i = 0; i < kMaxLines; ++i) {
        auto* viewer = new UIAchTV;
        viewer->Setup(28, 99 + 19 * i, 280, 40, 1);
        viewer->windowId = -1;
        viewer->SetShow(0);
        AddChild(viewer);
        lineViewers[static_cast<size_t>(i)] = viewer;

        auto* gauge = new UICustomGageBar;
        gauge->Setup(254, 10, 0, 100);
        StyleGauge(*gauge);
        gauge->SetShow(0);
        AddChild(gauge);
        lineGauges[static_cast<size_t>(i)] = gauge;
    }
    for (auto& icon : rewardIcons) {
        icon = new UIToolTipBitmapWnd;
        icon->Create(1, 1);
        icon->SetShow(0);
        AddChild(icon);
    }
}

// Keeps the pointer, not a copy: the record must stay alive until another call replaces it. An id
// of -1 with a null record empties the page.
void UIAchViewWnd::SetAchievement(int32_t id, const AchieveInfo* newRecord) {
    shownId = id;
    record = newRecord;
    Refresh();
}

// The cap keeps the index inside lineViewers and lineGauges: 12 resources give 10 lines, a null
// record gives 0.
int UIAchViewWnd::ShownLines() const {
    return record ? std::min(static_cast<int>(record->resources.size()), kMaxLines) : 0;
}

void UIAchViewWnd::Refresh() {
    // Before OnCreate there are no children to fill, so SetAchievement then does no more than
    // store its arguments.
    if (!description) return;
    description->ClearRows();
    description->Invalidate();
    // Everything is cleared and hidden first. Going from a record with five lines to one with two
    // would otherwise leave three old lines on the page.
    for (UIAchTV* viewer : lineViewers) {
        viewer->ClearRows();
        viewer->Invalidate();
        viewer->SetShow(0);
    }
    for (UICustomGageBar* gauge : lineGauges) gauge->SetShow(0);
    for (UIToolTipBitmapWnd* icon : rewardIcons) icon->SetShow(0);
    receiveButton->SetEnabled(false);
    if (shownId == -1 || !record) {
        Invalidate();
        return;
    }
    const AchieveState state = GetGameState().GetAchievementState(shownId);
    description->SendMsg(this, 29, reinterpret_cast<intptr_t>(record->thirdText.c_str()), 50);

    // Without a reward, or once rewardFlag is not 0, the button stays off as set above. Otherwise
    // it is switched on, but its disabled field stays set until the achievement is completed.
    if (HasAnyReward(*record) && state.rewardFlag == 0) {
        receiveButton->SetEnabled(true);
        receiveButton->disabled = state.completed != 1;
    }

    for (int i = 0; i < ShownLines(); ++i) {
        const AchieveResource& line = record->resources[static_cast<size_t>(i)];
        const int32_t c = state.progress[static_cast<size_t>(i)];
        const int32_t t = line.first;
        UIAchTV& viewer = *lineViewers[static_cast<size_t>(i)];
        viewer.SetShow(1);
        viewer.windowId = line.second;
        // Type 1 lines carry counts and a gauge below the text, so they are 36 pixels apart
        // instead of 19. The third line (i = 2) has its text at 177 and its gauge at 195; in the
        // other layout its text is at 135.
        if (record->uiType == 1) {
            const std::string text = tal::ach::Format("%s ( %d / %d )", line.text.c_str(), c, t);
            viewer.SendMsg(this, 29, reinterpret_cast<intptr_t>(text.c_str()), 56);
            UICustomGageBar& gauge = *lineGauges[static_cast<size_t>(i)];
            gauge.SetShow(1);
            gauge.current = c;
            gauge.maximum = t;
            gauge.Invalidate();
            viewer.Move(28, 105 + 36 * i);
            gauge.Move(28, 123 + 36 * i);
            // With a target of 5, progress 0 gives the open colour, 3 the busy one, and 5 the
            // faint one with a strike through. The match must be exact: progress above the target
            // counts as busy here.
            viewer.rowColour = c == t ? kFaintColour : c != 0 ? kBusyColour : kOpenColour;
            viewer.strikeThrough = c == t ? 1 : 0;
        } else {
            viewer.SendMsg(this, 29, reinterpret_cast<intptr_t>(line.text.c_str()), 56);
            viewer.Move(28, 97 + 19 * i);
            viewer.rowColour = c < 1 ? kOpenColour : kFaintColour;
            viewer.strikeThrough = c < 1 ? 0 : 1;
        }
    }

    if (HasAnyReward(*record)) {
        if (record->rewardTitle >= 1) {
            const std::string tip = GetGameState().GetTitleString(record->rewardTitle);
            rewardIcons[0]->SetContent(Folder("reward_title.bmp"), &tip, 0);
            rewardIcons[0]->SetShow(1);
        }
        if (record->rewardBuff > 0) {
            std::string tip;
            // The format passes two integers and takes one string back. If the call fails, the tip
            // is emptied, so the icon shows no balloon.
            if (!CallLuaFunction(GetGameState().GetLuaMgr(), "GetStateIconDescript", "dd>s", record->rewardBuff, 1, &tip))
                tip.clear();
            rewardIcons[1]->SetContent(Folder("reward_buff.bmp"), &tip, 0);
            rewardIcons[1]->SetShow(1);
        }
        if (record->rewardItem > 0) {
            // An empty string is passed instead of null because SetContent would keep the previous
            // tip on null.
            const std::string none;
            rewardIcons[2]->SetContent(Folder("reward_item.bmp"), &none, record->rewardItem);
            rewardIcons[2]->SetShow(1);
        }
    }
    Invalidate();
}

void UIAchViewWnd::OnDraw() {
    ClearDC(tal::ach::kColourKey);
    DrawPicture(*this, 0, 0, "bg_detail.bmp", false);
    if (shownId == -1 || !record) return;
    const AchieveState state = GetGameState().GetAchievementState(shownId);
    if (state.completed == 1) DrawPicture(*this, 264, 3, "detail_stamp.bmp", true);
    TextOut(15, 14, record->firstText.c_str(), 0, 0, 12, kTitleColour, true, false);
    // The bases 111 and 103 lie 6 pixels below the text positions in Refresh (105 and 97), so a
    // change to either layout has to be made in both places.
    for (int i = 0; i < ShownLines(); ++i)
        DrawPicture(*this, 20, record->uiType == 1 ? 111 + 36 * i : 103 + 19 * i, "detail_bullet.bmp", true);
    if (!HasAnyReward(*record)) return;
    int count = 0, widths = 0;
    for (UIToolTipBitmapWnd* icon : rewardIcons)
        if (icon->shown) {
            ++count;
            widths += icon->width;
        }
    // Centres the shown icons with gaps of 8. The step of 70 below fits pictures 62 wide: two of
    // them in a width of 328 give (328 - 16 - 124 + 8) / 2 = 98, which leaves 98 pixels free on
    // either side.
    int ix = (width - count * 8 - widths + 8) / 2;
    for (UIToolTipBitmapWnd* icon : rewardIcons)
        if (icon->shown) {
            icon->Move(ix, 304);
            ix += 70;
        }
}

int UIAchViewWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == tal::ach::kMsgNotify && a == kReceiveId && shownId != -1) {
        const std::vector<uint8_t> packet = MakeRewardRequest(shownId);
        // The length comes from GetPacketSize and not from the vector, so it has to agree with the
        // 6 bytes built: 2 for the code and 4 for the id.
        CTalConnection::GetInstance().Send(CConnection::GetPacketSize(kRewardRequest), packet.data());
    } else if (msg == tal::ach::kMsgLineLink && a != -1) {
        // The target may belong to another category, so the parent switches the tab and selects it
        // there. Under any other kind of parent the link does nothing.
        if (auto* window = dynamic_cast<UIAchievementWnd*>(parent)) window->ShowAchievement(static_cast<int32_t>(a));
    }
    return 0;
}
