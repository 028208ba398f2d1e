#pragma once
// Window 60, tab 0 of the guild window: the guild's values, its emblem, its
// allies and enemies and the castles it holds. The master also chooses a new
// emblem from the emblem folder, ends relations and opens the disband window.
#include "ui/windows/guild_party_mail/guild/UIGuildWnd.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UIBitmapButton;
class UIListBoxAgit;
class UIListBoxAgitMenu;

class UIGuildInfoManageWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 60;
    static constexpr int kTabIndex = 0;
    static constexpr int kEmblemId = 263;
    static constexpr int kDisbandId = 434;
    static constexpr int kCastleListId = 543;
    static constexpr int kCastleMenuId = 544;
    static constexpr int kMsgFileChosen = 39;
    static constexpr int kMsgMenuChoice = 48;
    static constexpr int kMsgMenu = 49;
    static constexpr int kMsgReload = 60;
    static constexpr int kEndRelationAction = 27;
    static constexpr int kVisibleRelations = 3;
    // Mode message: end a relation (guild id, relation).
    static constexpr int kEndRelationRequest = 127;
    static constexpr int kNoEmblemFilesMsg = 3037;
    static constexpr int kBadEmblemMsg = 3587;
    static constexpr int kUploadBusyMsg = 3586;
    static constexpr int kDisbandAskMsg = 2564;

    int GetTabIndex() override { return kTabIndex; }
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The i-th guild of a relation (0 ally, 1 enemy) in list order; 0 when none.
    static int32_t RelationGuildId(int32_t relation, int index);

    UIBitmapButton* emblemButton = nullptr;
    UIBitmapButton* disbandButton = nullptr;
    std::vector<std::string> emblemFiles;
    std::vector<std::pair<std::string, int>> menuItems;
    int32_t guildId = 0;
    int32_t selectedAlly = -1;
    int32_t selectedEnemy = -1;
    UIListBoxAgit* castleList = nullptr;
    UIListBoxAgitMenu* castleMenu = nullptr;

private:
    void PlaceMasterButtons();
    void HideCastleMenu();
    void ChooseEmblemFolder();
    void ChooseEmblem(int index);
    void OpenRelationMenu();
    void DrawRelations(int top, int32_t relation, int32_t selectedRow);
    bool emblemShown_ = false;
};
