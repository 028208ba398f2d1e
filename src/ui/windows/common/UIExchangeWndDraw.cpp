// The exchange window's picture and its pointer: the two panes, the tints of
// the locked sides, the money lines, the item balloon and description.
#include "ui/windows/common/UIExchangeWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "foundation/MessageFormat.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdio>
#include <string>

namespace {

// Colours keep red in the lowest byte and blue in the third, the same order in which OnDraw packs
// its tint.
constexpr uint32_t kExchangeWhite = 0xFFFFFF;
constexpr uint32_t kExchangeBlack = 0x000000;
constexpr uint32_t kExchangeRed = 0x0000FF;
constexpr uint32_t kExchangeNameGrey = 0xB4B4B4;
constexpr uint32_t kExchangeMoneyShade = 0x323232;
constexpr int kExchangeTitleMsg = 206;
constexpr int kExchangeScreenshotMsg = 1831;
constexpr int kExchangeOptionsMsg = 2600;
constexpr int kExchangeDescriptionWindow = 12;
constexpr int kExchangeShowItem = 24;
constexpr int kExchangeBalloonKind = 21;
constexpr int kExchangeLeftPaneEnd = 280;

// A picture that cannot be found is skipped, and the rest of the window is still drawn.
void ExchangeDrawPicture(UIWindow& window, int x, int y, const char* name) {
    if (CBitmapRes* picture = tal::ui::GetUiBitmap(name)) window.DrawBitmap(x, y, picture, true);
}

// Entries the pane hides: a few special ids with their second flag set.
bool ExchangeHidden(const ItemInfo& item) { return CGameState::IsId9001To9499(item.GetItemId()) && item.damaged; }

std::string ExchangeMoneyText(int32_t amount) {
    char buffer[32];
    return FormatThousands(amount, buffer, sizeof buffer);
}

}  // namespace

// A partner of level 50 reads as the name followed by "  Lv50", and then by the digit code of the
// number in brackets unless the service type is 6.
std::string UIExchangeWnd::PartnerLine() const {
    if (partnerNumber < 1) return partnerName;
    const std::string level = std::to_string(partnerLevel);
    if (GetClientInfo().serviceType == 6) return partnerName + "  Lv" + level;
    return partnerName + "  Lv" + level + " (" + CGameState::NumberToDigitCode(partnerNumber) + ")";
}

// Paints from back to front: background, texts, disabled buttons, slots, tints, items and money.
// Items come from the copies RebuildPanes made, while the money is read from the game state at
// each draw.
void UIExchangeWnd::OnDraw() {
    ClearToColorKey();
    const int h = height;
    ExchangeDrawPicture(*this, 0, 0, TAL_UI_FOLDER "basic_interface\\titlebar_fix2.bmp");
    ExchangeDrawPicture(*this, 0, 17, TAL_UI_FOLDER "basic_interface\\exchange_bg2.bmp");

    const std::string screenshot = MsgStr(kExchangeScreenshotMsg);
    DrawTextOutlined(123, h - 20, screenshot.c_str(), 0, kExchangeRed, kExchangeWhite, 0, 12, false, false);

    const std::string title = MsgStr(kExchangeTitleMsg) + " : ";
    // Each title text is drawn twice, first in the pale colour one pixel right and down, then in
    // black on top.
    TextOut(13, 4, title.c_str(), 0, 0, 12, kExchangeWhite, false, false);
    TextOut(12, 3, title.c_str(), 0, 0, 12, kExchangeBlack, false, false);
    const std::string partner = PartnerLine();
    TextOut(63, 4, partner.c_str(), 0, 0, 12, kExchangeNameGrey, false, false);
    TextOut(62, 3, partner.c_str(), 0, 0, 12, kExchangeBlack, false, false);

    // These disabled pictures lie where the ok and exchange buttons stand, so they show only while
    // PlaceButtons has moved the real button away.
    ExchangeDrawPicture(*this, 3, h - 23, TAL_UI_FOLDER "btn_ok_dis.bmp");
    ExchangeDrawPicture(*this, 260, h - 23, TAL_UI_FOLDER "btn_exchange_dis.bmp");

    for (int i = 0; i < 10; ++i) {
        DrawItemWinMid(12, 20 + kRowHeight * i);
        DrawItemWinMid(291, 20 + kRowHeight * i);
    }
    int red = 0, green = 0, blue = 0;
    GetColorChipColor(10, 6, red, green, blue);
    const uint32_t tint = static_cast<uint32_t>(blue) << 16 | static_cast<uint32_t>(green) << 8 |
                          static_cast<uint32_t>(red);
    // The tint goes over the slots but before the items, so icons and names of a locked side stay
    // readable on top of it.
    if (ownSideLocked) FillBox(4, 21, 272, 310, tint);
    if (partnerLocked) FillBox(283, 21, 272, 310, tint);

    // Hidden entries use up no row, so the visible ones stay packed. Row 2 has its icon at y 81
    // and its name at y 89. EntryAt must skip the same entries, or the pointer would pick a
    // different item from the one drawn.
    const auto drawPane = [this](const std::vector<ItemInfo>& items, int iconX, int nameX) {
        int row = 0;
        for (const ItemInfo& item : items) {
            if (row >= 10) break;
            if (ExchangeHidden(item)) continue;
            DrawItemIconWithCount(iconX, 21 + kRowHeight * row, item, false, false);
            DrawItemNameParts(nameX, 29 + kRowHeight * row, item, 0, 0);
            ++row;
        }
    };
    drawPane(myItems, 16, 48);
    drawPane(partnerItems, 295, 327);

    const CGameState& state = GetGameState();
    // Draws an amount three times, one pixel apart, with its right edge at the given x. The two
    // coloured passes thicken the digits and the grey one lies a pixel lower.
    const auto drawMoney = [this](int32_t amount, int right) {
        const std::string text = ExchangeMoneyText(amount);
        uint32_t main = 0, second = 0;
        GetMoneyColor(amount, main, second);
        DrawTextRight(right - 1, 331, text.c_str(), 0, 0, 16, main, false);
        DrawTextRight(right, 331, text.c_str(), 0, 0, 16, main, false);
        DrawTextRight(right, 332, text.c_str(), 0, 0, 16, kExchangeMoneyShade, false);
    };
    drawMoney(state.m_exchangeMoney.own, 220);
    drawMoney(state.m_exchangeMoney.partner, 500);
}

