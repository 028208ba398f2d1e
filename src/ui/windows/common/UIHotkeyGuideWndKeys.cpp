// The shortcut guide's keyboard: every key's label and where it is drawn,
// and the actions it lists.
#include "script/MsgStr.h"
#include "ui/windows/common/UIHotkeyGuideWnd.h"

namespace {

// One cap on the picture. A null label means the text comes from the message table when
// BuildKeyTable runs.
struct GuideKeyPlace {
    int code;
    const char* label;
    int x;
};
// The keys of a row share its y and keep their own x.
struct GuideKeyRow {
    int y;
    std::vector<GuideKeyPlace> keys;
};

// Labels in the text code page: the arrows and the application key.
#define TAL_GUIDE_LEFT "\xA1\xE7"
#define TAL_GUIDE_UP "\xA1\xE8"
#define TAL_GUIDE_RIGHT "\xA1\xE6"
#define TAL_GUIDE_DOWN "\xA1\xE9"
#define TAL_GUIDE_MENU "\xA2\xC7"

// Codes that are drawn a second time (the right Shift, the keypad Enter) are
// marked with a negative code.
const std::vector<GuideKeyRow>& GuideKeyRows() {
    // Built on the first call and kept, so the returned reference stays valid. Neighbouring square
    // keys lie 39 apart, which leaves 3 pixels between caps 36 wide: F1 at 83, F2 at 122.
    static const std::vector<GuideKeyRow> rows = {
        {46,
         {{27, "Esc", 21}, {112, "F1", 83}, {113, "F2", 122}, {114, "F3", 161}, {115, "F4", 200}, {116, "F5", 267},
          {117, "F6", 306}, {118, "F7", 345}, {119, "F8", 384}, {120, "F9", 450}, {121, "F10", 489},
          {122, "F11", 528}, {123, "F12", 567}, {44, "PrtSc", 624}, {145, "Scroll", 663}, {19, "Pause", 702}}},
        {93,
         {{192, "`", 21},     {49, "1", 60},        {50, "2", 99},      {51, "3", 138},    {52, "4", 177},
          {53, "5", 216},     {54, "6", 255},       {55, "7", 294},     {56, "8", 333},    {57, "9", 372},
          {48, "0", 411},     {189, "-", 450},      {187, "=", 489},    {8, TAL_GUIDE_LEFT, 528},
          {45, "Insert", 624}, {36, "Home", 663},   {33, "PgUp", 702},  {144, "Num", 759}, {111, "/", 798},
          {106, "*", 837},    {109, "-", 876}}},
        {132,
         {{9, "Tab", 21},      {81, "Q", 79},     {87, "W", 118},     {69, "E", 157},   {82, "R", 196},
          {84, "T", 235},      {89, "Y", 274},    {85, "U", 313},     {73, "I", 352},   {79, "O", 391},
          {80, "P", 430},      {219, "[", 469},   {221, "]", 508},    {220, "\\", 547}, {46, "Delete", 624},
          {35, "End", 663},    {34, "PgDn", 702}, {103, "7", 759},    {104, "8", 798},  {105, "9", 837},
          {107, "+", 876}}},
        {171,
         {{20, "Caps", 21}, {65, "A", 99},   {83, "S", 138},    {68, "D", 177},  {70, "F", 216},
          {71, "G", 255},   {72, "H", 294},  {74, "J", 333},    {75, "K", 372},  {76, "L", 411},
          {186, ";", 450},  {222, "'", 489}, {13, "Enter", 528}, {100, "4", 759}, {101, "5", 798},
          {102, "6", 837}}},
        {210,
         {{16, "Shift", 21}, {90, "Z", 118},   {88, "X", 157},   {67, "C", 196},  {86, "V", 235},
          {66, "B", 274},    {78, "N", 313},   {77, "M", 352},   {188, ",", 391}, {190, ".", 430},
          {191, "/", 469},   {-16, "Shift", 508}, {38, TAL_GUIDE_UP, 663}, {97, "1", 759}, {98, "2", 798},
          {99, "3", 837},    {-13, "Enter", 876}}},
        {249,
         {{17, "Ctrl", 21},  {18, "Alt", 118},  {32, "Space", 170},          {93, TAL_GUIDE_MENU, 508},
          {25, nullptr, 547}, {37, TAL_GUIDE_LEFT, 624}, {40, TAL_GUIDE_DOWN, 663}, {39, TAL_GUIDE_RIGHT, 702},
          {96, "0", 759},    {110, "Del", 837}}},
    };
    return rows;
}

#undef TAL_GUIDE_LEFT
#undef TAL_GUIDE_UP
#undef TAL_GUIDE_RIGHT
#undef TAL_GUIDE_DOWN
#undef TAL_GUIDE_MENU

// The keys wider or taller than one square: code (negative for the second
// cap), width, height, alignment, inset.
struct GuideWideKey {
    // Carries the same sign as in GuideKeyRows, which lets the two caps of one key differ in
    // shape: Enter is 75 by 36 as code 13 and 36 by 75 as code -13.
    int code;
    uint8_t width, height, alignment, inset;
};
// Keys without an entry keep the defaults of HotkeyCap, 36 by 36 and centred. Sizes are stored in
// one byte, so 255 is the limit; Space already takes 246.
constexpr GuideWideKey kGuideWideKeys[] = {
    {8, 75, 36, HotkeyCap::kLeft, 15},     {9, 55, 36, HotkeyCap::kLeft, 15},
    {13, 75, 36, HotkeyCap::kRight, 20},   {-13, 36, 75, HotkeyCap::kCentred, 0},
    {16, 94, 36, HotkeyCap::kLeft, 15},    {-16, 95, 36, HotkeyCap::kRight, 20},
    {17, 55, 36, HotkeyCap::kLeft, 15},    {18, 49, 36, HotkeyCap::kCentred, 0},
    {20, 75, 36, HotkeyCap::kLeft, 15},    {25, 56, 36, HotkeyCap::kCentred, 0},
    {32, 246, 36, HotkeyCap::kCentred, 0}, {107, 36, 75, HotkeyCap::kCentred, 0},
    {220, 56, 36, HotkeyCap::kLeft, 11},
};
constexpr int kGuideHanjaLabelMsg = 3147;

}  // namespace

