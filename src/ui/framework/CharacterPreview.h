#pragma once
// A character figure drawn inside a frame window from plain look numbers.
// The figure code sits above this layer, so it installs the drawer.
#include <cstdint>
#include <functional>

class UIWindow;

struct PreviewLooks {
    uint8_t sex = 0;
    int16_t job = 0, costume = 0, head = 0;
    int16_t bottom = 0, top = 0, middle = 0;
    int robe = 0;
    uint8_t variantJob = 0;
    int mountVariant = 0, bodyPalette = 0, headPalette = 0;
    int action = 0, motionIndex = 0, startTime = 0;
};

namespace tal::ui {

// Draws the figure once at (x, y) of the target; asQuads as the figure code takes it.
using CharacterPreviewDrawer =
    std::function<void(UIWindow* target, int x, int y, const PreviewLooks& looks, int asQuads)>;
void SetCharacterPreviewDrawer(CharacterPreviewDrawer drawer);
// The figure on any window through the installed drawer; nothing without one.
void DrawPreviewFigure(UIWindow* target, int x, int y, const PreviewLooks& looks, int asQuads);

}  // namespace tal::ui
