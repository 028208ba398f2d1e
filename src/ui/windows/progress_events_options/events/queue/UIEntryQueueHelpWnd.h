#pragma once
// The entry queues' help (211): nine lines and a close button, toggled by
// the entry-queue window's help button.
#include "ui/framework/UIFrameWnd.h"

class UIBitmapButton;
class UITextViewer;

class UIEntryQueueHelpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 211;
    static constexpr int kCloseOnlyId = 0;

    void OnCreate(int w, int h) override;
    void OnDestroy() override {}
    void OnProcess() override {}
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UITextViewer* view = nullptr;
    UIBitmapButton* closeButton = nullptr;
};
