/*
 * Declares window 64, the tab with index 4, which pairs eleven rows of name and reason texts with
 * a scroll bar and a scroll state.
 */
#pragma once
// The members the guild expelled and the reason given for each.
#include "ui/windows/guild_party_mail/guild/GuildGridDraw.h"
#include "ui/windows/guild_party_mail/guild/UIGuildWnd.h"

#include <array>

class UIScrollBar;

class UIGuildBanishedMemberWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 64;
    static constexpr int kRows = 11;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    int GetTabIndex() override { return 4; }

    // The braces make the pointers start as null, so a row has no text control until one is
    // assigned.
    std::array<UIStaticText*, kRows> nameTexts{};
    std::array<UIStaticText*, kRows> reasonTexts{};
    UIScrollBar* scrollBar = nullptr;
    tal::ui::GuildGridScroll scroll;
};
