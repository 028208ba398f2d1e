/*
 * Paints the strip in its background colour and, unless inert, a thumb starting at least
 * kThickness pixels down.
 */
#include "ui/windows/progress_events_options/events/social/UITwitterScrollBar.h"

#include "ui/framework/UIBitmapCache.h"

#include <algorithm>

void UITwitterScrollBar::OnDraw() {
    ClearDC(background);
    if (Inert()) return;
    DrawBitmap(1, std::max(GetThumbOffset(), kThickness), tal::ui::GetUiBitmap(TAL_UI_FOLDER "sns\\scrollBar.bmp"),
               true);
}
