#pragma once
// The route guide (id 314): the steps of the current route, one row each
// from the start to the target.
#include "ui/framework/UIFrameWnd.h"

class UIListBox_NaviSearch;
class NaviWindowSource;

class UINavigationRuideWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 314;
    static constexpr int kListId = 321;
    static constexpr int kMsgRefresh = 60;
    static constexpr size_t kRowLimit = 49;

    UINavigationRuideWnd();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void FillRouteList();

    UIListBox_NaviSearch* list = nullptr;
    NaviWindowSource* source = nullptr;  // not owned
};
