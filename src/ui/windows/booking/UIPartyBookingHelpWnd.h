/*
 * Sets its window id on construction, before OnCreate builds the text viewer; the viewer pointer
 * is null until then.
 */
#pragma once
// The party booking help window (173): the scripts' help text.
#include "ui/framework/UIFrameWnd.h"

class UITextViewer;

class UIPartyBookingHelpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 173;

    UIPartyBookingHelpWnd() { windowId = kWindowId; }

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UITextViewer* viewer = nullptr;
};
