#pragma once
// The collection slot machine (196): spins until clicked, stops on the server's result.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class CActRes;
class CSprRes;

class CUICollectionSystemWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 196;
    static constexpr int kMsgResult = 80;
    static constexpr int kIdleStepMs = 15;
    static constexpr int kResultStepMs = 200;
    static constexpr uint32_t kHoldMs = 2000;

    CUICollectionSystemWnd();

    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    // 80 (a, b): a != 0 spins slowly toward the result frame b; a == 0 keeps
    // b as the value the click sends. Every message answers 0.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Frames of the shown action; 1 without the action file.
    int FrameCount() const;

    int32_t stepMs = kIdleStepMs;
    int32_t sendValue = -1;
    int32_t actionIndex = 0;  // 0 idle spin, 1 after the click
    int32_t frameIndex = 0;
    int32_t stopFrame = -1;   // -1: none
    int32_t stopped = 0;
    uint32_t stepTime = 0;    // the last step, or the stop
    const CActRes* act = nullptr;
    const CSprRes* sprite = nullptr;
};
