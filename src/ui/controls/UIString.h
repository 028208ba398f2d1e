#pragma once
// Small special controls: a rich-text element set from a little markup
// (text, colour, link, item icon), a picture held inside its control, a
// named texture drawn as stacked screen quads, and plain table boxes.
#include "resource/CBitmapRes.h"
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class UIString : public UIWindow {
public:
    static constexpr int kMonsterWindowId = 201;
    static constexpr int kQuestWindowId = 321;

    virtual void SetString(int w, int h, const char* text);  // 48
    // Reads "<name=value ...>text" into the fields; a text without '<' is shown as is.
    void ParseMarkup(const std::string& text);

    void OnDraw() override;
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;

    int32_t reserved = 0;
    int32_t glue = 1;
    std::string link;
    int32_t red = 0, green = 0, blue = 0;
    int32_t size = 0;
    std::string image;
    std::string font;
    std::string text;
};

class UICaptchaImage : public UIWindow {
public:
    void OnDraw() override;
    void OnMouseHover(int px, int py) override;

    CBitmapRes picture;
    std::string toolTip;
};

class UIRPImageWnd : public UIWindow {
public:
    UIRPImageWnd(const std::string& texture, int count) : UIWindow(1), textureName(texture), layers(count) {}
    void OnDraw() override;

    std::string textureName;
    int32_t layers = 0;
};

class TableBox : public UIWindow {
public:
    void OnDraw() override;

    int32_t reserved = 0;
    uint32_t fillColour = 0xFFFFFF;
};

class UITableBox : public UIWindow {
public:
    void OnDraw() override { ClearDC(0); }

    int32_t reserved[3] = {};
};

// Splits a window into columns x rows table boxes filled white.
void MakeTableGrid(UIWindow& window, int columns, int rows);
