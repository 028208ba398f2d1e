/*
 * Draws the guild's general page and handles the master's actions on it: changing the emblem,
 * ending a relation and starting to disband. OnCreate asks for the pages and builds the controls,
 * while OnDraw reads the shared roster afresh each time, so a reload message just refreshes the
 * guild id, buttons and castles. Menus and the emblem list answer through SendMsg with an index
 * into menuItems or emblemFiles, the vectors filled when they were opened. A right click sets the
 * selected relation, which the later menu choice turns into a guild id.
 */
#include "ui/windows/guild_party_mail/guild/UIGuildInfoManageWnd.h"

#include "app/CMouse.h"
#include "contents/emblem/CGuildMgr.h"
#include "foundation/Log.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"
#include "resource/CEmblemRes.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIMenuWnd.h"
#include "ui/windows/guild_party_mail/guild/GuildEmblemChoice.h"
#include "ui/windows/guild_party_mail/guild/GuildInfoControls.h"
#include "ui/windows/guild_party_mail/guild/UIListBoxAgit.h"
#include "ui/windows/guild_party_mail/guild/UIListBoxAgitMenu.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kInfoMenuWindow = 18;
constexpr int kInfoDropWindow = 26;
constexpr int kInfoDisbandWindow = 215;
constexpr int kInfoEndRelationMsg = 351;
// DrawRelations and the hit test in OnRBtnUp share the row height and the two tops. The background
// boxes in OnDraw and the click ranges in OnRBtnUp are plain numbers and must be moved along with
// them.
constexpr int kInfoRelationRow = 16;
constexpr int kInfoAllyTop = 157;
constexpr int kInfoEnemyTop = 231;
constexpr uint32_t kInfoRed = 0x0000FF;
constexpr const char* kInfoCaution = "Caution";
constexpr const char* kInfoOnline = TAL_UI_FOLDER "basic_interface\\grp_online.bmp";

int32_t InfoValue(int n) {
    const GuildRoster& roster = GetGuildRoster();
    switch (n) {
        case 1: return roster.level;
        case 2: return roster.memberCount;
        case 3: return roster.memberLimit;
        case 4: return roster.averageLevel;
        case 5: return roster.experience;
        default: return 0;
    }
}

void InfoBox(const std::string& text, const char* caption) {
    UIWindowMgr::GetInstance().MessageBox(text, 0, 0, 0, 0, caption, 280, 120);
}

// The emblem's picture once the resource manager has it.
CBitmapRes* InfoEmblem(int32_t guildId) {
    // Null is an ordinary answer here: no guild, no file name yet, no such resource, or a resource
    // of another type. The picture belongs to the resource, so callers look it up again for each
    // use instead of keeping the pointer.
    if (guildId < 1) return nullptr;
    const std::string& name = CGuildMgr::GetInstance().GetEmblemFileName(guildId);
    if (name.empty() || !CResMgr::GetInstance().ExistsByName(name)) return nullptr;
    auto* emblem = dynamic_cast<CEmblemRes*>(CResMgr::GetInstance().GetByName(name));
    return emblem ? &emblem->image : nullptr;
}

}  // namespace

// Counts only entries of the wanted kind, in roster order, as DrawRelations does, so a drawn row
// and its index agree. With kinds 0, 1, 0, index 1 of kind 0 is the third entry. An index without
// an entry gives 0, which the caller takes as no guild.
int32_t UIGuildInfoManageWnd::RelationGuildId(int32_t relation, int index) {
    int seen = 0;
    for (const GuildRelationInfo& entry : GetGuildRoster().relations) {
        if (entry.kind != relation) continue;
        if (seen++ == index) return entry.guildId;
    }
    return 0;
}

void UIGuildInfoManageWnd::OnCreate(int, int) {
    CreateFrame();
    selectedAlly = selectedEnemy = -1;
    GuildRoster& roster = GetGuildRoster();
    guildId = roster.guildId;
    AskGeneralPageIfUnknown();
    for (int page : {4, 0, 1}) AskPage(page);
    const std::string folder = TAL_UI_FOLDER;
    // Both buttons start outside the window, and PlaceMasterButtons brings them in for a master.
    emblemButton = AddBitmapButton(*this, kEmblemId, -200, -200, StemPictures(folder + "btn_edit"));
    disbandButton = AddBitmapButton(*this, kDisbandId, -200, -200, StemPictures(folder + "btn_disBand"));
    PlaceMasterButtons();
    // The list begins after the label drawn by OnDraw, so its place depends on the width of the
    // translated text.
    const int labelWidth = GetTextWidth(MsgStr(333).c_str(), 0, 0, 12, false, false);
    castleList = new UIListBoxAgit;
    castleList->Create(95, 158);
    castleList->Move(labelWidth + 19, 129);
    castleList->windowId = kCastleListId;
    castleList->transparent = 1;
    AddChild(castleList);
    castleMenu = new UIListBoxAgitMenu;
    castleMenu->Create(120, 35);
    castleMenu->windowId = kCastleMenuId;
    // The menu refers to the list, so the list has to exist first.
    castleMenu->castles = castleList;
    castleMenu->SetShow(0);
    AddChild(castleMenu);
    castleList->Fill(roster.castles);
}

