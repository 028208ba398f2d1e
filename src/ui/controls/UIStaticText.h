#pragma once
// Passive controls: a one-line label that cuts itself to its width and shows
// the whole text in a balloon on hover, a picture, and a picture slot that
// reports clicks by slot number. They pass the mouse on to their window.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class UIBitmapButton;

// The mouse handling of passive controls: every event goes on to the parent
// at the parent's coordinates.
class UIPassiveWindow : public UIWindow {
public:
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnRBtnUp(int px, int py) override;
    void OnWheel(int delta) override;
};

class UIStaticText : public UIPassiveWindow {
public:
    void OnDraw() override;
    void OnMouseMove(int px, int py) override;
    void OnMouseHover(int px, int py) override;

    void SetText(const std::string& text, int outline);
    void SetTextClipped(const std::string& text);
    void SetTextClippedWide(const std::string& text);
    void SetTextAndFit(const std::string& text);
    void SetTextFitOrClip(const std::string& text, int outline);
    void SetNumber(int n);
    void SetTextColor(int r, int g, int b);
    // The whole text, as set, whatever the label shows of it.
    std::string GetFullText() const { return fullText; }
    void SetFont(int face, int heightPx, uint8_t isBold, uint8_t isItalic) {
        fontFace = face;
        fontHeight = heightPx;
        bold = isBold;
        italic = isItalic;
    }

    int red = 0, green = 0, blue = 0;
    int32_t shadow = 0;
    int32_t outlined = 0;
    uint32_t background = kColourKey;
    uint32_t outlineColour = 0x969696;
    int32_t fontHeight = 12;
    int32_t fontFace = 0;
    uint8_t bold = 0;
    uint8_t italic = 0;
    int32_t clipped = 0;
    std::string shownText;
    std::string fullText;

private:
    // Cuts whole characters from the tail until copy + "..." fits.
    void Clip(const std::string& text, bool measureBold);
};

class UIStaticBitmap : public UIPassiveWindow {
public:
    void OnDraw() override;
    void OnMouseHover(int px, int py) override;

    void SetBitmap(const std::string& name);
    void SetToolTip(const char* text) {
        if (text) toolTip = text;
    }

    std::string bitmapName;
    std::string toolTip;
    int32_t passHover = 0;
};

class UISlotBitmap : public UIStaticBitmap {
public:
    static constexpr int kAddButtonId = 188;

    explicit UISlotBitmap(int slotNumber, int kind = 0) : slotKind(kind), slot(slotNumber) {}
    void OnCreate(int w, int h) override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;

    int32_t slotKind = 0;
    UIBitmapButton* addButton = nullptr;
    int32_t slot = 0;
};
