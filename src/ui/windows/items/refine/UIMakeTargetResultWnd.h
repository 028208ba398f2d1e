#pragma once
// Window 81: one make's outcome, made only when asked for by id (the
// server's result arrives as chat lines).
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class UIMakeTargetResultWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 81;
    static constexpr int kOkControl = 169;
    static constexpr int kMsgResult = 40;

    ~UIMakeTargetResultWnd() override = default;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int32_t itemId = 0;
    int32_t success = 0;
};