// The order here is the order on screen, six rows to a column. A label message is also its
// button's control id, so it must be unique and differ from the close and settings ids that
// SendMsg handles. The row of 3138 has an index but no behaviour: its keys show only when no
// bindings could be read. A new row needs kActionCount raised too.
const UIHotkeyGuideWnd::ActionRow UIHotkeyGuideWnd::kActions[kActionCount] = {
    {105, 47, 147},  {104, 1, 101},   {283, 2, 102},    {106, 9, 109},    {103, 5, 105},   {3134, 10, 110},
    {1317, 3, 103},  {2859, 8, 108},  {2353, 42, 142},  {265, -1, -1},    {3135, 46, 146}, {2350, 38, 138},
    {3136, 51, 151}, {2646, 49, 149}, {3225, 6, 106},   {3137, 37, 137},  {574, 17, 114},  {3138, 12, -1},
};

// Joins the two tables above into one map by key code, which OnDraw uses for labels and lit caps
// and KeyText for names.
std::map<int, HotkeyKey> UIHotkeyGuideWnd::BuildKeyTable() {
    std::map<int, HotkeyKey> keys;
    for (const GuideKeyRow& row : GuideKeyRows()) {
        for (const GuideKeyPlace& place : row.keys) {
            // The sign chooses the cap and is then dropped: -16 fills the second cap of key 16.
            const bool second = place.code < 0;
            const int code = second ? -place.code : place.code;
            // The first visit creates the entry and a second one finds it again, so both Shift
            // caps end up in the same key and light together.
            HotkeyKey& key = keys[code];
            key.label = place.label ? place.label : MsgStr(kGuideHanjaLabelMsg);
            HotkeyCap& cap = second ? key.second : key.first;
            cap.present = true;
            cap.x = place.x;
            cap.y = row.y;
            for (const GuideWideKey& wide : kGuideWideKeys) {
                // Compared with the signed code of the place, not the plain one, or the second cap
                // would take the shape of the first.
                if (wide.code != place.code) continue;
                cap.width = wide.width;
                cap.height = wide.height;
                cap.alignment = wide.alignment;
                cap.inset = wide.inset;
            }
        }
    }
    return keys;
}

std::string UIHotkeyGuideWnd::KeyText(const std::map<int, HotkeyKey>& keys, const HotkeyAction& action) {
    // The first key decides: an action with just a second key also reads "Non".
    if (action.firstKey == 0) return "Non";
    auto labelOf = [&keys](int code) {
        const auto it = keys.find(code);
        // A code that is not on the picture gives an empty label, so the text may be blank or have
        // a blank side.
        return it == keys.end() ? std::string() : it->second.label;
    };
    std::string text = labelOf(action.firstKey);
    // The second key is written in front: first key 81 with second key 18 reads "Alt + Q".
    if (action.secondKey != 0) text = labelOf(action.secondKey) + " + " + text;
    return text;
}
