/*
 * Shows one quest in a frame with two interchangeable contents at the same place, one for ongoing
 * and one for recommended quests. OnCreate makes both, and SetQuest checks the id, shows one,
 * hides the other and has the visible one build itself. OnDraw then paints the background, title
 * and deadline or illustration from the stored quest id and mode. Refresh messages are passed on
 * to the ongoing content alone, which rewrites its hunt counts.
 */
#include "ui/windows/progress_events_options/quest/UIRenewDetailQuestInfoWnd.h"

#include "3dlib/CDCBitmap.h"
#include "resource/CBitmapRes.h"
#include "contents/quest/CRenewQuestMgr.h"
#include "foundation/UserNotice.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/quest/QuestUi.h"
#include "ui/windows/progress_events_options/quest/UIOngoingQuestScrollWnd.h"
#include "ui/windows/progress_events_options/quest/UIRecommededQuestScrollWnd.h"

#include <cstdio>

using namespace tal::quest;

namespace {

constexpr int kDetailTitleMsg = 3400;
constexpr int kEndTimeMsg = 2195;
constexpr uint32_t kDetailTitleColour = 0x55321D;
constexpr uint32_t kEndColour = 0x161BD2;

std::string EndText(const OngoingQuestInfo& record) {
    char stamp[48];
    // %02d pads but never shortens: 2024, 3, 5, 9 and 7 give " [2024/03/05 09:07]".
    std::snprintf(stamp, sizeof stamp, " [%02d/%02d/%02d %02d:%02d]", record.deadlineYear, record.deadlineMonth,
                  record.deadlineDay, record.deadlineHour, record.deadlineMinute);
    return MsgStr(kEndTimeMsg) + stamp;
}

// The picture stretched into the rectangle at half strength over what the
// canvas holds.
void BlendHalf(CDCBitmap& canvas, const CBitmapRes* picture, int rx, int ry, int rw, int rh) {
    if (!canvas.pixels || !picture || picture->width <= 0 || picture->height <= 0) return;
    const int cw = static_cast<int>(canvas.width), ch = static_cast<int>(canvas.height);
    for (int y = 0; y < rh; ++y) {
        const int cy = ry + y;
        // Parts of the rectangle outside the canvas are skipped pixel by pixel, while the scaling
        // still follows the full rectangle.
        if (cy < 0 || cy >= ch) continue;
        for (int x = 0; x < rw; ++x) {
            const int cx = rx + x;
            if (cx < 0 || cx >= cw) continue;
            // Nearest-pixel scaling. Multiplying before dividing keeps the fraction and the result
            // below the picture's size: for a picture 162 wide in a rectangle of 324, x 323 reads
            // column 161.
            const uint32_t over = picture->GetPixel(x * picture->width / rw, y * picture->height / rh);
            uint32_t& under = canvas.pixels[static_cast<size_t>(cy) * canvas.width + static_cast<size_t>(cx)];
            uint32_t mixed = 0xFF000000;
            // The channels are averaged one at a time so that no carry runs into the next: 0x10
            // and 0x31 give 0x20. The top byte is set to full, whatever both pixels held there.
            for (int shift : {0, 8, 16}) {
                const uint32_t a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
                mixed |= ((a + b) / 2) << shift;
            }
            under = mixed;
        }
    }
    // Marks the canvas as altered, since its pixels were written directly and not through a
    // drawing call.
    canvas.changed = 1;
}

}  // namespace

void UIRenewDetailQuestInfoWnd::OnCreate(int, int) {
    ongoingContent = new UIOngoingQuestScrollWnd(342, 322);
    ongoingContent->Create(342, 322);
    ongoingContent->Move(0, 62);
    AddChild(ongoingContent);
    recommendedContent = new UIRecommededQuestScrollWnd(342, 322);
    recommendedContent->Create(342, 322);
    recommendedContent->Move(0, 62);
    AddChild(recommendedContent);
    closeButton = AddBitmapButton(*this, kCloseId, 288, 388, StemPictures(TAL_UI_FOLDER "basic_interface\\btn_close"));
}

