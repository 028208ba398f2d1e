#pragma once
// The one-line bar comparing the worn equipment's attack and defence with
// the values after a candidate item would be worn (window 50).
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

struct UIWndInfo;

class UIItemParamChangeDisplayWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 50;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void Recompute();

    int32_t currentAttack = 0, newAttack = 0;
    int32_t currentDefence = 0, newDefence = 0;
    int32_t candidateAttack = 0, candidateDefence = 0;
    int32_t replacedAttack = 0, replacedDefence = 0;
    std::string candidateId = "512";
    uint8_t candidateIdentified = 0;
    UIWndInfo* layout = nullptr;

private:
    void DrawMarker(int dx, int32_t before, int32_t after);
};
