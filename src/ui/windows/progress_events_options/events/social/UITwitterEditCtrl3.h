#pragma once
// The posting text: the multi-line edit with its slim bar and the count of
// characters still free in its lower right corner.
#include "ui/controls/UIEditCtrl3.h"

class UITwitterScrollBar;

class UITwitterEditCtrl3 : public UIEditCtrl3 {
public:
    static constexpr int kMaxCharacters = 140;
    static constexpr uint32_t kCountColour = 0xD6673A;

    ~UITwitterEditCtrl3() override = default;

    void OnCreate(int w, int h) override;
    void Resize(int w, int h) override;
    void OnDraw() override;
    void UpdateScrollBar() override;

    // The edit's background for the bar too (GDI colour).
    void SetBarBackground(uint32_t colour);

private:
    UITwitterScrollBar* bar_ = nullptr;
};
