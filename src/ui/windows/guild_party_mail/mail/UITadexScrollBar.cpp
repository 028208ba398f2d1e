#include "ui/windows/guild_party_mail/mail/UITadexScrollBar.h"

#include <algorithm>

namespace {

constexpr uint32_t kStripColour = 0xFFFFFF;
constexpr uint32_t kThumbColour = 0xE9E9E9;

}  // namespace

void UITadexScrollBar::OnDraw() {
    ClearDC(kColourKey);
    if (Inert()) return;
    if (orientation == 1) {
        FillBox(0, 0, kArrowSize, height, kStripColour);
        DrawBitmap(0, 0, Bitmap("basic_interface\\tadexsystem\\renewal\\scrollbar_arrow_upper.bmp"), false);
        const int thumb = GetThumbLength();
        // A thumb that would overrun the track shrinks to a mark.
        const int length = height - 2 * kArrowSize < thumb ? 1 : thumb;
        FillBox(0, std::max(GetThumbOffset() + kArrowSize, kArrowSize), kArrowSize, length, kThumbColour);
        DrawBitmap(0, height - kArrowSize, Bitmap("basic_interface\\tadexsystem\\renewal\\scrollbar_arrow_down.bmp"),
                   false);
    }
    // Only the first drawing raises a short thumb to the usual minimum.
    minimumThumb = 0;
}