// Turns a window point into the entry drawn there. At y 85 the row is (85 - 17) / 30 = 2, which is
// the third visible entry. isMine is set only once the point has passed the bounds check, so
// callers give it a value beforehand. The returned pointer refers into myItems or partnerItems and
// lasts until the next RebuildPanes.
const ItemInfo* UIExchangeWnd::EntryAt(int px, int py, bool& isMine) const {
    if (px < 4 || px > width - 4 || py < 20 || py > height - 41) return nullptr;
    const int row = (py - 17) / kRowHeight;
    isMine = px < kExchangeLeftPaneEnd;
    const std::vector<ItemInfo>& items = isMine ? myItems : partnerItems;
    if (row < 0) return nullptr;
    // Rows count the drawn entries: a hidden one takes no row.
    int drawn = 0;
    for (const ItemInfo& item : items) {
        if (ExchangeHidden(item)) continue;
        if (drawn == row) return &item;
        ++drawn;
    }
    return nullptr;
}

void UIExchangeWnd::OnMouseHover(int px, int py) {
    bool isMine = true;
    const ItemInfo* entry = EntryAt(px, py, isMine);
    CMode* mode = GetModeMgr().GetCurMode();
    if (!entry || !mode) return;
    // Worked on as a copy because the type is overwritten for the balloon, and the pane's entry
    // must keep its own.
    ItemInfo shown = *entry;
    shown.type = kExchangeBalloonKind;
    std::string text = shown.GetDisplayName();
    // The option count is added to the name only for identified items that have options.
    if (shown.identified && shown.optionCount > 0)
        text = tal::FormatMessageText(MsgStr(kExchangeOptionsMsg), {text, shown.optionCount});
    const int row = (py - 17) / kRowHeight;
    // Uses the same row formula as EntryAt, so the balloon follows the entry: row 2 gives y 64, at
    // x 42 for my pane or 321 for the partner's. ToScreen then changes both values in place.
    int bx = isMine ? 42 : 321, by = kRowHeight * row + 4;
    ToScreen(bx, by);
    mode->ShowBalloonText(text, bx, by, CGameState::GetItemNameColor(shown), 0);
}

// Hands the description window a pointer to a local copy, which is valid only while that SendMsg
// call runs.
void UIExchangeWnd::OnRBtnDown(int px, int py) {
    bool isMine = true;
    const ItemInfo* entry = EntryAt(px, py, isMine);
    if (!entry) return;
    ItemInfo shown = *entry;
    if (UIWindow* description = UIWindowMgr::GetInstance().MakeWindow(kExchangeDescriptionWindow))
        description->SendMsg(this, kExchangeShowItem, reinterpret_cast<intptr_t>(&shown));
}