// The buttons are hidden by moving them off the window rather than by a show flag. It runs again
// on reload, so a change of master takes effect without rebuilding the window.
void UIGuildInfoManageWnd::PlaceMasterButtons() {
    const bool master = GetGuildRoster().isMaster != 0;
    if (emblemButton) {
        if (master)
            emblemButton->Move(width - emblemButton->width - 8, 69);
        else
            emblemButton->Move(-200, -200);
    }
    if (disbandButton) {
        if (master)
            disbandButton->Move(width - disbandButton->width - 15, height - disbandButton->height - 5);
        else
            disbandButton->Move(-200, -200);
    }
}

void UIGuildInfoManageWnd::HideCastleMenu() {
    // Returning early when the menu is already hidden saves a redraw on each call.
    if (!castleMenu || !castleMenu->shown) return;
    castleMenu->SetShow(0);
    castleMenu->castleIndex = -1;
    Invalidate();
}

void UIGuildInfoManageWnd::DrawRelations(int top, int32_t relation, int32_t selectedRow) {
    int row = 0;
    for (const GuildRelationInfo& entry : GetGuildRoster().relations) {
        if (entry.kind != relation) continue;
        // Rows count only matching entries, so entries of the other kind neither leave gaps nor
        // use up the visible limit.
        if (row >= kVisibleRelations) break;
        const int y = top + kInfoRelationRow * row;
        if (row == selectedRow) FillBox(204, y, 80, kInfoRelationRow, GetColorChipGdi(6, 2));
        TextOut(204, y, entry.guildName.c_str(), 0, 0, 12, 0, false, false);
        ++row;
    }
}

void UIGuildInfoManageWnd::OnDraw() {
    DrawFrame();
    const GuildRoster& roster = GetGuildRoster();
    char text[256];
    // The helper draws whatever text holds at that moment, so each snprintf must come directly
    // before its line call. Longer strings are cut to fit the 256 bytes.
    auto line = [&](int tx, int ty, uint32_t colour = 0) { TextOut(tx, ty, text, 0, 0, 12, colour, false, false); };
    std::snprintf(text, sizeof text, "%s : %s", MsgStr(328).c_str(), roster.guildName.c_str());
    line(8, 49);
    std::snprintf(text, sizeof text, "%s : %d", MsgStr(329).c_str(), InfoValue(1));
    line(8, 65);
    std::string master = roster.masterName;
    // The name is cut from the marker onwards, on a copy, so the roster keeps the full string:
    // "Ann<NAMELESS>7" is drawn as "Ann".
    if (const size_t cut = master.find("<NAMELESS>"); cut != std::string::npos) master.erase(cut);
    std::snprintf(text, sizeof text, "%s : %s", MsgStr(330).c_str(), master.c_str());
    line(8, 81);
    // While the member list is empty the total falls back to memberCount, the number also drawn
    // beside the online picture.
    const int members = roster.members.empty() ? roster.memberCount : static_cast<int>(roster.members.size());
    std::snprintf(text, sizeof text, "%s : %d / %d", MsgStr(331).c_str(), members, InfoValue(3));
    line(8, 97);
    CBitmapRes* online = tal::ui::GetUiBitmap(kInfoOnline);
    if (tal::GetGameStateHost().GetServiceType() == 0) {
        if (online) DrawBitmap(128, 95, online, true);
        std::snprintf(text, sizeof text, "   %d", InfoValue(2));
        line(138, 97);
    } else {
        // The width has to be measured while text still holds the member line; the next snprintf
        // overwrites it.
        const int after = GetTextWidth(text, 0, 0, 12, false, false) + 16;
        if (online) DrawBitmap(after, 95, online, true);
        const int onlineWidth = online ? online->width : 0;
        std::snprintf(text, sizeof text, " %d", InfoValue(2));
        line(after + onlineWidth, 97);
    }
    std::snprintf(text, sizeof text, "%s : %d", MsgStr(332).c_str(), InfoValue(4));
    line(8, 113);
    // The castle list starts right after the label: the guild's own text
    // would run under it.
    const bool castles = castleList && castleList->GetRowCount() > 0;
    std::snprintf(text, sizeof text, "%s : %s", MsgStr(333).c_str(), castles ? "" : roster.territory.c_str());
    line(8, 129);
    std::snprintf(text, sizeof text, "%s : %d", MsgStr(335).c_str(), InfoValue(5));
    // The experience figure turns red from guild level 50 on.
    line(200, 49, InfoValue(1) >= 50 ? kInfoRed : 0);
    std::snprintf(text, sizeof text, "%s", MsgStr(336).c_str());
    line(200, 73);
    // The box starts one pixel left of and above the emblem, which leaves an edge showing around
    // it, and it stays visible when there is no emblem.
    FillBox(299, 64, 26, 26, GetColorChipGdi(6, 2));
    if (CBitmapRes* emblem = InfoEmblem(guildId)) DrawBitmap(300, 65, emblem, true);
    std::snprintf(text, sizeof text, "%s", MsgStr(338).c_str());
    line(200, 139);
    FillBox(200, 155, 168, 48, GetColorChipGdi(14, 6));
    DrawRelations(kInfoAllyTop, 0, selectedAlly);
    std::snprintf(text, sizeof text, "%s", MsgStr(339).c_str());
    line(200, 213);
    FillBox(200, 229, 168, 48, GetColorChipGdi(14, 6));
    DrawRelations(kInfoEnemyTop, 1, selectedEnemy);
}

