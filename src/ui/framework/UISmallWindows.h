#pragma once
// Small operations that single windows call from their drawing or message
// code: the mail list's row icons, the shortcut guide's key caps and labels,
// and the monster information's value boxes.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UITadexInboxWnd : public UIFrameWnd {
public:
    static constexpr int kMoneyAttached = 2;
    static constexpr int kItemsAttached = 4;

    // Rows are 44 pixels apart.
    void DrawRowIcons(int row, int attachments, bool read, bool returned);
};

// One key of the shortcut guide.
struct HotkeyCell {
    static constexpr uint8_t kLeft = 0, kRight = 2, kCentred = 6;
    static constexpr uint8_t kImageKeyWidth = 36;

    int32_t x = 0, y = 0;
    uint8_t alignment = kLeft;
    uint8_t width = 0;
    uint8_t margin = 0;
    uint8_t last = 0;  // the height of a label; the key letter of an image key
};

class UIHotkeyGuideWnd : public UIFrameWnd {
public:
    void DrawKeyCap(const HotkeyCell& cell);
    void DrawKeyLabel(const char* text, const HotkeyCell& cell);
};

class UIMonsterInfoWnd : public UIFrameWnd {
public:
    // A 70 x 16 box with "name:value" centred in it.
    void DrawValueBox(int bx, int by, const char* name, int value, uint32_t border, uint32_t fill);
};
