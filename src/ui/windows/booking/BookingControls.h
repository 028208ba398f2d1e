#pragma once
// What the booking windows build alike: the shadowed title, the labels, the
// combo boxes and level edit in the booking colours, the region and map lists
// from the scripts, the saved layout record and the minimise toggle.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CLuaMgr;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIStaticText;
class UIWindow;
struct UIWndInfo;

namespace tal::booking {

struct BookingMap {
    std::string name;
    uint32_t colour = 0;  // 0x00BBGGRR
};
// Lua region number -> its maps.
using RegionTable = std::map<int, std::vector<BookingMap>>;

UIStaticText* MakeTitle(UIWindow& window, const std::string& text);
UIStaticText* MakeLabel(UIWindow& window, const std::string& text, int x, int y, int w, int h, bool outlined);
UIComboBoxDefWnd* MakeCombo(UIWindow& window, int x, int y, int w, int h);
void ClearCombo(UIComboBoxDefWnd& combo);
UIEditCtrl* MakeLevelEdit(UIWindow& window);

// Region names from queryRegionInfo (firstRegion, firstRegion + 1, ...) and
// each region's maps from queryMapInfo; the first failed call or missing
// name ends a walk, and the walks are bounded.
void LoadRegions(CLuaMgr* lua, int firstRegion, std::vector<std::string>& regionNames, RegionTable& table);

// Message 34: keeps the record (its default when it does not fit the screen)
// and moves the window to it.
void AttachRecord(UIWindow& window, UIWndInfo*& slot, intptr_t record, const char* kind);
void StoreRecord(const UIWindow& window, UIWndInfo* record);
// Shrinks the window to `smallHeight` or gives it back its height.
void ToggleMinimised(UIWindow& window, bool& minimised, int& fullHeight, int smallHeight);

// Every byte a digit (an empty text passes).
bool IsDigits(const std::string& text);
// atoi truncated to 16 bits.
int16_t LevelOf(const std::string& text);
// The message text with its first "%d" replaced by the number.
std::string FormatNumber(const std::string& text, int number);

}  // namespace tal::booking
