#pragma once
// The illustration of a card (window 47); asked for the card it shows, it closes.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UICardItemIllustWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 47;

    UICardItemIllustWnd();
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void ShowCard(const char* idText, int identifiedFlag);

    std::string illustPath;
    std::string idText;
    uint8_t identified = 0;
};
