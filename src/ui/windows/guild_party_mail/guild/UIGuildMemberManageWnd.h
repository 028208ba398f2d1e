#pragma once
// The guild's members in a sortable table of five rows: who is online, their
// positions (which the master changes through a drop-down per row and sends
// in one request) and a right-click menu per member.
#include "ui/windows/guild_party_mail/guild/GuildMemberSort.h"
#include "ui/windows/guild_party_mail/guild/UIGuildWnd.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIScrollBar;

class UIGuildMemberManageWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 61;
    static constexpr int kRows = 5;
    static constexpr int kRowSlots = 6;
    static constexpr int kRowHeight = 44;
    static constexpr int kApplyId = 169;
    static constexpr int kOnlineFirstId = 198;
    static constexpr int kPositionButtonId = 258;
    static constexpr int kMsgPositionChosen = 39;
    static constexpr int kMsgMenuChosen = 48;
    static constexpr int kMsgOpenMenu = 49;
    static constexpr int kMsgPositionsConfirmed = 106;
    static constexpr int kColumnWidths[6] = {98, 65, 53, 39, 39, 76};

    UIGuildMemberManageWnd();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    int GetTabIndex() override { return 1; }

    // Header click: the same column flips its direction, another starts ascending.
    void SortByColumn(int column);
    // The online-first order when the option is on; only after the list or
    // the order changed.
    void ApplyOnlineFirst();
    // The member under a window point of the row area; -1 off the list.
    int MemberAt(int px, int py) const;
    // The lowest position of the guild (the largest id other than the
    // master's); 0 when the guild has no other.
    static int32_t LowestPosition();
    // The menu's removal from a position, once the player agreed: the
    // selected member goes to the lowest position and the change is sent.
    bool DemoteSelected();

    std::array<UIStaticText*, kRowSlots> nameTexts{};
    std::array<UIStaticText*, kRowSlots> spareTexts{};
    std::array<UIStaticText*, kRowSlots> positionTexts{};
    std::array<UIStaticText*, kRowSlots> jobTexts{};
    std::array<UIBitmapButton*, kRowSlots> positionButtons{};
    UIScrollBar* scrollBar = nullptr;
    UIBitmapButton* applyButton = nullptr;
    UICheckBox* onlineFirstBox = nullptr;
    std::vector<std::pair<std::string, int>> menuItems;
    int firstRow = 0;
    int selected = 10;
    int step = 1;
    int page = 6;
    int scrollable = 0;
    int rowExtra = 8;
    std::vector<GuildMemberInfo> members;
    std::map<int32_t, GuildPendingMemberPosition> pending;
    int sortColumn = -1;
    std::map<int, int> sortDirections;
    uint32_t applyTime = 0;
    // Set when the list or its order changed: the next draw orders it.
    bool orderDirty = true;
    tal::ui::GuildMemberSort sorter;

private:
    void ReloadMembers();
    void UpdateScroll();
    int Scroll(int rows);
    void PlaceApplyButton();
    void MakePositionButtons(int top);
    void OpenPositionList(int row);
    void ChoosePosition(int32_t positionId);
    void Apply();
    void OpenMenu();
    void RunMenuAction(int index);
    void PositionsConfirmed();
    bool IsPlayerMaster() const;
    void DrawMemberHead(const GuildMemberInfo& member, int top);
};
