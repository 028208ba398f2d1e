#pragma once
// What the control galleries share: a 640x480 harness with the controls'
// text tables, a plain framed window to hold the controls, and a helper
// that places a control in it.
#include "support/UIHarness.h"
#include "ui/controls/text/ControlsTextFixture.h"
#include "ui/framework/UIFrameWnd.h"

namespace tal::test {

class GalleryWindow : public UIFrameWnd {
public:
    void OnDraw() override {
        ClearDC(kColourKey);
        DrawRoundBox(0, 0, width, height, 0x00E8E0D8);
        DrawRect(2, 2, width - 4, height - 4, 0x00806040);
    }
};

class GalleryTest : public UIHarnessTest {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

protected:
    GalleryTest() : UIHarnessTest(kWidth, kHeight) {}
    static void SetUpTestSuite() { ControlsTextFixture::Install(); }
    static void TearDownTestSuite() { ControlsTextFixture::Remove(); }
};

template <class T>
T* AddControl(UIWindow* parent, T* control, int cx, int cy) {
    control->Move(cx, cy);
    parent->AddChild(control);
    return control;
}

}  // namespace tal::test
