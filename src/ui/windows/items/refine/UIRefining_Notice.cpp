/*
 * Keeps two texts, the one on display and a standing one to fall back on. SetNotice writes the
 * display text at once, and a duration decides whether it expires or also becomes the standing
 * text. OnProcess must keep running for a timed text to end.
 */
#include "ui/windows/items/refine/UIRefining_Notice.h"

#include "platform/Clock.h"
#include "ui/windows/items/refine/RefineLook.h"

#include <vector>

using namespace tal::refine_ui;

void UIRefining_Notice::SetNotice(const std::string& noticeText, uint32_t durationMs, int colour) {
    current = noticeText;
    colourFlag = colour;
    if (durationMs != 0) {
        // 0 means "no expiry", so a clock at the wrap point still gets one.
        expiry = tal::platform::TimeGetTime() + durationMs;
        if (expiry == 0) expiry = 1;
        // Only a hidden notice is marked as shown by the timer, so one that was already visible
        // stays up after expiry.
        if (!shown) {
            SetShow(1);
            shownByTimer = 1;
        }
    } else {
        standingText = noticeText;
        standingColour = colour;
    }
    Invalidate();
    if (parent) parent->Invalidate();
}

void UIRefining_Notice::Clear() {
    current.clear();
    standingText.clear();
    colourFlag = 0;
    standingColour = 0;
    expiry = 0;
    Invalidate();
    if (parent) parent->Invalidate();
}

void UIRefining_Notice::OnProcess() {
    if (expiry == 0) return;
    // The signed difference survives the clock's wrap: with expiry 5 and the clock at 0xFFFFFFF0
    // it gives -21, still running. Durations must stay below 2^31 ms.
    if (static_cast<int32_t>(tal::platform::TimeGetTime() - expiry) <= 0) return;
    expiry = 0;
    if (shownByTimer) {
        SetShow(0);
        shownByTimer = 0;
    }
    current = standingText;
    colourFlag = standingColour;
    Invalidate();
    if (parent) parent->Invalidate();
}

void UIRefining_Notice::OnDraw() {
    ClearDC(kColourKey);
    if (current.empty()) return;
    DrawBitmap(0, 3, tal::ui::GetUiBitmap(Picture("ico_notice.bmp")), true);
    std::vector<std::string> lines;
    WrapColorTextToLines(current.c_str(), lines, width - 18, kFontFace, 11, 0);
    constexpr int kLine = 11;
    // Centres the block of lines: three lines take 33 pixels, so a height of 40 starts them at 3.
    const int top = (height - static_cast<int>(lines.size()) * kLine) / 2;
    const uint32_t colour = colourFlag == 1 ? kRed : kBlue;
    for (size_t i = 0; i < lines.size(); ++i)
        TextOut(18, top + static_cast<int>(i) * kLine, lines[i].c_str(), 0, kFontFace, 11, colour, false, false);
}
