// Small operations of the mail list, shortcut guide and monster information
// windows.
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UISmallWindows.h"

#include <cstdio>
#include <string>

namespace {

#define TAL_MAIL_FOLDER TAL_UI_FOLDER "basic_interface\\tadexsystem\\renewal\\"
#define TAL_HOTKEY_FOLDER TAL_UI_FOLDER "hotkey_guide\\"

constexpr int kRowStep = 44;
constexpr int kTextSize = 12;
constexpr uint32_t kKeyLabelColour = 0x2B2625;

// These pictures are fetched by their exact names, not through the skin.
CBitmapRes* ResPicture(const char* name) { return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(name)); }

}  // namespace

void UITadexInboxWnd::DrawRowIcons(int row, int attachments, bool read, bool returned) {
    const int offset = kRowStep * row;
    const char* status = returned ? TAL_MAIL_FOLDER "icon_status_mail_returned.bmp"
                         : read   ? TAL_MAIL_FOLDER "icon_status_mail_read.bmp"
                                  : TAL_MAIL_FOLDER "icon_status_mail_received.bmp";
    DrawBitmap(36, 124 + offset, ResPicture(status), true);
    const bool money = (attachments & kMoneyAttached) != 0, items = (attachments & kItemsAttached) != 0;
    if (!money && !items) return;
    DrawBitmap(216, 139 + offset, ResPicture(TAL_MAIL_FOLDER "shadow_item_on.bmp"), true);
    const char* icon = money && items ? TAL_MAIL_FOLDER "icon_florin_n_item.bmp"
                       : money        ? TAL_MAIL_FOLDER "icon_florin.bmp"
                                      : TAL_MAIL_FOLDER "icon_item.bmp";
    DrawBitmap(219, 127 + offset, ResPicture(icon), true);
}

void UIHotkeyGuideWnd::DrawKeyCap(const HotkeyCell& cell) {
    if (cell.width == HotkeyCell::kImageKeyWidth) {
        const char* name = cell.last == 'K' ? TAL_HOTKEY_FOLDER "bt_enter2.bmp" : TAL_HOTKEY_FOLDER "bt_keyboard.bmp";
        DrawBitmap(cell.x, cell.y, ResPicture(name), true);
        return;
    }
    const int w = cell.width;
    DrawBitmap(cell.x, cell.y, ResPicture(TAL_HOTKEY_FOLDER "bt_left.bmp"), true);
    CBitmapRes* middle = ResPicture(TAL_HOTKEY_FOLDER "bt_mid.bmp");
    for (int k = 1; k <= (w - 12) / 6; ++k) DrawBitmap(cell.x + 6 * k, cell.y, middle, true);
    if ((w - 12) % 6 != 0) DrawBitmap(cell.x + w - 12, cell.y, middle, true);
    DrawBitmap(cell.x + w - 6, cell.y, ResPicture(TAL_HOTKEY_FOLDER "bt_right.bmp"), true);
}

void UIHotkeyGuideWnd::DrawKeyLabel(const char* text, const HotkeyCell& cell) {
    if (!text) return;
    const int tw = GetTextWidth(text, 0, 0, kTextSize, false, false);
    int tx = cell.x;
    switch (cell.alignment) {
    case HotkeyCell::kCentred: tx = cell.x + static_cast<int>((cell.width - tw) / 2.0); break;
    case HotkeyCell::kLeft: tx = cell.x + cell.margin; break;
    case HotkeyCell::kRight: tx = cell.x + cell.width - cell.margin - tw; break;
    default: break;
    }
    const int ty = cell.y + static_cast<int>((cell.last - 12) / 2.0);
    TextOut(tx, ty, text, 0, 0, kTextSize, kKeyLabelColour, false, false);
}

void UIMonsterInfoWnd::DrawValueBox(int bx, int by, const char* name, int value, uint32_t border, uint32_t fill) {
    const std::string text = std::string(name ? name : "") + ":" + std::to_string(value);
    FillBox(bx, by, 70, 16, border);
    FillBox(bx + 1, by + 1, 68, 14, fill);
    const int tw = GetTextWidth(text.c_str(), 0, 0, kTextSize, false, false);
    TextOut(bx + (70 - tw) / 2, by + 2, text.c_str(), 0, 0, kTextSize, GetColorChipGdi(22, 2), false, false);
}

#undef TAL_MAIL_FOLDER
#undef TAL_HOTKEY_FOLDER
