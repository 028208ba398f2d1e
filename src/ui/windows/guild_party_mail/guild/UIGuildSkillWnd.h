#pragma once
// Window 63, tab 3 of the guild window: the guild's skills, seven rows at a
// time. The master raises a skill while the guild has skill points; any
// member uses a learned skill or drags it to a shortcut bar.
#include "script/CSkillInfo.h"
#include "ui/windows/guild_party_mail/guild/UIGuildWnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UIBitmapButton;
class UIScrollBar;

class UIGuildSkillWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 63;
    static constexpr int kTabIndex = 3;
    static constexpr int kUseId = 169;
    static constexpr int kFirstSkillUpId = 224;
    static constexpr int kRows = 7;
    static constexpr int kMsgRebuild = 23;
    static constexpr int kMsgMenuChoice = 48;
    static constexpr int kMsgMenu = 49;
    static constexpr int kMsgUse = 58;
    // Mode messages: skill up (skill id), use (record, level).
    static constexpr int kSkillUpRequest = 67;
    static constexpr int kUseRequest = 113;
    static constexpr int kSkillPage = 3;

    int GetTabIndex() override { return kTabIndex; }
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The skill under a point of the window; -1 for none.
    int SkillIndexAt(int px, int py) const;

    UIScrollBar* scrollBar = nullptr;
    std::array<UIBitmapButton*, kRows> skillUpButtons{};
    UIBitmapButton* useButton = nullptr;
    UIBitmapButton* closeButton = nullptr;
    int32_t selected = -1;
    int32_t firstRow = 0;
    int32_t step = 1;
    int32_t page = kRows;
    int32_t scrollable = 0;
    std::vector<CSkillInfo> skills;
    std::vector<std::pair<std::string, int>> menuItems;

private:
    void Rebuild();
    void UpdateScroll();
    void UpdateButtons();
    int Scroll(int rowsBy);
    void SelectAt(int px, int py);
    const CSkillInfo* Selected() const;
    static int UseLevelOf(const CSkillInfo& skill);
    void OpenMenu();
};
