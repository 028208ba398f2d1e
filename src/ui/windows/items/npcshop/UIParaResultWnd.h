#pragma once
// What a para-shop purchase gave (window 256): the items the server says
// were bought and their total. OK closes the para shop and the deal.
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <string>

class UIStaticText;

class UIParaResultWnd : public UIItemBaseWnd {
public:
    static constexpr int kWindowId = 256;
    static constexpr int kTitleMsg = 2530;

    UIParaResultWnd();
    ~UIParaResultWnd() override;

    void DragAndDrop(int, int, void*) override {}
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int, int) override {}
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // One bought item, as the server's result entry gave it.
    virtual void AddEntry(const ItemInfo& item);

    UIStaticText* titleText = nullptr;
    UIStaticText* totalText = nullptr;
    int32_t selected = -1;
    int32_t buttonArea = 29;
    int32_t extraBottom = 0;

private:
    void ApplySize(int wantedWidth, int wantedHeight);
};
