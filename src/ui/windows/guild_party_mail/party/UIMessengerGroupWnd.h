#pragma once
// Window 34: the friend list and the party list under two tabs. Party rows
// show job, crown, level, name, map and an HP gauge; a row dragged out of
// the window pins the member in the slot column. Ten buttons and a row menu
// start the social actions; a lock pair freezes them.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/guild_party_mail/party/PartyMemberActions.h"

#include <array>
#include <list>
#include <vector>

class UIBitmapButton;
class UIJobIconButton;
class UIPcGage;
class UIRadioBtn;
class UIResizer;
class UIScrollBar;
class UIStaticText;
struct UIWndInfo;

class UIMessengerGroupWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 34;
    static constexpr int kMaxFriends = 40;
    static constexpr int kMaxParty = 12;
    static constexpr int kRowSlots = 40;
    static constexpr int kMaxVisibleRows = 12;
    static constexpr int kFriendRowHeight = 23;
    // Control ids.
    static constexpr int kHpId = 34;
    static constexpr int kCloseId = 186;
    static constexpr int kSmallId = 187;
    static constexpr int kTabId = 200;
    static constexpr int kWhisperId = 217;
    static constexpr int kInfoId = 218;
    static constexpr int kSettingsId = 219;
    static constexpr int kExpelId = 220;
    static constexpr int kLeaveId = 221;
    static constexpr int kLockId = 362;
    static constexpr int kFormId = 430;
    static constexpr int kLeaveButtonId = 431;
    static constexpr int kInviteId = 432;
    static constexpr int kFullId = 508;
    static constexpr int kBoardId = 529;

    struct Layout {
        int x, y, rowHeight;
    };

    ~UIMessengerGroupWnd() override;
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    PartyMemberInfo HitTestRow(int px, int py);
    PartyMemberInfo GetRowMember(int index) const;
    void UpdateScroll();
    void PlaceGauges();
    // A drag image released at a screen point: pins the row's member unless
    // the point lies inside this window or the member is pinned already.
    void DropMember(int screenX, int screenY, int row);

    UIWndInfo* layoutInfo = nullptr;
    UIScrollBar* scrollBar = nullptr;
    UIRadioBtn* tabFriends = nullptr;
    UIRadioBtn* tabParty = nullptr;
    UIWindow* closeButton = nullptr;
    std::array<UIBitmapButton*, 10> buttons{};
    UIResizer* resizer = nullptr;
    UIStaticText* title = nullptr;
    std::list<PartyMemberInfo> rows;
    std::vector<tal::ui::party::MenuEntry> menuEntries;
    int scrollShown = 0;
    int firstRow = 0;
    int columns = 1;
    int visibleRows = 5;
    int selected = -1;
    int rowHeight = kFriendRowHeight;
    std::array<UIPcGage*, kRowSlots> gauges{};
    std::array<UIJobIconButton*, kRowSlots> jobIcons{};
    int layoutKind = 0;
    std::array<Layout, 2> layout{};
    UIWindow* minButton = nullptr;
    UIBitmapButton* maxButton = nullptr;
    int tab = 1;

private:
    void Relayout(int w, int h);
    void Refresh();
    void SelectTab(UIWindow* sender, intptr_t index);
    void Action(int id, UIWindow* sender);
    void OpenMenu();
    void Choose(size_t index);
    void SetBoardButton();
    void DockSettings();
    UIWindow* DockedWindow() const;
    PartyMemberInfo SelectedRow() const { return GetRowMember(selected); }
    int Scroll(int delta);
    std::string PartyRowText(const PartyMemberInfo& member, bool& cut);
    std::string FriendName(const PartyMemberInfo& member);
};
