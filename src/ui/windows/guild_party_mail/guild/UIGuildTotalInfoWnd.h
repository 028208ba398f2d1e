#pragma once
// A table of names and four numbers per row; nothing fills it yet, so it
// shows its headers over empty rows.
#include "ui/windows/guild_party_mail/guild/GuildGridDraw.h"
#include "ui/windows/guild_party_mail/guild/UIGuildWnd.h"

#include <array>

class UIScrollBar;

class UIGuildTotalInfoWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 66;
    static constexpr int kRows = 12;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    int GetTabIndex() override { return 6; }

    std::array<UIStaticText*, kRows> nameTexts{};
    UIScrollBar* scrollBar = nullptr;
    tal::ui::GuildGridScroll scroll;
};
