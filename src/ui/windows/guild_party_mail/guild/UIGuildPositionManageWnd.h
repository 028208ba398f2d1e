#pragma once
// The guild's positions, eleven rows: rank, title, three rights and tax.
// The master edits them in place and sends the changed ones together; the
// others read the same table.
#include "gamestate/GuildRoster.h"
#include "ui/windows/guild_party_mail/guild/GuildGridDraw.h"
#include "ui/windows/guild_party_mail/guild/UIGuildWnd.h"

#include <array>
#include <map>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrlVarId;
class UIScrollBar;

class UIGuildPositionManageWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 62;
    static constexpr int kRows = 11;
    static constexpr int kApplyId = 169;
    static constexpr int kRightBoxId = 198;
    static constexpr int kTitleEditId = 260;
    static constexpr int kTaxEditId = 261;
    static constexpr int kMaxTax = 50;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnWheel(int delta) override;
    void Invalidate() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    int GetTabIndex() override { return 2; }

    // A typed tax as a number in 0..50; false (and the clamped value) outside.
    static bool ParseTax(const std::string& text, int& tax);

    std::array<std::array<UICheckBox*, kRows>, 3> rightBoxes{};
    std::array<UIEditCtrlVarId*, kRows> taxEdits{};
    std::array<UIEditCtrlVarId*, kRows> titleEdits{};
    std::array<UIStaticText*, kRows> taxTexts{};
    std::array<UIStaticText*, kRows> titleTexts{};
    UIScrollBar* scrollBar = nullptr;
    UIBitmapButton* applyButton = nullptr;
    tal::ui::GuildGridScroll scroll;
    std::vector<GuildPositionInfo> positions;
    std::map<int32_t, GuildPositionInfo> pending;
    uint32_t applyTime = 0;

private:
    void PlaceApplyButton();
    void Edited(UIWindow* control, int id, intptr_t value);
    void Apply();
    bool master = false;
};
