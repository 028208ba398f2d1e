#pragma once
// Window 294: the player's own figure wearing a headgear or a garment taken
// from the item description, turned in eight directions; reset puts the
// real look back. The figure is composed as in the world and drawn as
// textured quads over a background picture.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <memory>

class CCharacterRender;
class UIBasicButton;
class UIBitmapButton;
struct ItemInfo;
struct UIWndInfo;

class UIPreviewEquipWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 294;
    static constexpr int kResetId = 348;
    static constexpr int kRotateLeftId = 369;
    static constexpr int kRotateRightId = 370;

    // One headgear position of the figure: the view shown and the locations it covers.
    struct Headgear {
        int32_t view = 0;
        int32_t mask = 0;
    };

    UIPreviewEquipWnd();
    ~UIPreviewEquipWnd() override;

    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void LoadPlayerLook();
    void ApplyWornMasks();
    void PreviewItem(const ItemInfo& item);

    // False outside a map: the window then shows only its title and close button.
    bool HasRenderer() const { return renderer != nullptr; }
    int Direction() const { return direction; }
    int32_t Robe() const;

    UIWndInfo* layout = nullptr;
    std::unique_ptr<CCharacterRender> renderer;
    UIBitmapButton* rotateLeft = nullptr;
    UIBitmapButton* rotateRight = nullptr;
    UIBasicButton* resetButton = nullptr;
    Headgear bottom, top, middle;

private:
    void Turn(int step);
    // The three headgears into the renderer.
    void PushHeadgears();

    int direction = 0;
};
