#pragma once
// Buttons whose face is a frame of an actor sprite. They keep the button's
// states and click, but hand the mouse on to the top-most window so the
// window under them still takes presses, drags and hovers.
#include "ui/controls/UIButton.h"

#include <cstdint>
#include <string>

class CActRes;
class CSprRes;
struct CActClip;

class UISpriteButton : public UIButton {
public:
    static constexpr size_t kMaxNameBytes = 255;

    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseHover(int px, int py) override;

    // "name.xyz" gives "name.spr" and "name.act"; longer names change nothing.
    void SetSprite(const std::string& fileName);
    void SetActName(const std::string& name) { actName = name; }
    void SetPaletteName(const std::string& name) { paletteName = name; }
    int GetFrameWidth(int actionIndex, int frameIndex);
    int GetFrameHeight(int actionIndex, int frameIndex);

    int32_t spare1 = 0, spare2 = 0;
    int32_t action = 0;
    int32_t frame = 0;
    int32_t animate = 0;
    int32_t spare3 = 1;
    std::string sprName;
    std::string actName;
    std::string paletteName;

protected:
    bool Load(CActRes*& act, CSprRes*& sprite);
    const uint32_t* Palette(const CSprRes* sprite);
    // Copies the clip's image with its top-left corner at (left, top), cut to the canvas.
    void DrawClip(const CSprRes* sprite, const CActClip& clip, int left, int top);
    // (x + own x, y + own y) of the top-most window, never this button itself.
    UIWindow* RootFor(int& px, int& py);

private:
    int FrameImageSize(int actionIndex, int frameIndex, bool wantWidth);
};

// The head layer of an action's first frame, in the button's corner.
class UIHeadsprButton : public UISpriteButton {
public:
    void OnDraw() override;
};
