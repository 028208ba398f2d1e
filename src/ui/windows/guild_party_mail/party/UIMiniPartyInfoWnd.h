#pragma once
// The inside of a mini party window: job icon, crown, level, name and map,
// the HP gauge, and the member's menu and actions.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/guild_party_mail/party/PartyMemberActions.h"

#include <vector>

class UIMiniPartyWnd;
class UIPcGage;

class UIMiniPartyInfoWnd : public UIFrameWnd {
public:
    static constexpr int kHpId = 34;
    static constexpr int kWhisperId = 217;
    static constexpr int kExpelId = 220;
    static constexpr int kLeaveId = 221;
    static constexpr int kEmptyMenuMsg = 3236;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::vector<tal::ui::party::MenuEntry> menuEntries;
    UIPcGage* gauge = nullptr;
    UIMiniPartyWnd* owner = nullptr;

private:
    std::string RowText(bool& cut);
    void PlaceGauge();
    void Refresh();
    void Choose(size_t index);
};
