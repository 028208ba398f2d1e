/*
 * Shows one recruitment record and lets the player apply to it or whisper to its leader. SetInfo
 * copies the record in, and OnDraw paints all its fields from that copy. Apply checks the level
 * range and party membership locally before it sends the request through the game mode. Message 6
 * brings the button ids, and message 34 the saved layout.
 */
#include "ui/windows/guild_party_mail/recruitment/UIApplyForPartyWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/recruitment/RecruitmentParts.h"
#include "ui/windows/guild_party_mail/recruitment/UIPartyInfoWnd.h"

#include <cstdio>
#include <string>

using namespace tal::recruit;

namespace {

constexpr const char* kApplyLayoutKind = "ADVEN_JOINWNDINFO";
constexpr int kLevelOutsideMsg = 3416;
constexpr int kInPartyMsg = 79;
constexpr int kIconY = 95;

}  // namespace

UIApplyForPartyWnd::UIApplyForPartyWnd() { windowId = kWindowId; }

void UIApplyForPartyWnd::OnCreate(int, int) {
    AddCaptionButton(*this, MsgStr(3374), 51, 165, kWhisperId);
    AddCaptionButton(*this, MsgStr(3373), 108, 165, kApplyId);
    AddCaptionButton(*this, MsgStr(3045), 173, 165, kCloseId);
    AddRedNotes(*this);
    MakeBigCloseButton("");
}

// Keeps a copy, so the window does not depend on the board row the record came from. Until this is
// called, the window draws an empty record.
void UIApplyForPartyWnd::SetInfo(const CAdvenPartyInfo& record) {
    info = record;
    Invalidate();
}

void UIApplyForPartyWnd::OnDraw() {
    ClearDC(kColourKey);
    if (CBitmapRes* back = tal::ui::GetUiBitmap(AgencyPath("bg_agency_register.bmp"))) DrawBitmap(0, 0, back, false);
    DrawTitleBar(false, MsgStr(3368).c_str());
    auto label = [this](int y, int message) { TextOut(10, y, MsgStr(message).c_str(), 0, 0, 12, 0, false, false); };
    label(25, 3415);
    const std::string name = EllipsizeToWidth(119, info.CharName.c_str(), 0, 12, false);
    TextOut(60, 25, name.c_str(), 0, 0, 12, 0, false, false);
    label(49, 408);
    char range[32];
    std::snprintf(range, sizeof range, "%d~%d", info.MinLV, info.MaxLV);
    TextOut(60, 49, range, 0, 0, 12, 0, false, false);
    label(73, 3369);
    const std::string purpose = GetRecruitTypeText(info.Type);
    TextOut(60, 73, purpose.c_str(), 0, 0, 12, 0, false, false);
    label(97, 504);
    const auto flags = RoleFlags(info);
    for (size_t i = 0; i < flags.size(); ++i) {
        // Only the value 1 counts as wanted; any other flag value shows the off picture.
        const std::string icon = AgencyPath(std::string(flags[i] == 1 ? kRoles[i].on : kRoles[i].off) + ".bmp");
        if (CBitmapRes* picture = tal::ui::GetUiBitmap(icon)) DrawBitmap(60 + 18 * static_cast<int>(i), kIconY, picture, true);
    }
    label(121, 3359);
    TextOut(60, 121, info.Memo.c_str(), 0, 0, 12, 0, false, false);
}

// The columns must match the icon positions in OnDraw. Each icon reacts from one to fifteen pixels
// right of its left edge, so x 80 hits the second icon (left edge 78, message 3491), while x 77
// falls in the gap. On false the two outputs are left unchanged.
bool UIApplyForPartyWnd::RoleTipAt(int px, int py, int& iconX, int& message) {
    if (py < kIconY || py > kIconY + 16) return false;
    for (size_t i = 0; i < kRoles.size(); ++i) {
        const int left = 60 + 18 * static_cast<int>(i);
        if (px >= left + 1 && px <= left + 15) {
            iconX = left;
            message = kRoles[i].toolTipMessage;
            return true;
        }
    }
    return false;
}

void UIApplyForPartyWnd::OnMouseHover(int px, int py) {
    int iconX = 0, message = 0;
    if (!RoleTipAt(px, py, iconX, message)) return;
    // The balloon is anchored 20 pixels above the icon row. ToScreen changes both values in place
    // from window to screen coordinates.
    int sx = iconX, sy = 75;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(MsgStr(message), sx, sy, 0xFFFFFFFFu, 1);
}

void UIApplyForPartyWnd::StoreInfo() { StoreLayout(*this, layout); }

void UIApplyForPartyWnd::Apply() {
    const int level = BaseLevel();
    // Both limits are included: with a range of 40 to 50, levels 40 and 50 may apply and 51 is
    // refused. Each refusal returns at once, so only one line appears and the window stays open.
    if (level < info.MinLV || level > info.MaxLV) {
        RefusalLine(kLevelOutsideMsg);
        return;
    }
    if (GetGameState().GetPartyMemberCount() > 0) {
        RefusalLine(kInPartyMsg);
        return;
    }
    // The request takes addresses, so the ids are copied into locals that live until ModeRequest
    // returns.
    uint32_t aid = info.AID, gid = info.GID;
    ModeRequest(kApplyRequest, reinterpret_cast<intptr_t>(&aid), reinterpret_cast<intptr_t>(&gid), 0);
    // Closing comes last, whatever the request returned, so no member is used after the window is
    // deleted.
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

int UIApplyForPartyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 6:
        if (a == kCloseId) {
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        }
        if (a == kApplyId) {
            Apply();
            return 0;
        }
        if (a == kWhisperId) {
            WhisperToLeader(info);
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    case 34: AttachLayout(*this, layout, a, kApplyLayoutKind); return 0;
    default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