void UIGuildInfoManageWnd::OnProcess() {
    // The emblem shows as soon as its download completes.
    const bool shown = InfoEmblem(guildId) != nullptr;
    // Redraws only when the answer changes, since this check is repeated while the window lives.
    if (shown != emblemShown_) {
        emblemShown_ = shown;
        Invalidate();
    }
}

void UIGuildInfoManageWnd::OnLBtnDown(int px, int py) {
    UIGuildWnd::OnLBtnDown(px, py);
    HideCastleMenu();
    Invalidate();
}

void UIGuildInfoManageWnd::OnRBtnDown(int, int) {
    HideCastleMenu();
    Invalidate();
}

// Turns a right click into a relation and a row. At y 190 the ally row is (190 - 157) / 16 = 2;
// the lower limits, 204 and 278, also give row 2, so no fourth row can result.
void UIGuildInfoManageWnd::OnRBtnUp(int px, int py) {
    if (px <= 200 || px >= 288) return;
    int32_t relation = -1;
    int row = -1;
    if (py >= 158 && py <= 204) {
        relation = 0;
        row = (py - kInfoAllyTop) / kInfoRelationRow;
    } else if (py >= 232 && py <= 278) {
        relation = 1;
        row = (py - kInfoEnemyTop) / kInfoRelationRow;
    }
    if (relation < 0) return;
    // Clearing both first leaves at most one selection, which the menu choice relies on to tell
    // ally from enemy.
    selectedAlly = selectedEnemy = -1;
    const int count = std::min(GetGuildRoster().CountRelations(relation), kVisibleRelations);
    if (count > 0) {
        (relation == 0 ? selectedAlly : selectedEnemy) = row;
        // A click below the last entry still stores the row, but nothing is highlighted there and
        // no menu opens.
        if (row < count) SendMsg(this, kMsgMenu);
    }
    Invalidate();
}

void UIGuildInfoManageWnd::OpenRelationMenu() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The list is rebuilt at each opening because the choice comes back as an index into it. For
    // anyone but the master it stays empty, so no index can pass the check in SendMsg.
    menuItems.clear();
    if (windows.GetWindow(kInfoMenuWindow)) windows.DeleteWindow(kInfoMenuWindow);
    if (GetGuildRoster().isMaster) menuItems.emplace_back(MsgStr(kInfoEndRelationMsg), kEndRelationAction);
    std::vector<std::string> texts;
    for (const auto& item : menuItems) texts.push_back(item.first);
    UIMenuWnd::OpenAt(texts, kWindowId, 0, GetMouse().GetXPos(), GetMouse().GetYPos());
}

