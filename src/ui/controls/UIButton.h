#pragma once
// Push buttons: UIButton holds the whole mouse protocol (normal, hover and
// pressed states, capture while pressed, one click on release inside, the
// cursor and the tool tip); the subclasses change how a button is drawn and,
// for two of them, which message a click sends.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <utility>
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

// A bitmap button's normal, hover and pressed pictures, and the one it
// shows while disabled when it has one.
struct ButtonPictures {
    ButtonPictures(std::string normalLook, std::string hoverLook, std::string pressedLook,
                   std::string disabledLook = {})
        : normal(std::move(normalLook)),
          hover(std::move(hoverLook)),
          pressed(std::move(pressedLook)),
          disabled(std::move(disabledLook)) {}

    std::string normal, hover, pressed, disabled;
    // A picture that cannot be had yet still names its look, so a later
    // draw asks for it again.
    bool keepMissing = false;
};
// "<stem>.bmp", "<stem>_a.bmp" and "<stem>_b.bmp", the naming most windows use.
ButtonPictures StemPictures(const std::string& stem);
// "<stem>_out.bmp", "<stem>_over.bmp" and "<stem>_press.bmp".
ButtonPictures OutOverPressPictures(const std::string& stem);
// "<stem>a.bmp", "<stem>b.bmp" and "<stem>c.bmp".
ButtonPictures LetteredPictures(const std::string& stem);
// One picture for every look.
inline ButtonPictures SamePictures(const std::string& name) { return {name, name, name}; }
inline ButtonPictures KeepMissingNames(ButtonPictures pictures) {
    pictures.keepMissing = true;
    return pictures;
}

// The size a bitmap button takes: its largest picture, with this size in a
// dimension no picture gives (kWhenMissing), never below this size
// (kAtLeast), or this size whatever its pictures (kFixed).
struct ButtonSize {
    enum Rule : uint8_t { kWhenMissing, kAtLeast, kFixed };
    int width = 0, height = 0;
    Rule rule = kWhenMissing;
};
// A button without pictures that can still be pressed.
inline constexpr ButtonSize kPressableSize{1, 1};
constexpr ButtonSize MinButtonSize(int w, int h) { return {w, h, ButtonSize::kAtLeast}; }
constexpr ButtonSize FixedButtonSize(int w, int h) { return {w, h, ButtonSize::kFixed}; }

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

void SetButtonPictures(UIBitmapButton& button, const ButtonPictures& pictures);
// Creates the button at the size its pictures and the rule give.
void SizeBitmapButton(UIBitmapButton& button, ButtonSize size);
// For a button that names its own pictures: sized, placed at (x, y) with id,
// a child of parent.
void PlaceBitmapButton(UIBitmapButton& button, UIWindow& parent, int id, int x, int y, ButtonSize size);
void SetUpBitmapButton(UIBitmapButton& button, UIWindow& parent, int id, int x, int y, const ButtonPictures& pictures,
                       ButtonSize size);

// A bitmap button (or one of a kind made from it) of parent at (x, y) with id,
// sized from its pictures (a missing picture counts for nothing).
template <class Button = UIBitmapButton>
Button* AddBitmapButton(UIWindow& parent, int id, int x, int y, const ButtonPictures& pictures, ButtonSize size = {}) {
    auto* button = new Button;
    SetUpBitmapButton(*button, parent, id, x, y, pictures, size);
    return button;
}

// The same, made without a parent, for an opener that places it by its size.
template <class Button = UIBitmapButton>
Button* NewBitmapButton(int id, const ButtonPictures& pictures, ButtonSize size = {}) {
    auto* button = new Button;
    SetButtonPictures(*button, pictures);
    SizeBitmapButton(*button, size);
    button->windowId = id;
    return button;
}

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
