#pragma once
// A named texture drawn as render primitives over the window instead of a
// bitmap in its canvas (the login screen's backdrop).
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIRPImageWnd2 : public UIFrameWnd {
public:
    static constexpr int kWindowId = 325;

    UIRPImageWnd2() : UIFrameWnd(1) {}

    void SetImage(const std::string& name, int32_t repeat);

    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::string textureName;
    int32_t repeatCount = 0;
    uint8_t ready = 0;
};
