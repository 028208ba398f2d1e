#pragma once
// The styling shop's preview figure: one look drawn on the own character,
// with (unless made without controls) arrows for hair style and clothes
// colour, turn buttons, a reset and the favourite mark.
#include "ui/framework/UIWindow.h"
#include "ui/windows/items/styling/StylingLook.h"

#include <cstdint>
#include <string>

class UIBitmapButton;

class UIDisplayCharacter : public UIWindow {
public:
    static constexpr int kPrevHairStyle = 435;
    static constexpr int kNextHairStyle = 436;
    static constexpr int kPrevBodyPalette = 339;
    static constexpr int kNextBodyPalette = 340;
    static constexpr int kFavourite = 341;
    static constexpr int kRefresh = 170;
    static constexpr int kTurnLeft = 212;
    static constexpr int kTurnRight = 211;
    static constexpr int kColourChosen = 480;

    UIDisplayCharacter() = default;
    explicit UIDisplayCharacter(bool withoutControls) : noControls(withoutControls) {}

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The ten look fields and the goods of other, then a redraw.
    void CopyLook(const UIDisplayCharacter& other);
    void CopyLook(const StylingLook& other);
    // robe .. bottom headgear back to the player's; slot, direction and goods stay.
    void ResetToPlayerLook();
    void SetLook(int headStyle, int bodyStyle, int bodyPalette, int headPalette, int top, int middle, int bottom,
                 int robe);
    void SetSelected(int flag);
    void SetFavouriteMark(int flag);
    // The same view again takes the accessory off (view and goods 0).
    void ToggleTopAccessory(int view, int goods);
    void ToggleMidAccessory(int view, int goods);
    void ToggleBottomAccessory(int view, int goods);
    // Step a look value through a table, wrapping; an empty table leaves it.
    static void NextGoods(const std::string& table, int32_t& value);
    static void PrevGoods(const std::string& table, int32_t& value);
    // The figure as OnDraw draws it, without clearing and without the shadow.
    void DrawFigure();

    std::string shadowBitmap = "shadow_chr_off.bmp";
    StylingLook look;
    uint32_t animStartTime = 0;
    UIBitmapButton* favouriteButton = nullptr;
    bool noControls = false;
    int shadowX = 0, shadowY = 0;

private:
    void AddControls();
};
