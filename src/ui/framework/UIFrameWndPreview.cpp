// The equipment window's character figure, drawn through the installed drawer.
#include "ui/framework/CharacterPreview.h"
#include "ui/framework/UIFrameWnd.h"

namespace {

constexpr int kPreviewY = 149;

// Built on first use and shared by both drawing paths; until a drawer is installed they draw
// nothing.
tal::ui::CharacterPreviewDrawer& Drawer() {
    static tal::ui::CharacterPreviewDrawer drawer;
    return drawer;
}

}  // namespace

void tal::ui::SetCharacterPreviewDrawer(CharacterPreviewDrawer drawer) { Drawer() = std::move(drawer); }

void tal::ui::DrawPreviewFigure(UIWindow* target, int x, int y, const PreviewLooks& looks, int asQuads) {
    if (Drawer()) Drawer()(target, x, y, looks, asQuads);
}

void UIFrameWnd::DrawCharacterPreview() {
    const PreviewLooks* looks = GetPreviewLooks();
    if (!looks || !Drawer()) return;
    // The figure stands one pixel right of the middle: a window 280 wide gives x = 141.
    Drawer()(this, width / 2 + 1, kPreviewY, *looks, 0);
}
