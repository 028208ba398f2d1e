/*
 * Turns a recruitment record into one row of a list and opens a whisper from it. SetInfo caches
 * the texts that OnDraw prints and keeps the whole record for the role icons and the right click.
 * Clear only drops the cached texts and the holdsRecord flag, so code reading info must test that
 * flag first.
 */
#include "ui/windows/guild_party_mail/recruitment/UIPartyInfoWnd.h"

#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/recruitment/RecruitmentParts.h"

#include <cstdio>

void WhisperToLeader(const CAdvenPartyInfo& record) {
    // A listed name takes precedence over guild membership. The message carries raw pointers into
    // extra and code, so both strings have to live until SendMsg returns.
    const std::string extra = UIWindowMgr::GetInstance().IsNameListed(record.CharName) ? MsgStr(102)
                              : GetGameState().IsInGuildMemberList(static_cast<int32_t>(record.AID))
                                  ? std::string("GuildMember")
                                  : std::string();
    const std::string code = CGameState::NumberToDigitCode(record.GID);
    UIWindowMgr::GetInstance().SendMsg(14, record.CharName, reinterpret_cast<intptr_t>(extra.empty() ? nullptr : extra.c_str()),
                                       reinterpret_cast<intptr_t>(code.c_str()));
}

void UIPartyInfoWnd::SetInfo(const CAdvenPartyInfo& record) {
    disabled = false;
    holdsRecord = true;
    memo = record.Memo;
    char range[32];
    std::snprintf(range, sizeof range, "%d~%d", record.MinLV, record.MaxLV);
    levelRange = range;
    type = record.Type;
    leaderName = record.CharName;
    info = record;
    Invalidate();
}

void UIPartyInfoWnd::Clear() {
    holdsRecord = false;
    memo.clear();
    levelRange.clear();
    leaderName.clear();
    type = 0;
    disabled = true;
    Invalidate();
}

void UIPartyInfoWnd::OnDraw() {
    ClearDC(kColourKey);
    // An empty row is left in the key colour, without even the button picture.
    if (!holdsRecord) return;
    UIBitmapButton::OnDraw();
    TextOut(11, 5, levelRange.c_str(), 0, 0, 12, 0, false, false);
    const std::string purpose = GetRecruitTypeText(type);
    TextOut(64, 5, purpose.c_str(), 0, 0, 12, 0, false, false);
    const auto flags = tal::recruit::RoleFlags(info);
    for (size_t i = 0; i < flags.size(); ++i) {
        const auto& role = tal::recruit::kRoles[i];
        const std::string name = tal::recruit::AgencyPath(std::string(flags[i] == 1 ? role.on : role.off) + ".bmp");
        // Icons stand 18 pixels apart from x 109, so index 3 lands at 163; a picture that can't be
        // loaded leaves its gap and the others keep their places.
        if (CBitmapRes* icon = tal::ui::GetUiBitmap(name)) DrawBitmap(109 + 18 * static_cast<int>(i), 3, icon, true);
    }
    // The name is cut to 119 pixels: from x 192 it ends by 311, just short of the memo at 315.
    const std::string shortName = EllipsizeToWidth(119, leaderName.c_str(), 0, 12, false);
    TextOut(192, 5, shortName.c_str(), 0, 0, 12, 0, false, false);
    TextOut(315, 5, memo.c_str(), 0, 0, 12, 0, false, false);
}

void UIPartyInfoWnd::OnLBtnUp(int px, int py) {
    if (disabled) return;
    UIBitmapButton::OnLBtnUp(px, py);
}

void UIPartyInfoWnd::OnRBtnUp(int, int) {
    if (disabled || !holdsRecord) return;
    const IdentityState& me = GetGameState().m_identity;
    // A match on either the account or the character is enough to count as the player's own
    // record.
    if (info.AID == me.accountId || info.GID == me.characterId) return;
    WhisperToLeader(info);
}
