#pragma once
// A read-only list of the warp destinations the server sends, one message 34
// per name.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class UIListBox;

class UIShowWarpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 308;
    static constexpr int kAddDestination = 34;
    static constexpr int kEnterControl = 169;

    // The row a destination name is listed as.
    static std::string RowTextOf(const std::string& destination);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIListBox* list = nullptr;
};
