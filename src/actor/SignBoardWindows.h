#pragma once
// The screen windows of sign boards: a plain picture, and a framed sign with
// an icon and one line of coloured text.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class CBitmapRes;

// The UI picture of a name, through the resource manager; null when missing.
CBitmapRes* GetUIBitmap(const std::string& name);

class CBmpObjWnd : public UIWindow {
public:
    ~CBmpObjWnd() override = default;
    void OnCreate(int, int) override {}
    void OnDraw() override;

    std::string imageName;
};

class CSignBoardWnd : public UIWindow {
public:
    static constexpr uint32_t kColourKey = 0xFFFF00FFu;
    static constexpr int kTextWidth = 126, kTextHeight = 14;

    ~CSignBoardWnd() override = default;
    void OnCreate(int, int) override;
    void OnDraw() override;

    // The text colour from "r,g,b" or "#RRGGBB" (ARGB, alpha 255).
    void ParseTextColour();
    // The shown line: the text, cut with "..." when wider than its place.
    void SetShownText(const std::string& value);

    std::string text;
    std::string iconName;
    std::string colourSpec;
    // The text line's place, colour and shown text.
    int32_t textX = 30, textY = 0;
    uint32_t textColour = 0xFF9EBDFFu;
    std::string shownText;
};

// The colour of a "r,g,b" or "#RRGGBB" text as ARGB with alpha 255.
uint32_t ParseSignColour(const std::string& spec);
