/*
 * Draws the exchange button with one of two sets of pictures and writes the caption over it. The
 * shared stamp is read anew on each draw and nothing here starts a timer, so the ordinary look
 * returns with the first redraws after the wait has run out.
 */
#include "ui/windows/items/equipment/UISwapBitmapButton.h"

#include "platform/Clock.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/items/equipment/SwapEquipRules.h"

#include <string>

namespace {

constexpr const char* kSwapButtonFolder = TAL_UI_FOLDER "swap_equipment\\";

}  // namespace

void UISwapBitmapButton::OnDraw() {
    UIBitmapButton::OnDraw();
    // The new pictures show from the next drawing, as the caption colour does.
    const std::string folder = kSwapButtonFolder;
    const bool waiting = tal::ui::LastSwapExchange().Waiting(tal::platform::TimeGetTime());
    const std::string names[3] = {folder + (waiting ? "btn_change2_disable.bmp" : "btn_change2_normal.bmp"),
                                  folder + (waiting ? "btn_change2_disable.bmp" : "btn_change2_over.bmp"),
                                  folder + (waiting ? "btn_change2_disable.bmp" : "btn_change2_press.bmp")};
    // Compares first, so that a picture is set only when the state has changed and not on every
    // draw.
    for (int look = 0; look < 3; ++look)
        if (bitmapNames[look] != names[look]) SetBitmapName(names[look], look);
    captionColour = waiting ? kWaitingColour : kCaptionColour;
    if (caption.empty()) return;
    const int length = static_cast<int>(caption.size());
    const int textWidth = GetTextWidth(caption.c_str(), 0, 0, 12, false, false);
    // With 8 characters, 40 pixels of text and a width of 100, the text starts at 50 + (8 - 40) /
    // 2 = 34.
    TextOut(width / 2 + (length - textWidth) / 2, height / 2 - 5, caption.c_str(), 0, 0, 12, captionColour, false,
            false);
}
