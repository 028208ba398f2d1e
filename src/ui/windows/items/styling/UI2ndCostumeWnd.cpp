/*
 * Builds the costume page and keeps its two boxes in step with the costume of the preview figure.
 * The preview's look.bodyStyle is the value that counts: a checked box writes it, and SyncBoxes
 * sets the boxes from it when the page is made or shown again. The purchase panel points at the
 * same preview, so it is invalidated after a choice.
 */
#include "ui/windows/items/styling/UI2ndCostumeWnd.h"

#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/items/styling/StylingPaths.h"
#include "ui/windows/items/styling/UI2ndCostumeCheckBox.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIShowInfoWnd.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

namespace second_costume {

constexpr int kBasicLabelMsg = 2837;
constexpr int kSecondLabelMsg = 2832;

// Adds a box and its label as two children of the page; for top 140 the box stands at (6, 140) and
// the label at (26, 143), 3 pixels right of the box's edge. The caller sets the real check state
// afterwards through SyncBoxes.
UI2ndCostumeCheckBox* MakeBox(UIWindow& page, int top, int labelMsg) {
    auto* box = new UI2ndCostumeCheckBox;
    box->Create(17, 13);
    box->SetBitmaps(StyleshopPath("check_able.bmp"), StyleshopPath("Notcheck.bmp"));
    box->Resize(17, 13);
    box->SetCheckQuiet(0);
    box->Move(6, top);
    page.AddChild(box);
    auto* label = new UIStaticText;
    label->Create(100, 12);
    label->Move(26, top + 3);
    label->SetFont(0, 11, 0, 0);
    label->SetText(MsgStr(labelMsg), 0);
    page.AddChild(label);
    return box;
}

}  // namespace second_costume

using namespace second_costume;

void UI2ndCostumeWnd::OnCreate(int w, int h) {
    preview = new UIDisplayCharacter;
    preview->Create(static_cast<int>(w * 0.33), static_cast<int>(h * 0.6));
    preview->Move(0, 0);
    AddChild(preview);
    basicBox = MakeBox(*this, 140, kBasicLabelMsg);
    secondBox = MakeBox(*this, 170, kSecondLabelMsg);
    panel = new UIShowInfoWnd;
    panel->Create(194, 182);
    panel->Setup(UIStylingShopWnd::kSecondCostumeTab);
    panel->Move(142, 13);
    panel->preview = preview;
    AddChild(panel);
    // Needs the preview and both boxes, so it comes last; with one of them null it would do
    // nothing.
    SyncBoxes();
}

void UI2ndCostumeWnd::SyncBoxes() {
    if (!preview || !basicBox || !secondBox) return;
    // Style 0 checks the basic box and any other value the second one. The second box is derived
    // from the first, so exactly one ends up checked.
    basicBox->SetCheckQuiet(preview->look.bodyStyle == 0 ? 1 : 0);
    secondBox->SetCheckQuiet(basicBox->state == 1 ? 0 : 1);
}

void UI2ndCostumeWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    if (CBitmapRes* frame = tal::ui::GetUiBitmap(StyleshopPath("checkbox.bmp"))) {
        DrawBitmap(5, 140, frame, true);
        DrawBitmap(5, 170, frame, true);
    }
    if (CBitmapRes* line = tal::ui::GetUiBitmap(StyleshopPath("line_dotted_2px.bmp"))) DrawBitmap(119, 0, line, true);
}

int UI2ndCostumeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIWindow::SendMsg(sender, msg, a, b, c, d);
    // Both boxes send the same id, so the sender tells them apart. Only a box that has become
    // checked changes the look, and its partner is then unchecked.
    if (a == UICheckBox::kDefaultId) {
        if (sender == secondBox && preview && basicBox && secondBox->state == 1) {
            preview->look.bodyStyle = 1;
            basicBox->SetCheckQuiet(0);
        } else if (sender == basicBox && preview && secondBox && basicBox->state == 1) {
            preview->look.bodyStyle = 0;
            secondBox->SetCheckQuiet(0);
        }
        if (panel) panel->Invalidate();
    }
    Invalidate();
    return 0;
}