void UIRenewDetailQuestInfoWnd::SetQuest(uint32_t id, bool isRecommended) {
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (id == 0 || !quests) return;
    if (!isRecommended) {
        const OngoingQuestInfo& record = quests->GetOngoingQuest(id);
        // An empty title is taken as an unknown quest. This check comes before any member is
        // changed, so after the notice the window still shows its former quest.
        if (record.title.empty()) {
            tal::NoticeBox("Error", "Not found Quest Info = " + std::to_string(id), 0);
            return;
        }
    }
    recommended = isRecommended ? 1 : 0;
    questId = id;
    // Cleared for both modes, so that a deadline from an earlier quest cannot remain.
    endText.clear();
    if (isRecommended) {
        ongoingContent->SetShow(0);
        recommendedContent->SetShow(1);
        recommendedContent->Build(id);
        const std::string& picture = quests->GetRecommendedQuest(id).illustration;
        // An empty name stays empty instead of becoming the bare folder path, because OnDraw tests
        // picturePath for emptiness. Ongoing quests leave the old path in place, which OnDraw
        // ignores for them.
        picturePath = picture.empty() ? picture : QuestPicture(picture);
    } else {
        const OngoingQuestInfo& record = quests->GetOngoingQuest(id);
        recommendedContent->SetShow(0);
        ongoingContent->SetShow(1);
        ongoingContent->Build(id);
        // A year up to 1970 counts as no deadline, and the line stays blank.
        if (record.deadlineYear > 1970) endText = EndText(record);
    }
    Invalidate();
}

void UIRenewDetailQuestInfoWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    const RenewQuestInfo* record = nullptr;
    // Looked up by id on each draw instead of keeping a pointer, so a quest that has left the
    // manager gives an empty title. The casts bring the two record types to their common base,
    // which the conditional needs.
    if (quests) record = recommended ? static_cast<const RenewQuestInfo*>(quests->FindRecommendedQuest(questId))
                                     : static_cast<const RenewQuestInfo*>(quests->FindOngoingQuest(questId));
    const std::string title = record ? record->title : std::string();
    if (recommended) {
        DrawBody(0, 0, QuestPicture("bg_questSub2.bmp").c_str());
        DrawTextCentered(0, 39, title.c_str(), width, 0, 12, kDetailTitleColour, true);
        if (!picturePath.empty()) DrawBitmap(3, 64, tal::ui::GetUiBitmap(picturePath), false);
        // BlendHalf mixes with what the canvas already holds, so both panels have to come after
        // the body and the illustration.
        if (canvas) {
            BlendHalf(*canvas, tal::ui::GetUiBitmap(QuestPicture("bg_quest01.bmp")), 9, 70, 324, 138);
            BlendHalf(*canvas, tal::ui::GetUiBitmap(QuestPicture("bg_quest02.bmp")), 9, 283, 208, 92);
        }
    } else {
        DrawBody(0, 0, QuestPicture("bg_questSub.bmp").c_str());
        DrawTextCentered(0, 39, title.c_str(), width, 0, 12, kDetailTitleColour, true);
        TextOut(12, 393, endText.c_str(), 0, 0, 12, kEndColour, false, false);
    }
    TextOut(16, 2, MsgStr(kDetailTitleMsg).c_str(), 0, 0, 13, 0, false, false);
}

void UIRenewDetailQuestInfoWnd::OnLBtnDown(int px, int py) {
    // Presses in rows 0 to 16, the title strip, reach the frame's handling; lower ones are dropped
    // here.
    if (py <= 16) UIFrameWnd::OnLBtnDown(px, py);
}

int UIRenewDetailQuestInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kCloseId) {
        // Returns at once without touching a member, since this window may no longer exist after
        // the call.
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    // A hidden ongoing content is passed over; its next Build reads the current counts anyway. The
    // message counts as handled in either case and does not reach the frame.
    if (msg == kMsgQuestRefresh) {
        // Only the ongoing content has counts to refresh.
        if (!recommended && ongoingContent && ongoingContent->shown) ongoingContent->SendMsg(this, msg, a, b);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
