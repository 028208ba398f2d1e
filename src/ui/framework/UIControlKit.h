#pragma once
// The controls the frame windows' builders make (bitmap buttons, check
// boxes, caption buttons) live in the controls library above this one; it
// installs a kit here at start-up. Without a kit the builders make nothing.
#include <string>

class UIWindow;

class UIControlKit {
public:
    virtual ~UIControlKit() = default;

    // A bitmap button without pictures. Each state picture set (0 normal,
    // 1 hover, 2 pressed) grows the size the button keeps to the largest one.
    virtual UIWindow* NewBitmapButton() = 0;
    virtual void SetBitmap(UIWindow* button, int state, const std::string& name) = 0;
    virtual void GetBitmapSize(UIWindow* button, int& w, int& h) = 0;
    // null: none.
    virtual void SetToolTip(UIWindow* control, const char* text) = 0;

    virtual UIWindow* NewCheckBox() = 0;
    // Resizes the box to the picture's width plus the label's.
    virtual void SetBitmapsAndLabel(UIWindow* box, const std::string& checked, const std::string& unchecked,
                                    const char* label) = 0;
    virtual void SetCheck(UIWindow* box, bool checked) = 0;
    virtual void SetLabelFont(UIWindow* box, int height, const char* face) = 0;

    // A text button created at its own size.
    virtual UIWindow* NewCaptionButton(int width, const char* caption) = 0;

    // A one-line text label created at w x h in the label's default colour;
    // null from a kit without labels.
    virtual UIWindow* NewStaticText(int /*w*/, int /*h*/, const std::string& /*text*/) { return nullptr; }
    virtual void SetTextColour(UIWindow* /*label*/, int /*red*/, int /*green*/, int /*blue*/) {}
};

void SetControlKit(UIControlKit* kit);
UIControlKit* GetControlKit();
