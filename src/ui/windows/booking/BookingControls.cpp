/*
 * Builds the controls the booking windows share and handles the state they have in common. The
 * Make functions create a control, size and place it, add it to the given window and return the
 * pointer for the caller to keep. LoadRegions turns the answers of two script functions into
 * region names and map lists. AttachRecord and StoreRecord are the two ends of a window's saved
 * layout: the first takes the record and moves the window to it, the second copies the window's
 * place and size back. The text helpers at the end check, convert and fill in numbers.
 */
#include "ui/windows/booking/BookingControls.h"

#include "script/LuaCall.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

#include <cstdlib>

namespace {

constexpr int kControlsComboDropHeight = 80;
constexpr int kControlsFrameGrey = 100;
constexpr int kControlsBackGrey = 232;
constexpr int kControlsMaxRegion = 128;
constexpr int kControlsMaxMaps = 256;
constexpr int kControlsLevelChars = 5;

}  // namespace

namespace tal::booking {

UIStaticText* MakeTitle(UIWindow& window, const std::string& text) {
    auto* title = new UIStaticText;
    title->Create(window.width - 32, 15);
    title->Move(16, 2);
    title->shadow = 1;
    title->SetTextClipped(text);
    window.AddChild(title);
    return title;
}

UIStaticText* MakeLabel(UIWindow& window, const std::string& text, int x, int y, int w, int h, bool outlined) {
    auto* label = new UIStaticText;
    label->Create(w, h);
    label->Move(x, y);
    label->shadow = outlined ? 1 : 0;
    label->SetText(text, outlined ? 1 : 0);
    window.AddChild(label);
    return label;
}

UIComboBoxDefWnd* MakeCombo(UIWindow& window, int x, int y, int w, int h) {
    auto* combo = new UIComboBoxDefWnd;
    combo->listHeight = kControlsComboDropHeight;
    combo->borderRed = combo->borderGreen = combo->borderBlue = kControlsFrameGrey;
    combo->backRed = combo->backGreen = combo->backBlue = kControlsBackGrey;
    combo->Create(w, h);
    combo->Move(x, y);
    window.AddChild(combo);
    return combo;
}

// Either part may be null and is then skipped; the combo is redrawn regardless.
void ClearCombo(UIComboBoxDefWnd& combo) {
    if (combo.list) combo.list->ClearStrings();
    if (combo.text) combo.text->SetText("", 0);
    combo.Invalidate();
}

UIEditCtrl* MakeLevelEdit(UIWindow& window) {
    auto* edit = new UIEditCtrl;
    edit->Create(40, 16);
    edit->Move(50, 20);
    edit->maxLength = kControlsLevelChars;
    edit->borderless = 0;
    edit->SetBackColor(kControlsBackGrey, kControlsBackGrey, kControlsBackGrey);
    edit->SetFrameColor(kControlsFrameGrey, kControlsFrameGrey, kControlsFrameGrey);
    window.AddChild(edit);
    return edit;
}

// Both containers are appended to and not cleared. If regionNames comes in empty, its entry i
// names region firstRegion + i.
void LoadRegions(CLuaMgr* lua, int firstRegion, std::vector<std::string>& regionNames, RegionTable& table) {
    int end = firstRegion;
    // After the walk, end is one past the last named region. With firstRegion 1 and three names it
    // is 4, so the second loop visits 1 to 3.
    for (; end <= kControlsMaxRegion; ++end) {
        int unused = 0;
        std::string name;
        if (!CallLuaFunction(lua, "queryRegionInfo", "d>ds", end, &unused, &name) || name.empty()) break;
        regionNames.push_back(name);
    }
    for (int region = firstRegion; region < end; ++region) {
        // Indexing creates the entry, so a named region without maps still has an empty list.
        std::vector<BookingMap>& maps = table[region];
        for (int m = 1; m <= kControlsMaxMaps; ++m) {
            int a = 0, b = 0, c1 = 0, c2 = 0, c3 = 0;
            std::string name;
            if (!CallLuaFunction(lua, "queryMapInfo", "dd>ddsddd", region, m, &a, &b, &name, &c1, &c2, &c3) ||
                name.empty())
                break;
            // The mask keeps each part inside its own byte, with c1 lowest: 255, 128, 0 gives
            // 0x000080FF.
            const uint32_t colour = (static_cast<uint32_t>(c3) & 0xFF) << 16 | (static_cast<uint32_t>(c2) & 0xFF) << 8 |
                                    (static_cast<uint32_t>(c1) & 0xFF);
            // The walk ends at the first gap, so in a list that began empty, script map m sits at
            // index m - 1.
            maps.push_back({name, colour});
        }
    }
}

// The slot points at the record itself, not at a copy, so the record must outlive its use by the
// window.
void AttachRecord(UIWindow& window, UIWndInfo*& slot, intptr_t record, const char* kind) {
    slot = reinterpret_cast<UIWndInfo*>(record);
    if (!slot) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // A record without a usable size takes the window's present place and size before it is
    // validated.
    if (slot->width <= 0 || slot->height <= 0) {
        slot->x = window.x;
        slot->y = window.y;
        slot->width = window.width;
        slot->height = window.height;
    }
    slot->Validate(kind, mgr.GetScreenWidth(), mgr.GetScreenHeight());
    window.Move(slot->x, slot->y);
}

void StoreRecord(const UIWindow& window, UIWndInfo* record) {
    // AttachRecord leaves the slot null when the message carries no record, so there may be
    // nothing to write to.
    if (!record) return;
    record->x = window.x;
    record->y = window.y;
    record->width = window.width;
    record->height = window.height;
}

// fullHeight is written only on shrinking and read only on restoring, so the caller must keep it
// untouched while minimised is true.
void ToggleMinimised(UIWindow& window, bool& minimised, int& fullHeight, int smallHeight) {
    if (!minimised) {
        fullHeight = window.height;
        window.Resize(window.width, smallHeight);
    } else {
        window.Resize(window.width, fullHeight);
    }
    minimised = !minimised;
    window.Invalidate();
}

bool IsDigits(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Text that does not start with a number gives 0, and 40000 wraps to -25536.
int16_t LevelOf(const std::string& text) { return static_cast<int16_t>(std::atoi(text.c_str())); }

std::string FormatNumber(const std::string& text, int number) {
    std::string out = text;
    const size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
    return out;
}

}  // namespace tal::booking
