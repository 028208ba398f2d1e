// The options window's frame, captions and selector boxes.
#include "resource/CBitmapRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UITab.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/progress_events_options/options/UIGraphicSettingWnd.h"

namespace {

constexpr uint32_t kDrawBlack = 0x000000;
constexpr uint32_t kDrawWhite = 0xFFFFFF;
constexpr uint32_t kDrawSelectorFrame = 0xC0C0C0;
constexpr uint32_t kDrawTabLine = 0xC3C3C3;
constexpr int kCaptionX = 18;
// Must equal kFirstBoxY in the window's layout code, or the captions drift away from their boxes.
constexpr int kDrawFirstBoxY = 43 + 36;

}  // namespace

void UIGraphicSettingWnd::DrawCaption(int tx, int ty, int message) {
    const std::string text = MsgStr(message);
    TextOut(tx, ty, text.c_str(), 0, 0, 12, kDrawBlack, false, false);
}

// Paints the look of a selector; the invisible button at the same place takes the clicks. The
// arrow picture is set against the right edge and left out when its bitmap can't be had. Empty
// text leaves the box blank.
void UIGraphicSettingWnd::DrawSelector(int bx, int by, const std::string& text) {
    DrawRect(bx, by, kSelectorWidth, 18, kDrawSelectorFrame);
    if (CBitmapRes* button = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\txtbox_btn_a.bmp"))
        DrawBitmap(bx + kSelectorWidth - button->width, by + 1, button, true);
    if (!text.empty()) TextOut(bx + 3, by + 4, text.c_str(), 0, 0, 12, kDrawBlack, false, false);
}

void UIGraphicSettingWnd::OnDraw() {
    DrawTitleBar(false, "");
    DrawBody(17, 0, nullptr);
    DrawButtonBar(0, 0, 1);
    const std::string title = MsgStr(2374);
    // The white copy goes first, one pixel right and down, so the black one covers it and leaves a
    // light edge.
    TextOut(17, 4, title.c_str(), 0, 0, 12, kDrawWhite, false, false);
    TextOut(16, 3, title.c_str(), 0, 0, 12, kDrawBlack, false, false);
    const int tabEnd = tabs ? tabs->x + tabs->width : 0;
    // Carries the line under the tabs on to the window's right edge. Its y of 34 is the strip's
    // top of 17 plus its thickness of 17.
    if (tabEnd < width) FillBox(tabEnd, 34, width - tabEnd, 1, kDrawTabLine);

    if (currentTab == 0) {
        const CSkinMgr& skins = CSkinMgr::GetInstance();
        DrawCaption(kCaptionX, 47, 1497);
        DrawSelector(95, 43, skins.GetCurrentIndex() < 0 ? MsgStr(3090) : skins.GetSkinName());
        DrawCaption(kCaptionX, kDrawFirstBoxY, 278);
        DrawCaption(kCaptionX, kDrawFirstBoxY + 32, 3179);
        DrawCaption(kCaptionX, kDrawFirstBoxY + 96, 3180);
        DrawCaption(kCaptionX, kDrawFirstBoxY + 128, 1485);
        for (const auto& [message, row] : {std::pair{1495, 128}, std::pair{1496, 160}}) {
            const std::string text = MsgStr(message);
            const int textWidth = GetTextWidth(text.c_str(), 0, 0, 12, false, false);
            // Right-aligned, ending 4 pixels before the volume bar at x 145: a text 40 wide starts
            // at 101 and ends at 141.
            TextOut(95 + 50 - textWidth - 4, kDrawFirstBoxY + row, text.c_str(), 0, 0, 12, kDrawBlack, false, false);
        }
        DrawCaption(kCaptionX, kDrawFirstBoxY + 192, 3509);
        return;
    }
    DrawCaption(kCaptionX, 47, 3181);
    // The saved index may point past the hardware devices listed now, so it is checked before use
    // and the box stays empty otherwise.
    const bool deviceListed = selectedDevice >= 0 && static_cast<size_t>(selectedDevice) < deviceNames.size();
    DrawSelector(150, 43, deviceListed ? deviceNames[static_cast<size_t>(selectedDevice)] : std::string());
    DrawCaption(kCaptionX, 79, 3182);
    const bool modeListed = selectedMode >= 0 && static_cast<size_t>(selectedMode) < modeTexts.size();
    DrawSelector(150, 75, modeListed ? modeTexts[static_cast<size_t>(selectedMode)] : std::string());
    DrawCaption(kCaptionX, 43 + 64, 324);
    DrawCaption(kCaptionX, 43 + 96, 325);
    DrawCaption(kCaptionX, 43 + 128, 3183);
    DrawCaption(kCaptionX, 43 + 160, 3184);
    DrawCaption(kCaptionX, 43 + 192, 1998);
    DrawCaption(kCaptionX, 43 + 224, 3526);
}
