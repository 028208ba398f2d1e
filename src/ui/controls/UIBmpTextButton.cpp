// Image buttons with captions.
#include "ui/controls/UITextButton.h"

#include "resource/CBitmapRes.h"

namespace {

// One entry for each look, indexed by the look number, so the order of kLooks must match the
// states 0 to 3.
struct LookColours {
    uint32_t shadow;
    bool shadowShifted;  // the shadow one pixel right and down, else the text
};

// Normal, hover, pressed, disabled.
constexpr LookColours kLooks[4] = {{0xD7D7D7, true}, {0xC7A796, true}, {0xFFFFFF, false}, {0xE2E2E2, false}};

}  // namespace

// The first style given for a look stays; later calls for the same look change nothing.
void UIBmpTextButton::SetCaptionStyle(int look, int size, uint32_t colour, int bold, bool shadow, int sx, int sy) {
    for (const CaptionStyle& s : styles)
        if (s.look == look) return;
    const char* text = caption.c_str();
    // Centring is worked out once, from the caption and button size at this moment, so both must
    // be set before the call. A width of 100 and text 40 wide store x = 30, which later changes do
    // not move.
    if (sx == kCentred) sx = static_cast<int>((width - GetTextWidth(text, 0, 0, size, bold != 0, false)) * 0.5);
    if (sy == kCentred) sy = static_cast<int>((height - GetTextHeight(text, 0, 0, size, bold != 0, false)) * 0.5);
    styles.push_back({look, sx, sy, size, bold, colour, shadow});
}

void UIBmpTextButton::DrawCaption(UIWindow& target, const std::string& caption, const std::vector<CaptionStyle>& styles,
                                  int look) {
    if (caption.empty() || look < 0 || look > 3) return;
    const char* text = caption.c_str();
    const LookColours& colours = kLooks[look];
    const CaptionStyle* style = nullptr;
    for (const CaptionStyle& s : styles)
        if (s.look == look) {
            style = &s;
            break;
        }
    if (style) {
        // Text and shadow swap places by look. For a style at (30, 5) the normal look puts the
        // shadow at (31, 6) and the text at (30, 5); the pressed look reverses them, so the
        // caption moves one pixel as the button goes down.
        const int sx = style->x + (colours.shadowShifted ? 1 : 0), sy = style->y + (colours.shadowShifted ? 1 : 0);
        const int tx = style->x + (colours.shadowShifted ? 0 : 1), ty = style->y + (colours.shadowShifted ? 0 : 1);
        if (style->shadow)
            target.TextOut(sx, sy, text, 0, 0, style->size, colours.shadow, look != 3 && style->bold, false);
        target.TextOut(tx, ty, text, 0, 0, style->size, style->colour, style->bold != 0, false);
        return;
    }
    // A look without a style falls back to plain size 12 text, centred on the target at each draw
    // and with a shadow in every case.
    const int cx = static_cast<int>((target.width - target.GetTextWidth(text, 0, 0, 12, false, false)) * 0.5);
    const int cy = static_cast<int>((target.height - target.GetTextHeight(text, 0, 0, 12, false, false)) * 0.5);
    const int shift = colours.shadowShifted ? 1 : 0;
    target.TextOut(cx + shift, cy + shift, text, 0, 0, 12, colours.shadow, false, false);
    target.TextOut(cx + 1 - shift, cy + 1 - shift, text, 0, 0, 12, look == 3 ? 0x6F6F6F : 0x000000, false, false);
}

void UIBmpTextButton::OnDraw() {
    ClearDC(kColourKey);
    // The disabled flag wins over the mouse state, which is left unchanged here.
    const int look = disabled ? 3 : state;
    std::string name;
    if (look >= 0 && look <= 3) name = bitmapNames[look];
    if (CBitmapRes* bitmap = LoadBitmap(name)) DrawBitmap(0, 0, bitmap, false);
    DrawCaption(*this, caption, styles, look);
    if (invalidateParent && parent) parent->Invalidate();
}

void UIBmpTextButton2::SetCaptionRecord(const CaptionRecord& record, int index) {
    // An index in range overwrites that record. Any other index, negative ones included, appends:
    // with two records, index 5 adds the third and does not leave a gap.
    if (index >= 0 && static_cast<size_t>(index) < records.size()) {
        CaptionRecord& r = records[static_cast<size_t>(index)];
        r.text = record.text;
        r.x = record.x;
        r.y = record.y;
        r.colour = record.colour;
        r.size = record.size;
        r.bold = record.bold;
        r.shadow = record.shadow;
        return;
    }
    records.push_back(record);
}

bool UIBmpTextButton2::GetCaptionRecord(int index, CaptionRecord& out) const {
    // On a bad index the caller's record is left as it was.
    if (index < 0 || static_cast<size_t>(index) >= records.size()) return false;
    out = records[static_cast<size_t>(index)];
    return true;
}

void UIBmpTextButton2::SetCaptionText(int index, const std::string& text) {
    if (index < 0 || static_cast<size_t>(index) >= records.size()) return;
    records[static_cast<size_t>(index)].text = text;
    Invalidate();
}

void UIBmpTextButton2::OnDraw() {
    // Writing 3 into state makes the switch below choose the disabled colours.
    if (disabled) state = 3;
    std::string name;
    if (state >= 0 && state <= 2) name = bitmapNames[state];
    // The fourth picture is used only if it has a name; otherwise a disabled button has no bitmap
    // name at all and just its captions remain to be drawn.
    if (disabled && !bitmapNames[3].empty()) name = bitmapNames[3];
    if (CBitmapRes* bitmap = LoadBitmap(name)) DrawBitmap(0, 0, bitmap, false);
    if (invalidateParent && parent) parent->Invalidate();
    for (const CaptionRecord& r : records) {
        if (r.text.empty()) continue;
        const char* text = r.text.c_str();
        int rx = r.x, ry = r.y;
        // The record keeps kCentred and the position is measured at each draw, so a text changed
        // by SetCaptionText is centred anew.
        if (rx == UIBmpTextButton::kCentred)
            rx = static_cast<int>((width - GetTextWidth(text, 0, 0, r.size, r.bold, false)) * 0.5);
        if (ry == UIBmpTextButton::kCentred)
            ry = static_cast<int>((height - GetTextHeight(text, 0, 0, r.size, r.bold, false)) * 0.5);
        // These values serve a state outside 0 to 3: shadow and text then share one position.
        uint32_t shadow = 0xE6E6E6, colour = r.colour;
        int sx = 0, sy = 0, tx = rx, ty = ry;
        switch (state) {
        case 0: shadow = 0xD7D7D7, sx = rx + 1, sy = ry + 1; break;
        case 1: shadow = 0xC7A796, sx = rx + 1, sy = ry + 1; break;
        case 2: shadow = 0xFFFFFF, sx = rx, sy = ry, tx = rx + 1, ty = ry + 1; break;
        case 3: shadow = 0xD7D7D7, sx = rx + 1, sy = ry + 1, colour = 0xADADAD; break;
        default: break;
        }
        // The shadow goes first so that the text lies over it where they overlap.
        if (r.shadow) TextOut(sx, sy, text, 0, 0, r.size, shadow, r.bold, false);
        TextOut(tx, ty, text, 0, 0, r.size, colour, r.bold, false);
    }
}
