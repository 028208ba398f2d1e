// The shortcut guide's picture: background, lit keys, labels, each action's
// keys and the notes around the keyboard.
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/common/UIHotkeyGuideWnd.h"

#include <cstdio>
#include <string>

namespace {

// A macro rather than a constant, because the picture names are joined to it as string literals at
// compile time.
#define TAL_GUIDE_FOLDER TAL_UI_FOLDER "hotkey_guide\\"

constexpr int kGuideLabelSize = 12;
constexpr uint32_t kGuideLabelColour = 0x2B2625;
constexpr uint32_t kGuideKeyTextColour = 0xA55139;
constexpr int kGuideTitleMsg = 3128;

// These pictures are fetched by their exact names, not through the skin.
CBitmapRes* GuidePicture(const char* name) {
    // The cast gives null when the resource is not a bitmap.
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(name));
}

std::string GuidePair(int first, int second) { return MsgStr(first) + " / " + MsgStr(second); }

}  // namespace

// Keys 36 wide have a ready picture, a separate one when they are 75 tall. Other widths are put
// together from a left end, repeated middle pieces and a right end, all placed in steps of 6
// pixels.
void UIHotkeyGuideWnd::DrawKeyCap(const HotkeyCap& cap) {
    if (cap.width == HotkeyCap::kImageKeyWidth) {
        const char* name = cap.height == HotkeyCap::kTallKeyHeight ? TAL_GUIDE_FOLDER "bt_enter2.bmp"
                                                                    : TAL_GUIDE_FOLDER "bt_keyboard.bmp";
        DrawBitmap(cap.x, cap.y, GuidePicture(name), true);
        return;
    }
    const int w = cap.width;
    DrawBitmap(cap.x, cap.y, GuidePicture(TAL_GUIDE_FOLDER "bt_left.bmp"), true);
    CBitmapRes* middle = GuidePicture(TAL_GUIDE_FOLDER "bt_mid.bmp");
    // Width 55 leaves 43 between the ends: seven pieces at offsets 6 to 42.
    for (int k = 1; k <= (w - 12) / 6; ++k) DrawBitmap(cap.x + 6 * k, cap.y, middle, true);
    // A remainder is covered by one more piece that overlaps the last and ends where the right end
    // begins. For width 55 it stands at offset 43 and the right end at 49.
    if ((w - 12) % 6 != 0) DrawBitmap(cap.x + w - 12, cap.y, middle, true);
    DrawBitmap(cap.x + w - 6, cap.y, GuidePicture(TAL_GUIDE_FOLDER "bt_right.bmp"), true);
}

void UIHotkeyGuideWnd::DrawKeyLabel(const char* text, const HotkeyCap& cap) {
    if (!text) return;
    const int tw = GetTextWidth(text, 0, 0, kGuideLabelSize, false, false);
    int tx = cap.x;
    switch (cap.alignment) {
    // A label 10 wide on a key 36 wide starts 13 pixels in.
    case HotkeyCap::kCentred: tx = cap.x + static_cast<int>((cap.width - tw) * 0.5); break;
    case HotkeyCap::kLeft: tx = cap.x + cap.inset; break;
    // The label ends at the inset from the right edge: the right Shift at x 508, 95 wide with
    // inset 20, ends its label at 583.
    case HotkeyCap::kRight: tx = cap.x + cap.width - cap.inset - tw; break;
    default: break;
    }
    // A key 36 tall puts the 12-pixel label 12 pixels below its top.
    const int ty = static_cast<int>(cap.y + (cap.height - kGuideLabelSize) * 0.5);
    TextOut(tx, ty, text, 0, 0, kGuideLabelSize, kGuideLabelColour, false, false);
}

void UIHotkeyGuideWnd::OnDraw() {
    DrawBitmap(0, 0, GuidePicture(TAL_GUIDE_FOLDER "bg_shortcuts.bmp"), false);
    DrawTitleBar(false, MsgStr(kGuideTitleMsg).c_str());

    // Lit keys first, so that the labels stay readable over them.
    for (int code : highlightedKeys) {
        // A code the picture lacks gets an empty entry here. Neither of its caps is present, so
        // nothing is drawn for it, in this loop or the next.
        const HotkeyKey& key = keyTable[code];
        if (key.first.present) DrawKeyCap(key.first);
        if (key.second.present) DrawKeyCap(key.second);
    }
    for (const auto& [code, key] : keyTable) {
        if (key.first.present) DrawKeyLabel(key.label.c_str(), key.first);
        if (key.second.present) DrawKeyLabel(key.label.c_str(), key.second);
    }

    for (size_t n = 0; n < actions.size(); ++n) {
        const std::string text = KeyText(keyTable, actions[n]);
        const int column = static_cast<int>(n) / 6, row = static_cast<int>(n) % 6;
        // Measured with the same size and flags that TextOut gets below, otherwise the centring
        // would be off.
        const int tw = GetTextWidth(text.c_str(), 0, 0, kGuideLabelSize, true, false);
        // Centres the text in a box 100 wide that begins 156 into each column of 246: text 40 wide
        // in the second column starts at 432.
        const int tx = static_cast<int>((100 - tw) * 0.5 + 246 * column + 156);
        // The row step of 30 must match the buttons placed in OnCreate; the text sits 5 pixels
        // below a button's top.
        TextOut(tx, 315 + 30 * row, text.c_str(), 0, 0, kGuideLabelSize, kGuideKeyTextColour, true, false);
    }

    DrawTextCentered(4, 32, GuidePair(3129, 3045).c_str(), 75, 0, 12, kGuideLabelColour, false);
    DrawTextCentered(207, 34, MsgStr(3130).c_str(), 159, 0, 11, 0x5B2C24, false);
    DrawTextCentered(604, 32, MsgStr(3131).c_str(), 75, 0, 12, kGuideLabelColour, false);
    DrawTextCentered(791, 313, GuidePair(3132, 3133).c_str(), 102, 0, 12, kGuideLabelColour, false);
    DrawTextCentered(770, 346, MsgStr(3139).c_str(), 55, 0, 12, kGuideLabelColour, false);
    DrawTextCentered(859, 346, MsgStr(3140).c_str(), 55, 0, 12, kGuideLabelColour, false);
}

#undef TAL_GUIDE_FOLDER
