/*
 * Creates the title label, fills it with cleaned text on request and sets the mode's cursor by
 * whether the pointer is inside.
 */
#include "ui/controls/UIActorTitle.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/text/MannerFilter.h"

void UIActorTitle::OnCreate(int w, int) {
    label = new UIStaticText;
    // The label ends 3 pixels short of the right edge: a width of 200 gives 31 + 166 = 197.
    label->Create(w - 34, 15);
    label->Move(31, 8);
    label->SetFont(0, 12, 0, 0);
    AddChild(label);
}

void UIActorTitle::OnMouseShape(int px, int py) {
    const bool inside = px >= 0 && px < width && py >= 0 && py <= height;
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SetCursorType(inside ? kCursorActive : 0);
}

void UIActorTitle::ShowTitle(std::string text) {
    const size_t cr = text.find('\r');
    if (cr != std::string::npos) text.resize(cr);
    // Masking follows the cut, so dropped text cannot trigger it.
    CMannerFilter::GetInstance().MaskIfForbidden(text);
    if (!label) return;
    label->SetFont(FaceOfFontKind(fontKind), 12, 0, 0);
    label->SetTextClipped(text);
    Invalidate();
}
