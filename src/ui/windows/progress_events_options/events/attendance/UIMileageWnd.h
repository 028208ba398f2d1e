#pragma once
// The premium service's mileage badge near the top-right corner: the points
// collected and, below the goal of 300, what is left of the current hour as
// a countdown. A click asks the server for the service's details. Hidden
// while the service is not active.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

// The last status the server gave, kept for whoever asks.
struct MileageStatus {
    int32_t active = 0;
    int32_t points = 0;
    int32_t grade = 0;
    // 3600 - seconds left, set at every countdown step.
    int32_t elapsedSeconds = 0;
};

class UIMileageWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 267;
    static constexpr uint16_t kDetailsRequest = 0x0A16;
    static constexpr int32_t kGoalPoints = 300;
    static constexpr int32_t kCycleSeconds = 3600;
    static constexpr const char* kServiceName = "AMBERCLUBS";

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    // The badge cannot be dragged.
    void OnLBtnDown(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnMouseHover(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    // Shown only while the service is active.
    void SetShow(int flag) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // One countdown step at now: whole seconds passed since the reference
    // come off the seconds left (never below 0) and the reference moves on
    // by exactly those seconds, so the remainder counts toward the next one.
    // False when not a whole second has passed.
    static bool StepCountdown(uint32_t now, uint32_t& reference, int32_t& secondsLeft);
    // "mm : ss", or "-- : --" once the goal is reached.
    std::string TimeText() const;
    static std::vector<uint8_t> BuildDetailsRequest();

    static MileageStatus status;

    uint32_t referenceTime = 0;
    int32_t points = 0;
    int32_t secondsLeft = 0;
    int32_t grade = 1;
    std::string toolTip;
};
