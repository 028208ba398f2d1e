/*
 * Shows the clan's details, emblem, illustration and its related clans. The texts are read from
 * CClanInfoMgr at each draw, while the emblem's name is looked up once and kept in emblem. After a
 * change of clan data kMsgRefresh is therefore needed to choose the emblem again and redraw.
 * Missing pictures are replaced by a default, so a clan without its own artwork still gets one.
 */
#include "ui/windows/guild_party_mail/recruitment/UIClanInfoManageWnd.h"

#include "gamestate/CGameState.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/CClanInfoMgr.h"
#include "script/MsgStr.h"
#include "script/UiPath.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdio>

namespace {

// The id is padded to two digits, so clan 3 with the stem clan_emblem gives clan_emblem03.bmp.
std::string ClanPicture(const char* stem, int clanId) {
    char name[64];
    std::snprintf(name, sizeof name, "clan_system\\%s%02d.bmp", stem, clanId);
    return std::string(TAL_UI_FOLDER) + name;
}

bool ResourceExists(const std::string& name) { return CResMgr::GetInstance().Exists(ResolveUiPath(name).c_str()); }

void ClanText(UIWindow& window, int tx, int ty, const std::string& text) {
    window.TextOut(tx, ty, text.c_str(), 0, 0, 12, 0, false, false);
}

}  // namespace

UIClanInfoManageWnd::UIClanInfoManageWnd() { windowId = kWindowId; }

std::string UIClanInfoManageWnd::EmblemName(int clanId) { return ClanPicture("clan_emblem", clanId); }
std::string UIClanInfoManageWnd::IllustrationName(int clanId) { return ClanPicture("clan_illust", clanId); }
std::string UIClanInfoManageWnd::DefaultIllustrationName() {
    return std::string(TAL_UI_FOLDER) + "clan_system\\clan_illust_default.bmp";
}

// Turns a .gat name into the .rsw name used for the map lookup: town.gat becomes town.rsw. Names
// of four characters or fewer, and names without .gat, come back unchanged.
std::string UIClanInfoManageWnd::MapLookupName(const std::string& mapName) {
    std::string name = mapName;
    if (name.size() > 4)
        if (const size_t at = name.find(".gat"); at != std::string::npos) name.replace(at, 4, ".rsw");
    return name;
}

void UIClanInfoManageWnd::OnCreate(int, int) {
    CreateCommonControls();
    // This writes to the shared clan manager, not to the window, so other readers see level 1 as
    // well.
    if (CClanInfoMgr* clan = CClanInfoMgr::GetInstance(); clan && clan->m_inClan) clan->m_level = 1;
    LoadEmblem();
}

void UIClanInfoManageWnd::LoadEmblem() {
    // Cleared first, so outside a clan the name stays empty and OnDraw leaves the emblem box bare.
    emblem.clear();
    const CClanInfoMgr& clan = CClanInfoMgr::Get();
    if (!clan.m_inClan) return;
    std::string name = EmblemName(clan.m_clanId);
    // A clan whose emblem file is missing borrows that of clan 1.
    if (!ResourceExists(name)) name = EmblemName(1);
    emblem = name;
}

void UIClanInfoManageWnd::OnDraw() {
    UIClanWnd::OnDraw();
    const CClanInfoMgr& clan = CClanInfoMgr::Get();
    ClanText(*this, 8, 49, MsgStr(2357) + " : " + clan.m_clanName);
    ClanText(*this, 8, 65, MsgStr(2356) + " : " + std::to_string(clan.m_level));
    ClanText(*this, 8, 81, MsgStr(2362) + " : " + clan.m_masterName);
    ClanText(*this, 8, 97, MsgStr(2363) + " : ");
    if (CBitmapRes* online = tal::ui::GetUiBitmap(std::string(TAL_UI_FOLDER) + "basic_interface\\grp_online.bmp"))
        DrawBitmap(128, 95, online, true);
    ClanText(*this, 138, 97, "   " + std::to_string(clan.m_memberCount));
    ClanText(*this, 8, 113, MsgStr(2364) + " : " + GetGameState().GetMapInfoByName(MapLookupName(clan.m_territory)));
    ClanText(*this, 200, 65, MsgStr(2358));
    ClanText(*this, 200, 139, MsgStr(2359));
    ClanText(*this, 200, 213, MsgStr(2360));

    std::string illustration = DefaultIllustrationName();
    // The default picture is drawn at x 50 without a clan. With a clan the position is always 8,
    // even when its own illustration is missing and the default is used.
    int illustrationX = 50;
    if (clan.m_clanId != 0) {
        illustrationX = 8;
        if (ResourceExists(IllustrationName(clan.m_clanId))) illustration = IllustrationName(clan.m_clanId);
    }
    if (CBitmapRes* picture = tal::ui::GetUiBitmap(illustration)) DrawBitmap(illustrationX, 145, picture, true);

    // The box starts one pixel left of and above the emblem, which leaves a rim visible there.
    FillBox(279, 64, 26, 26, GetColorChipGdi(6, 2));
    if (clan.m_clanId != 0 && !emblem.empty())
        if (CBitmapRes* picture = tal::ui::GetUiBitmap(emblem)) DrawBitmap(280, 65, picture, true);

    FillBox(200, 155, 168, 48, GetColorChipGdi(14, 6));
    FillBox(200, 229, 168, 48, GetColorChipGdi(14, 6));
    int shown[2] = {0, 0};
    for (const CClanInfoMgr::RelationEntry& relation : clan.m_relations) {
        // Any relation other than kAllied goes to the lower list. Each list has its own counter,
        // so a full list skips its further entries while the other goes on filling. The second
        // ally is drawn at y 173, the first entry of the lower list at 231.
        const int kind = relation.relation == CClanInfoMgr::kAllied ? 0 : 1;
        if (shown[kind] >= kShownRelations) continue;
        ClanText(*this, 204, (kind == 0 ? 157 : 231) + 16 * shown[kind], relation.name);
        ++shown[kind];
    }
}

// Calls the frame window's handler directly, bypassing whatever UIClanWnd does with a click.
void UIClanInfoManageWnd::OnLBtnDown(int px, int py) { UIFrameWnd::OnLBtnDown(px, py); }

int UIClanInfoManageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    if (msg == kMsgRefresh) {
        // The emblem is the only cached item, so it is reloaded before the redraw; the texts
        // update by being drawn again.
        LoadEmblem();
        InvalidateTree();
        return 0;
    }
    return UIClanWnd::SendMsg(sender, msg, a, b, c, d);
}
