// The list window's face: the body, the five rows of advertisements (or the
// "more" row) and the button bar.
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/booking/UISeekPartyListWnd.h"

#include <iterator>

namespace {

constexpr uint32_t kDrawRowGrey = 0xCECECE;
constexpr uint32_t kDrawRowWhite = 0xFFFFFF;
constexpr uint32_t kDrawSelection = 0xEF9C73;
constexpr int kDrawRowsShown = 5;
constexpr int kDrawNameWidth = 130;
constexpr int kDrawFontSize = 12;

}  // namespace

void UISeekPartyListWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, "");
    // Minimised, only the title bar is drawn; rows and button bar would fall outside the reduced
    // height.
    if (minimised) return;
    FillBox(0, 17, width, height - 38, GetColorChipGdi(2, 2));
    if (!CPartyBookingList::GetInstance().shownRows.empty()) {
        DrawRows();
        UpdateScrollBar();
    }
    DrawButtonBar(2, 0, 1);
}

void UISeekPartyListWnd::DrawRows() {
    const auto& rows = CPartyBookingList::GetInstance().shownRows;
    const int count = static_cast<int>(rows.size());
    const int first = firstRow * entriesPerRow;
    // firstRow can point past the end when the list has become shorter; nothing is drawn then, and
    // the UpdateScrollBar call after this brings it back into range.
    if (first < 0 || first >= count) return;
    auto it = std::next(rows.begin(), first);
    for (int r = 0; r < kDrawRowsShown && it != rows.end(); ++r, ++it) {
        const int index = first + r;
        const int y = 125 + kRowHeight * r;
        const PartyBookingRow& row = it->second;
        FillBox(20, y - 1, 510, 40, kDrawRowGrey);
        // The grey box lies under a white one inset by a pixel, which leaves a border. A row 39
        // high shows no bottom line, as the next row's top line closes it; the last row is 38 high
        // so that its own bottom line shows.
        const int inner = index + 1 == count ? 38 : 39;
        if (row.isMoreRow) {
            FillBox(21, y, 508, index + 2 == count ? 38 : 39, kDrawRowWhite);
            DrawBitmap(22, y + 1, tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\more_info.bmp"), true);
            continue;
        }
        FillBox(21, y, 508, inner, kDrawRowWhite);
        // The selection covers the whole row, border included, so it has to be painted before the
        // texts.
        if (index == selected) FillBox(20, y - 1, 510, 40, kDrawSelection);
        TextOut(22, y + 2, row.timeText.c_str(), 0, 0, kDrawFontSize, 0x000000, false, false);
        // The name starts at 76 and is cut to 130 pixels, so it ends by 206, short of the level
        // column at 215.
        const char* name = EllipsizeText(row.leaderName.c_str(), kDrawNameWidth, 0, kDrawFontSize, 0);
        TextOut(76, y + 2, name, 0, 0, kDrawFontSize, 0x000000, false, false);
        TextOut(215, y + 2, row.levelText.c_str(), 0, 0, kDrawFontSize, 0x000000, false, false);
        TextOut(280, y + 2, row.placeText.c_str(), 0, 0, kDrawFontSize, 0x000000, false, false);
        TextOut(22, y + 22, row.jobText.c_str(), 0, 0, kDrawFontSize, 0x000000, false, false);
    }
}
