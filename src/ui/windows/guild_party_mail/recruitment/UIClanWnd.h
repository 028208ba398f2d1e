#pragma once
// The base of the clan tab windows: the tab strip, the body and the saved
// layout; the tabs themselves draw their page.
#include "ui/framework/UIFrameWnd.h"

class UIStaticText;
struct UIWndInfo;

class UIClanWnd : public UIFrameWnd {
public:
    static constexpr int kMsgAttachLayout = 34;
    static constexpr int kMsgRefresh = 60;
    static constexpr const char* kLayoutKind = "CLANWNDINFO";

    ~UIClanWnd() override = default;
    void StoreInfo() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    virtual int GetTabIndex() = 0;

    // The tab caption and the close button, once.
    void CreateCommonControls();

    UIWndInfo* layoutInfo = nullptr;
    UIStaticText* tabLabel = nullptr;
};
