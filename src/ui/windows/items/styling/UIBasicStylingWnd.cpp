/*
 * Builds a styling page out of a preview figure, a grid of hair colour buttons and an info panel
 * that works on the same preview. A colour click arrives in SendMsg, which resets the other
 * buttons and writes the chosen number into the preview's look; preview, panel and page are then
 * redrawn. The preview has to exist before the panel is set up, because the panel is handed its
 * pointer.
 */
#include "ui/windows/items/styling/UIBasicStylingWnd.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/StylingPaths.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIShowInfoWnd.h"
#include "ui/windows/items/styling/UIStylingShopButton.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include <cstdio>

namespace basic_styling {

constexpr int kNoColouringMsg = 2834;
constexpr int kColumns = 4;

std::string ColourName(const char* format, int number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, number);
    return buffer;
}

}  // namespace basic_styling

using namespace basic_styling;

void UIBasicStylingWnd::OnCreate(int w, int h) {
    preview = new UIDisplayCharacter;
    preview->Create(static_cast<int>(w * 0.33), static_cast<int>(h * 0.6));
    preview->Move(0, 0);
    AddChild(preview);

    // The HeadPalette table sets the number of buttons, while the bitmap names count from 1: k = 0
    // loads color01_off.bmp.
    const int count = GetStylingCatalogue().SizeInTable(StylingCategoryTableName(kStylingHeadPalette));
    for (int k = 0; k < count; ++k) {
        auto* button = AddBitmapButton<UIStylingShopButton>(
            *this, UIDisplayCharacter::kColourChosen, 0, 0,
            {ColourName(TAL_STYLESHOP_FOLDER "color%02d_off.bmp", k + 1),
             ColourName(TAL_STYLESHOP_FOLDER "color%02d_off_over.bmp", k + 1),
             ColourName(TAL_STYLESHOP_FOLDER "color%02d_on.bmp", k + 1)});
        // Fills the grid row by row, using the button's own size plus a gap of 4: k = 5 lands in
        // column 1, row 1, at x = width + 44 and y = height + 138.
        button->Move((button->width + 4) * (k % kColumns) + 40, (button->height + 4) * (k / kColumns) + 134);
        colourButtons.push_back(button);
    }

    panel = new UIShowInfoWnd;
    panel->Create(194, 182);
    panel->Setup(UIStylingShopWnd::kBasicTab);
    panel->Move(142, 13);
    panel->preview = preview;
    AddChild(panel);
}

void UIBasicStylingWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    if (CBitmapRes* line = tal::ui::GetUiBitmap(StyleshopPath("line_dotted_2px.bmp"))) DrawBitmap(119, 0, line, true);
    if (CBitmapRes* bg = tal::ui::GetUiBitmap(StyleshopPath("bg_styling_color.bmp"))) DrawBitmap(4, 129, bg, true);
}

int UIBasicStylingWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIWindow::SendMsg(sender, msg, a, b, c, d);
    if (a == UIDisplayCharacter::kColourChosen) {
        const int count = GetStylingCatalogue().SizeInTable("HeadPalette");
        // The table size is asked again here, so the second bound keeps the index inside the
        // buttons that OnCreate made.
        for (int k = 0; k < count && k < static_cast<int>(colourButtons.size()); ++k) {
            UIStylingShopButton* button = colourButtons[size_t(k)];
            if (button != sender) {
                button->SetState(0);
                continue;
            }
            bool colouring = true;
            // Only jobs 4217 to 4221 depend on the hair style shown in the preview; for other jobs
            // colouring stays true. A refusal shows the message and leaves the palette number as
            // it was.
            if (preview && CGameState::IsJob4217To4221(GetGameState().GetDisplayJob()))
                colouring = GetStylingCatalogue().IsColouringAllowed(preview->look.headStyle);
            if (!preview) continue;
            if (colouring) {
                preview->look.headPaletteNum = k + 1;
                preview->Invalidate();
            } else {
                UIWindowMgr::GetInstance().MessageBox(MsgStr(kNoColouringMsg), 0, 0, 0, 0, kMessageBoxCaption, 280, 120);
            }
        }
        if (panel) panel->Invalidate();
    }
    Invalidate();
    return 0;
}
