/*
 * Lays out the accessory page from the size it is given: preview at the top left, purchase panel
 * below it, showcase on the right. The panel is handed the preview directly, while the showcase
 * finds it through its parent page when goods are clicked. The page itself only redraws on message
 * 6 and leaves other messages to the base window.
 */
#include "ui/windows/items/styling/UIAccessoryCusWnd.h"

#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/items/styling/StylingPaths.h"
#include "ui/windows/items/styling/UIAccessoryShowCase.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIShowInfoWnd.h"

void UIAccessoryCusWnd::OnCreate(int w, int h) {
    preview = new UIDisplayCharacter;
    preview->Create(static_cast<int>(w * 0.33), static_cast<int>(h * 0.6));
    preview->Move(0, 0);
    AddChild(preview);

    panel = new UIShowInfoWnd;
    panel->Create(static_cast<int>(w * 0.35), static_cast<int>(h * 0.4));
    panel->Setup(kTabId);
    // The panel starts where the preview ends: with h 300 the preview takes 0 to 180 and the panel
    // 180 to 300.
    panel->Move(0, static_cast<int>(h * 0.6));
    panel->preview = preview;
    AddChild(panel);

    auto* showcase = new UIAccessoryShowCase(static_cast<int>(w * 0.6), h);
    showcase->Move(static_cast<int>(w * 0.38), 5);
    AddChild(showcase);
}

void UIAccessoryCusWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    if (CBitmapRes* line = tal::ui::GetUiBitmap(StyleshopPath("line_dotted_2px.bmp"))) DrawBitmap(119, 0, line, true);
}

int UIAccessoryCusWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIWindow::SendMsg(sender, msg, a, b, c, d);
    Invalidate();
    return 0;
}
