#pragma once
// Push buttons: UIButton holds the whole mouse protocol (normal, hover and
// pressed states, capture while pressed, one click on release inside, the
// cursor and the tool tip); the subclasses change how a button is drawn and,
// for two of them, which message a click sends.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CBitmapRes;

class UIButton : public UIWindow {
public:
    static constexpr int kMsgClick = 6;
    static constexpr int kHoverReport = 256;

    // 48: disabling hides the button, enabling shows it.
    virtual void SetEnabled(bool on);

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnMouseOut(int px, int py) override;
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;

    void SetState(int newState);
    void SetToolTip(const char* text);

    bool Inside(int px, int py) const { return px >= 0 && px < width && py >= 0 && py < height; }

    std::string caption;
    std::string toolTip;
    bool disabled = false;  // windows set it directly: inactive but shown
    bool drawsOwnFace = false;

protected:
    // The release half of the protocol: false when the release is not this
    // button's (disabled, or the capture is elsewhere).
    bool ReleaseCapture(int px, int py, bool& inside);
    // The click notification of a plain button.
    void NotifyClick();
    // A bitmap of the UI folder, resolved through the skin unless raw.
    static CBitmapRes* LoadBitmap(const std::string& name, bool resolve = true);
};

class UIBitmapButton : public UIButton {
public:
    bool SetBitmapName(const std::string& name, int which);
    // The three state pictures "<stem>a.bmp", "<stem>b.bmp" and "<stem>c.bmp",
    // and the button made the size of the largest.
    void CreateFromLetteredBitmaps(const std::string& stem);
    void OnDraw() override;

    int32_t largestWidth = 0;
    int32_t largestHeight = 0;
    std::string bitmapNames[4];
    bool invalidateParent = false;
};

// Sends 100 on a left click and 101 on the right button, and passes drops
// on to its window.
class UIBitmapButton2 : public UIBitmapButton {
public:
    static constexpr int kMsgLeftClick = 100;
    static constexpr int kMsgRightClick = 101;
    static constexpr int kExchangeWindowId = 31;

    void DragAndDrop(int px, int py, void* dragRecord) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
};

class UINoneVisibleButton : public UIButton {
public:
    void OnDraw() override;
};

class UIColorButton : public UIButton {
public:
    UIColorButton();
    void OnDraw() override;

    int hoverRed = 0, hoverGreen = 0, hoverBlue = 0;
    int normalRed = 0, normalGreen = 0, normalBlue = 0;
};

// Drawn as a screen texture after the windows; can latch as a toggle.
class UITextureButton : public UIButton {
public:
    bool SetStateTexture(const std::string& name, int which);
    void SetToggleMode(int on) {
        if (on == 1) toggleMode = true;
    }
    void OnDraw() override {}
    void OnLBtnUp(int px, int py) override;
    void PostDraw() override;

    int32_t largestWidth = 0;
    int32_t largestHeight = 0;
    std::string textureNames[4];
    bool toggleMode = false;
    bool toggled = false;
};

// The skinned text button: a three-piece face of 6-pixel pieces and a caption.
class UIBasicButton : public UIButton {
public:
    UIBasicButton() { height = 20; }
    bool SetCaption(int newWidth, const char* text);
    void OnDraw() override;

    std::string basicCaption;
    bool invalidateParent = false;
};

// The x positions of a three-piece face's middle pieces for a width.
std::vector<int> BasicButtonMiddlePieces(int width);
