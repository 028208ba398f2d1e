#pragma once
// The cash shop's advertising banner: pictures and links that the client's
// script adds, a dot per picture, a turn every 5 seconds and a click that
// opens the shown picture's link in the desktop's browser.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBmpRadioBtn;
struct lua_State;

struct CashShopBannerEntry {
    std::string image;  // relative to the cash shop's folder
    std::string link;
};

class UICashShopWnd_Banner : public UIWindow {
public:
    static constexpr int kDotId = 200;
    static constexpr uint32_t kTurnMs = 5000;
    static constexpr int kDotStep = 12;
    static constexpr int kDotY = 41;
    static constexpr int kMsgPressed = 6;
    static constexpr int kMaxEntries = 64;

    UICashShopWnd_Banner();

    void OnProcess() override;
    void OnDraw() override;
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Runs the script's "set_cashshop_banner", whose add_cashshop_banner calls
    // land here; then the dots.
    void SetUp();
    void AddEntry(const std::string& image, const std::string& link);
    void BuildButtons();
    // The Lua function add_cashshop_banner(image, link).
    static int AddFromScript(lua_State* L);

    std::vector<CashShopBannerEntry> entries;
    std::vector<UIBmpRadioBtn*> dots;
    int current = 0;
    uint32_t lastChange = 0;
};
