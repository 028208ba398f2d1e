// The layout records' validity rules and defaults on the screen sizes the
// client runs at.
#include "ui/framework/UIWndInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <tuple>

namespace {

// Builds layout records from plain numbers and checks how they are judged, replaced or clamped for
// a given screen size, without opening a window. The kind name passed along selects the rules, and
// the record itself does not hold it. IsValid only answers, SetDefault fills in a place, Validate
// answers and puts the default in when it refuses, and ClampNavigation moves and resizes a record
// in place.
UIWndInfo Rec(int x, int y, int w, int h, std::initializer_list<int> extra = {}, int show = 0) {
    UIWndInfo r;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    r.show = show;
    int i = 0;
    // Fills extra from the front, so the list must not be longer than that array; entries it does
    // not reach keep the value a new record has.
    for (int e : extra) r.extra[i++] = e;
    return r;
}

// Lets one check compare all four numbers and print them on failure. It leaves out show and extra,
// which need checks of their own.
auto PlaceOf(const UIWndInfo& r) { return std::make_tuple(r.x, r.y, r.width, r.height); }

TEST(UIWndInfoTest, ValidityTable) {
    struct Case {
        const char* kind;
        UIWndInfo record;
        // w and h are the screen size, not the window's. The meaning of flag depends on the kind:
        // an open panel for EQUIPWNDINFO, the wide form for MERCHANTITEMSHOPWNDINFO.
        int w, h, flag;
        bool valid;
    };
    // Touching the screen edge is still inside: 520 + 280 = 800 passes and 521 + 280 = 801 does
    // not. In the large cases 2147483547 + 280 is 180 more than an int can hold, and a wrapped
    // negative sum would look as if it were inside the screen.
    const Case cases[] = {
        {"ITEMWNDINFO", Rec(0, 120, 280, 120, {120, 0, 3, 3, 4}), 800, 600, 0, true},
        {"ITEMWNDINFO", Rec(0, 120, 280, 120, {120, 0, 3, 3, 5}), 800, 600, 0, false},  // CURRADIO3 5
        {"ITEMWNDINFO", Rec(0, 120, 280, 120, {120, -1, 3, 3, 4}), 800, 600, 0, false},  // a negative tab
        {"STATUSWNDINFO", Rec(185, 300, 280, 17, {120}), 800, 600, 0, true},             // folded
        {"STATUSWNDINFO", Rec(185, 300, 280, 18, {120}), 800, 600, 0, false},
        {"EQUIPWNDINFO", Rec(10, 10, 280, 345, {187}), 800, 600, 0, false},              // panel closed
        {"EQUIPWNDINFO", Rec(10, 10, 280, 345, {187}), 800, 600, 1, true},               // panel open
        {"EQUIPWNDINFO", Rec(10, 10, 280, 167, {150}), 800, 600, 0, false},              // ORGHEIGHT
        {"CHOOSEWNDINFO", Rec(520, 480, 280, 120), 800, 600, 0, true},                   // touches the corner
        {"CHOOSEWNDINFO", Rec(521, 480, 280, 120), 800, 600, 0, false},                  // one pixel out
        {"CHOOSEWNDINFO", Rec(-1, 0, 280, 120), 800, 600, 0, false},
        {"CHATROOMWNDINFO", Rec(0, 0, 400, 200), 800, 600, 0, true},
        {"CHATROOMWNDINFO", Rec(0, 0, 279, 200), 800, 600, 0, false},
        {"BOOKINGWNDINFO", Rec(0, 0, 151, 199), 800, 600, 0, false},                     // strictly above 151
        {"MESSENGERGROUPWNDINFO", Rec(0, 0, 273, 326, {1, 2}), 800, 600, 0, true},
        {"MESSENGERGROUPWNDINFO", Rec(0, 0, 273, 326, {2, 0}), 800, 600, 0, false},      // RADIO 2
        {"MESSENGERGROUPWNDINFO", Rec(0, 0, 273, 326, {0, 3}), 800, 600, 0, false},      // SIZEMODE 3
        {"MERCHANTITEMSHOPWNDINFO", Rec(0, 0, 300, 312), 800, 600, 1, false},            // wide needs 350
        {"MERCHANTITEMSHOPWNDINFO", Rec(0, 0, 300, 312), 800, 600, 0, true},
        {"GUILDWNDINFO", Rec(0, 34, 400, 317, {7}), 800, 600, 0, false},
        {"OPTIONWNDINFO", Rec(0, 0, 250, 60), 800, 600, 0, false},                       // never
        {"QUESTDISPWNDINFO", Rec(-100, -100, 0, 0), 800, 600, 0, true},                  // always
        {"MACROREPORTERWNDINFO", Rec(0, 10, 209, 308), 800, 600, 0, false},              // x must be > 0
        {"ACHTRACINGWNDINFO", Rec(500, 225, 0, 0), 800, 600, 0, true},
        {"ACHTRACINGWNDINFO", Rec(501, 225, 0, 0), 800, 600, 0, false},
        {"ITEMSTOREWNDINFO_3", Rec(60, 205, 140, 145), 800, 600, 0, true},
        {"ITEMSTOREWNDINFO_3", Rec(60, 205, 139, 145), 800, 600, 0, false},
        {"UNKNOWNWNDINFO", Rec(0, 0, 0, 10), 800, 600, 0, false},
        // Hand-edited records near INT_MAX: the sum must not wrap round to "inside".
        {"CHOOSEWNDINFO", Rec(2147483547, 0, 280, 120), 800, 600, 0, false},
        {"CHOOSEWNDINFO", Rec(0, 2147483600, 280, 120), 800, 600, 0, false},
        {"CHATROOMWNDINFO", Rec(INT_MAX, INT_MAX, INT_MAX, INT_MAX), 800, 600, 0, false},
        {"QUESTWNDINFO", Rec(2147483547, 0, 280, 120, {200, 0}), 800, 600, 0, false},
        {"QUESTWNDINFO", Rec(520, 0, 280, 120, {200, 0}), 800, 600, 0, true},           // exact right edge
        {"QUESTWNDINFO", Rec(10, 10, -5, -5, {200, 0}), 800, 600, 0, true},             // no lower bound on size
        {"MACROREPORTERWNDINFO", Rec(2147483547, 10, 209, 308), 800, 600, 0, false},
        {"MACROREPORTERWNDINFO", Rec(1, 10, INT_MIN, 308), 800, 600, 0, true},          // W - w would overflow
        {"MACROREPORTERWNDINFO", Rec(591, 292, 209, 308), 800, 600, 0, true},           // exact corner
        {"MACROREPORTERWNDINFO", Rec(592, 292, 209, 308), 800, 600, 0, false},
        {"SWAPEQUIPMENTWNDINFO", Rec(2147483547, 10, 280, 167), 800, 600, 0, false},
        {"SWAPEQUIPMENTWNDINFO", Rec(10, 2147483647, 280, 1), 800, 600, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.record.IsValid(c.kind, c.w, c.h, c.flag), c.valid) << c.kind << " " << c.record.width << "x"
                                                                         << c.record.height;
}

TEST(UIWndInfoTest, ScreenDependentDefaults) {
    struct Case {
        const char* kind;
        int w, h;
        std::tuple<int, int, int, int> place;
    };
    // Some defaults follow the screen size. Navigation is centred: (1024 - 272) / 2 = 376 and (768
    // - 338) / 2 = 215. The 801 by 601 case has an odd screen size, where halves have to come out
    // as whole pixels.
    const Case cases[] = {
        {"MINIMAPWNDINFO", 1024, 768, {488, 190, 516, 559}},
        {"QUICKSLOTWNDINFO", 1024, 768, {900, 0, 77, 34}},
        {"ITEMCOMPOSITIONWNDINFO", 1024, 768, {392, 320, 200, 200}},
        {"ITEMIDENTIFYWNDINFO", 640, 480, {200, 200, 200, 200}},
        {"SUBCHATWNDBT", 800, 600, {300, 481, 300, 95}},
        {"MACROREPORTERWNDINFO", 800, 600, {541, 146, 209, 308}},
        {"PREVIEWEQUIPWNDINFO", 801, 601, {260, 170, 0, 0}},
        {"NAVIGATIONWNDINFO", 1024, 768, {376, 215, 272, 338}},
        {"SWAPEQUIPMENTWNDINFO", 800, 600, {260, 211, 280, 167}},
        {"ITEMSTOREWNDINFO_6", 800, 600, {210, 515, 140, 145}},
    };
    for (const Case& c : cases) {
        // A new record for each case, so no value from the kind before can hide a field that
        // SetDefault leaves alone.
        UIWndInfo r;
        r.SetDefault(c.kind, c.w, c.h);
        EXPECT_EQ(PlaceOf(r), c.place) << c.kind;
    }
}

TEST(UIWndInfoTest, RejectedInventoryFallsBackToItsDefault) {
    // Only the last extra value, 5, breaks a rule, yet the whole record is replaced: the position
    // goes back to (0, 120), the value to 4 and show from 1 to 0.
    UIWndInfo r = Rec(10, 10, 280, 120, {120, 0, 3, 3, 5}, 1);
    EXPECT_FALSE(r.Validate("ITEMWNDINFO", 800, 600));
    EXPECT_EQ(PlaceOf(r), std::make_tuple(0, 120, 280, 120));
    EXPECT_EQ(r.extra[4], 4);
    EXPECT_EQ(r.show, 0);
}

TEST(UIWndInfoTest, SmallerScreenReplacesButNavigationIsClamped) {
    // Left at the right edge of a 1024-wide screen, then run at 800.
    UIWndInfo say = Rec(700, 100, 280, 180);
    // The right edge is 700 + 280 = 980, inside 1024 but beyond 800, so the same record passes
    // here and is refused on the smaller screen.
    EXPECT_TRUE(say.IsValid("SAYDIALOGWNDINFO", 1024, 768));
    EXPECT_FALSE(say.Validate("SAYDIALOGWNDINFO", 800, 600));
    EXPECT_EQ(PlaceOf(say), std::make_tuple(200, 100, 280, 180));
    UIWndInfo nav = Rec(700, -20, 100, 100, {0});
    // The recorded 100 by 100 is ignored: with extra[0] at 0 the size becomes 228 by 338. Then x
    // is pulled in to 800 - 228 = 572 and y is raised from -20 to 0.
    nav.ClampNavigation(800, 600);
    EXPECT_EQ(PlaceOf(nav), std::make_tuple(572, 0, 228, 338));
    // With extra[0] at 1 the width becomes 272, so x has to move again, from 572 to 800 - 272 =
    // 528, and y comes up from 500 to 600 - 338 = 262.
    nav.extra[0] = 1;
    nav.y = 500;
    nav.ClampNavigation(800, 600);
    EXPECT_EQ(PlaceOf(nav), std::make_tuple(528, 262, 272, 338));
}

}  // namespace
