#pragma once
// The frame of a social posting window: the screen area last captured and
// the picture made of it, with the steps a network's window fills in.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIConnectSnsWnd : public UIFrameWnd {
public:
    ~UIConnectSnsWnd() override = default;

    void Resize(int, int) override {}
    virtual void Send() {}
    virtual void FitPreviewSize(int&, int&) {}
    virtual void ClampPreviewSize(int&, int&) {}

    void SetCaptureRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    const std::string& GetImagePath() const { return imagePath; }

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    std::string imagePath;  // empty: no picture
};
