#pragma once
// The frame every guild tab window shares: the tab row under the title bar,
// the captions, the close button, the rights gate of a tab switch and the one
// layout record all tabs keep their place and last tab in. Only one tab
// window is open at a time; a switch closes it and opens the other where it
// stood.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>

class UIStaticText;
struct UIWndInfo;

class UIGuildWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 317;
    static constexpr int kTabCount = 6;
    static constexpr int kTabPitch = 66;
    static constexpr int kFirstTabWindow = 60;
    static constexpr int kGuildWindow = 59;
    static constexpr int kMsgAttachLayout = 34;
    static constexpr int kMsgRefresh = 60;
    static constexpr int kMsgSwitchTab = 69;
    static constexpr int kModeAskRights = 105;
    static constexpr int kModeAskPage = 107;

    UIGuildWnd() = default;

    void StoreInfo() override;
    void OnCreate(int w, int h) override = 0;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    virtual int GetTabIndex() = 0;

    // Whether a player with this rights mask may open the tab by its tab
    // button; -1 (not answered yet) opens every tab but the total tab.
    static bool MayOpenTab(int tab, int32_t rightsMask);
    // Which tab the row at (px, py) names; -1 off the row.
    static int TabAt(int px, int py);

    UIWndInfo* layout = nullptr;
    std::array<UIStaticText*, kTabCount> tabCaptions{};

protected:
    // What every tab's OnCreate does first.
    void CreateFrame();
    // What every tab's OnDraw does first.
    void DrawFrame();
    // Asks the server for a guild page once per window; the general page first
    // while the master is not known.
    static void AskPage(int page);
    static void AskGeneralPageIfUnknown();
};