void UIGuildInfoManageWnd::ChooseEmblemFolder() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kInfoDropWindow)) windows.DeleteWindow(kInfoDropWindow);
    // The names are kept in the order they are sent to the list, since the choice returns as an
    // index.
    emblemFiles = tal::guildinfo::ListEmblemCandidates();
    if (emblemFiles.empty()) {
        InfoBox(MsgStr(kNoEmblemFilesMsg), kInfoCaution);
        return;
    }
    UIWindow* drop = windows.MakeWindow(kInfoDropWindow);
    if (!drop) return;
    for (const std::string& name : emblemFiles) drop->SendMsg(this, 31, reinterpret_cast<intptr_t>(name.c_str()));
    drop->SendMsg(this, 40);
    // Sixteen pixels a name up to a height of 160: three files give 48, while ten or more give
    // 160.
    drop->Resize(160, std::min(160, 16 * static_cast<int>(emblemFiles.size())));
    // Names this window as the one concerned, by its id.
    drop->SendMsg(this, 83, kWindowId);
    int sx = width - 163, sy = 86;
    // ToScreen changes sx and sy in place, from window to screen coordinates.
    ToScreen(sx, sy);
    drop->Move(sx + 1, sy + 1);
}

void UIGuildInfoManageWnd::ChooseEmblem(int index) {
    // The index arrives in a message, so it is checked against the current list before use.
    if (index < 0 || index >= static_cast<int>(emblemFiles.size())) return;
    using tal::guildinfo::EmblemCheck;
    const EmblemCheck check =
        tal::guildinfo::CheckEmblemCandidate(emblemFiles[static_cast<size_t>(index)],
                                             CGuildMgr::GetInstance().GetMaxEmblemSize());
    switch (check.result) {
        // An unreadable file ends the choice silently, while the other refusals show a box.
        case EmblemCheck::kUnreadable: return;
        case EmblemCheck::kBadName:
            tal::Logf("emblem choice: refused the name %s", emblemFiles[static_cast<size_t>(index)].c_str());
            InfoBox(MsgStr(kBadEmblemMsg), kMessageBoxCaption);
            return;
        case EmblemCheck::kWrongSize:
        case EmblemCheck::kTooLarge: InfoBox(MsgStr(kBadEmblemMsg), kMessageBoxCaption); return;
        case EmblemCheck::kOk: break;
    }
    // A false result from the uploader is reported to the player as busy; nothing is tried again
    // here.
    if (!tal::guildinfo::GuildEmblemUploader()(guildId, check.path)) InfoBox(MsgStr(kUploadBusyMsg), kMessageBoxCaption);
}

int UIGuildInfoManageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Read afresh for every message, so a button or file choice that arrives after mastership is
    // lost does nothing.
    const bool master = GetGuildRoster().isMaster != 0;
    switch (msg) {
        case 6:
            if (a == kCloseId) {
                UIWindowMgr::GetInstance().DeleteWindow(59);
                return 0;
            }
            if (a == kEmblemId) {
                if (master) ChooseEmblemFolder();
                return 0;
            }
            if (a == kDisbandId) {
                if (!master) return 0;
                InfoBox(MsgStr(kDisbandAskMsg), kMessageBoxCaption);
                UIWindowMgr::GetInstance().MakeWindow(kInfoDisbandWindow);
                return 0;
            }
            return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
        case kMsgFileChosen:
            if (master) ChooseEmblem(static_cast<int>(a));
            return 0;
        case kMsgMenu:
            OpenRelationMenu();
            return 0;
        case kMsgMenuChoice: {
            // Checked before the cast to size_t, which would turn a negative index into a huge
            // one.
            if (a < 0 || a >= static_cast<intptr_t>(menuItems.size())) return 0;
            if (menuItems[static_cast<size_t>(a)].second != kEndRelationAction) return 0;
            int32_t other = 0, relation = 0;
            if (selectedAlly >= 0 && selectedAlly < kVisibleRelations) {
                other = RelationGuildId(0, selectedAlly);
            } else if (selectedEnemy >= 0 && selectedEnemy < kVisibleRelations) {
                other = RelationGuildId(1, selectedEnemy);
                relation = 1;
            }
            // The id is looked up at the time of the choice; if the row has since gone from the
            // roster it is 0 and no request is sent.
            if (other != 0) tal::ui::GameModeMsg(kEndRelationRequest, other, relation);
            return 0;
        }
        case kMsgReload:
            guildId = GetGuildRoster().guildId;
            PlaceMasterButtons();
            if (castleList) castleList->Fill(GetGuildRoster().castles);
            InvalidateTree();
            return 0;
        case UIListBoxAgit::kMsgShowMenu:
            if (!castleMenu || !castleList) return 0;
            // The sender gives the menu's position in a and b; the row selected at this moment is
            // copied, so the menu keeps its castle.
            castleMenu->Move(static_cast<int>(a), static_cast<int>(b));
            castleMenu->SetShow(1);
            castleMenu->castleIndex = castleList->selectedRow;
            Invalidate();
            return 0;
        case UIListBoxAgit::kMsgHideMenu:
            HideCastleMenu();
            return 0;
        default:
            return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
