#pragma once
// Bar graphs of the information windows: bitmap-piece bars and filled bars
// with a number on them, for experience, weight, loading and pet values.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class UIBarGraph : public UIWindow {
public:
    void OnDraw() override;

    float percent = 0;  // 0..100
};

class UIBarGraph2 : public UIBarGraph {
public:
    void SetRatio(float value) {
        percent = value;
        Invalidate();
    }
    void OnDraw() override;

    int32_t vertical = 0;
    int32_t backRed = 142, backGreen = 142, backBlue = 142;
    int32_t fillRed = 42, fillGreen = 75, fillBlue = 143;
};

class UIBarGraph3 : public UIWindow {
public:
    void SetValuePointers(const int32_t* current, const int32_t* maximum) {
        cur = current;
        max = maximum;
    }

    const int32_t* cur = nullptr;
    const int32_t* max = nullptr;
};

class UIBarGraph4 : public UIBarGraph3 {
public:
    void OnDraw() override;
    void OnMouseHover(int px, int py) override;

    uint8_t noWarning = 0;
};

class UIINT64BarGraph : public UIWindow {
public:
    void SetValue(uint32_t currentLow, uint32_t currentHigh, uint32_t maximumLow, uint32_t maximumHigh);
    int64_t Current() const { return static_cast<int64_t>(static_cast<uint64_t>(curHigh) << 32 | curLow); }
    int64_t Maximum() const { return static_cast<int64_t>(static_cast<uint64_t>(maxHigh) << 32 | maxLow); }
    void OnDraw() override;
    void OnMouseHover(int px, int py) override;

    uint32_t curLow = 0, curHigh = 0;
    uint32_t maxLow = 0, maxHigh = 0;
    uint8_t noWarning = 0;
};

class UIBarGraphHomun : public UIWindow {
public:
    void SetValuePointers(const int32_t* current, const int32_t* maximum) {
        cur = current;
        max = maximum;
    }
    void OnDraw() override;

    const int32_t* cur = nullptr;
    const int32_t* max = nullptr;

protected:
    // The background, the bar pieces and the value text; a current value of
    // 0 stops after the background unless drawZero.
    void DrawBar(const char* background, bool drawZero, const std::string& text);
};

class UIBarGraphPlayer : public UIBarGraphHomun {
public:
    void OnDraw() override;
};

class UIPetInfoBarGraph : public UIWindow {
public:
    void SetValue(uint32_t value) {
        percent = value;
        Invalidate();
    }
    void OnDraw() override;

    uint32_t percent = 0;  // 0..100
};

// The balloon text of a bar's fill: "12.3 %" for 12.345 %; empty when the
// values are not valid (no maximum, or a current value above it).
std::string BarPercentText(int64_t current, int64_t maximum);
