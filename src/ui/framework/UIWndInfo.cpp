// The validity rules and defaults of the window layout records. A record read
// from the settings store is outside input: anything that does not fit the
// kind's rule on the current screen gives way to the kind's default.
#include "ui/framework/UIWndInfo.h"

#include <cstdint>
#include <cstring>

namespace {

// The first three rules are settled by a and b in IsValid's switch; kOwn leaves it for the chain
// of name tests, so a new kOwn kind needs a branch there or its records are rejected.
enum class Size : uint8_t {
    kExact,     // w = a, h = b
    kAtLeast,   // w >= a, h >= b
    kAbove,     // w > a, h > b (a, b 0: any positive size)
    kOwn,       // a rule of its own, below
};

struct Kind {
    const char* name;
    Size size;
    int a, b;
    int x, y, w, h;  // the default; a kind with screen-dependent values sets them below
};

// The kinds whose rule is a size test and "inside the screen".
constexpr Kind kKinds[] = {
    {"BASICINFOWNDINFO", Size::kOwn, 0, 0, 0, 0, 220, 134},
    {"CHATROOMWNDINFO", Size::kAtLeast, 280, 120, 500, 180, 280, 120},
    {"CHOOSEWNDINFO", Size::kExact, 280, 120, 200, 300, 280, 120},
    {"CLANWNDINFO", Size::kExact, 400, 317, 0, 34, 400, 317},
    {"COMBINEDCARDITEMCOLLECTIONWNDINFO", Size::kExact, 280, 120, 280, 278, 280, 120},
    {"EMOTIONLISTWNDINFO", Size::kAbove, 0, 0, 200, 200, 246, 330},
    {"EMOTIONWNDINFO", Size::kAbove, 0, 0, 200, 150, 375, 280},
    {"EQUIPWNDINFO", Size::kOwn, 0, 0, 185, 300, 280, 167},
    {"EXCHANGEACCEPTWNDINFO", Size::kExact, 280, 120, 200, 200, 280, 120},
    {"FRIENDOPTIONWNDINFO", Size::kExact, 280, 120, 200, 120, 280, 120},
    {"GUILDHELPERWNDINFO", Size::kAbove, 0, 0, 230, 0, 200, 150},
    {"GUILDWNDINFO", Size::kOwn, 0, 0, 0, 34, 400, 317},
    {"HOMUNINFOWNDINFO", Size::kAbove, 0, 0, 150, 100, 280, 180},
    {"ITEMCOLLECTIONWNDINFO", Size::kExact, 280, 120, 280, 126, 280, 120},
    {"ITEMCOMPOSITIONWNDINFO", Size::kExact, 200, 200, 0, 0, 200, 200},
    {"ITEMIDENTIFYWNDINFO", Size::kExact, 200, 200, 0, 0, 200, 200},
    {"ITEMSTOREFINDWNDINFO", Size::kAtLeast, 140, 145, 510, 360, 280, 312},
    {"ITEMPARAMCHANGEDISPLAYWNDINFO", Size::kExact, 280, 34, 280, 246, 280, 34},
    {"ITEMPURCHASEWNDINFO", Size::kAtLeast, 280, 120, 280, 280, 280, 152},
    {"ITEMSELLWNDINFO", Size::kAtLeast, 280, 120, 280, 280, 280, 152},
    {"ITEMSHOPWNDINFO", Size::kAtLeast, 280, 120, 0, 120, 280, 312},
    {"ITEMSTOREWNDINFO", Size::kAtLeast, 280, 120, 360, 200, 280, 458},
    {"ITEMWNDINFO", Size::kOwn, 0, 0, 0, 120, 280, 120},
    {"BATTLEFIELDWNDINFO", Size::kAbove, 0, 0, 350, 150, 280, 360},
    {"MINIMAPWNDINFO", Size::kAbove, 0, 0, 0, 190, 516, 559},
    {"MERINFOWNDINFO", Size::kAbove, 0, 0, 150, 100, 280, 180},
    {"MERCHANTITEMMYSHOPWNDINFO", Size::kAtLeast, 280, 120, 200, 120, 280, 120},
    {"MERCHANTITEMPURCHASEWNDINFO", Size::kAtLeast, 280, 120, 280, 280, 280, 152},
    {"MERCHANTITEMSHOPWNDINFO", Size::kOwn, 0, 0, 0, 120, 280, 312},
    {"MERCHANTITEMWNDINFO", Size::kAtLeast, 280, 120, 200, 120, 280, 120},
    {"MERCHANTMIRRORITEMWNDINFO", Size::kAtLeast, 280, 120, 0, 120, 280, 120},
    {"MERCHANTSHOPMAKEWNDINFO", Size::kExact, 280, 220, 0, 240, 280, 220},
    {"MESSENGERGROUPWNDINFO", Size::kOwn, 0, 0, 300, 200, 273, 326},
    {"CASHSHOPWNDINFO", Size::kAbove, 0, 0, 0, 30, 640, 508},
    {"BOOKINGWNDINFO", Size::kAbove, 151, 198, 510, 360, 152, 199},
    {"BOOKINGLISTWNDINFO", Size::kAtLeast, 550, 350, 510, 360, 550, 350},
    {"BOOKINGMBWNDINFO", Size::kAtLeast, 360, 350, 510, 360, 360, 350},
    {"BOOKINGMBCHECKWNDINFO", Size::kAbove, 151, 198, 510, 360, 152, 199},
    {"PARTYSETTINGWNDINFO", Size::kExact, 280, 180, 280, 246, 280, 180},
    {"PETINFOWNDINFO", Size::kAbove, 0, 0, 150, 100, 280, 200},
    {"QUESTDISPWNDINFO", Size::kOwn, 0, 0, 0, 0, 0, 0},
    {"QUICKSLOTWNDINFO", Size::kAbove, 0, 0, 0, 0, 77, 34},
    {"REPLAYRECCONTROLWNDINFO", Size::kAbove, 0, 0, 259, 230, 194, 34},
    {"SAYDIALOGWNDINFO", Size::kExact, 280, 180, 200, 100, 280, 180},
    {"SHORTCUTWNDINFO", Size::kOwn, 0, 0, 230, 0, 290, 67},
    {"SKILLLISTWNDINFO", Size::kAtLeast, 280, 120, 360, 200, 280, 240},
    {"STATUSWNDINFO", Size::kOwn, 0, 0, 185, 300, 280, 120},
    {"SUBCHATWNDST", Size::kAbove, 0, 0, 0, 0, 300, 95},
    {"SUBCHATWNDBT", Size::kAbove, 0, 0, 300, 0, 300, 95},
    {"ADVEN_PARTYBOARDWNDINFO", Size::kAbove, 0, 0, 200, 200, 480, 340},
    {"ADVEN_JOINWNDINFO", Size::kAbove, 0, 0, 200, 200, 220, 190},
    {"ADVEN_REGISTERWNDINFO", Size::kAbove, 0, 0, 200, 200, 220, 197},
    {"DETAILLEVELWNDINFO", Size::kExact, 400, 350, 200, 200, 400, 350},
    {"WHISPERWNDINFO", Size::kAtLeast, 280, 120, 0, 347, 280, 120},
    {"MACROREPORTERWNDINFO", Size::kOwn, 0, 0, 0, 0, 209, 308},
    {"PREVIEWEQUIPWNDINFO", Size::kOwn, 0, 0, 0, 0, 0, 0},
    {"ACHTRACINGWNDINFO", Size::kOwn, 0, 0, 0, 0, 0, 0},
    {"QUESTWNDINFO", Size::kOwn, 0, 0, 0, 120, 280, 200},
    {"OPTIONWNDINFO", Size::kOwn, 0, 0, 185, 300, 250, 60},
    {"SHORTENITEMWNDINFO", Size::kExact, 140, 30, 185, 300, 140, 30},
    {"SHORTENITEMWNDINFO2", Size::kExact, 140, 30, 185, 300, 140, 30},
    {"NAVIGATIONWNDINFO", Size::kOwn, 0, 0, 0, 0, 272, 338},
    {"SWAPEQUIPMENTWNDINFO", Size::kOwn, 0, 0, 0, 0, 280, 167},
};

// Storage sub-window places by index.
constexpr int kStoreSubPlaces[8][2] = {{210, 50}, {60, 50}, {210, 205}, {60, 205},
                                       {210, 360}, {60, 360}, {210, 515}, {60, 515}};
constexpr const char* kStoreSubPrefix = "ITEMSTOREWNDINFO_";

// Names must match whole: "ITEMSTOREWNDINFO_3" does not find "ITEMSTOREWNDINFO", which is why
// callers try StoreSubIndex first. A name without an entry gives null, and each caller treats that
// in its own way.
const Kind* FindKind(const char* name) {
    for (const Kind& k : kKinds)
        if (std::strcmp(k.name, name) == 0) return &k;
    return nullptr;
}

// The storage sub-window index of a kind name, or -1.
int StoreSubIndex(const char* name) {
    const size_t n = std::strlen(kStoreSubPrefix);
    if (std::strncmp(name, kStoreSubPrefix, n) != 0) return -1;
    const char* digit = name + n;
    // Exactly one digit from 0 to 7 may follow the prefix: "_3" gives 3, while "_8", "_12" and a
    // bare "_" give -1. For the bare one the first test stops on the terminator, so nothing past
    // the string is read.
    if (digit[0] < '0' || digit[0] > '7' || digit[1] != 0) return -1;
    return digit[0] - '0';
}

bool Is(const char* kind, const char* name) { return std::strcmp(kind, name) == 0; }

}  // namespace

bool UIWndInfo::IsValid(const char* kind, int W, int H, int flag) const {
    // Records come from the user's settings store: sums in 64 bits so a huge x cannot wrap to "inside".
    const auto fits = [](int64_t pos, int64_t size, int64_t limit) { return pos + size <= limit; };
    const auto inside = [&](int w, int h) { return x >= 0 && y >= 0 && fits(x, w, W) && fits(y, h, H); };
    const bool in = inside(width, height);
    // One unsigned comparison rejects both ends: -1 becomes 4294967295 and fails <= 3 as surely as
    // 4 does.
    const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    if (StoreSubIndex(kind) >= 0) return width >= 140 && height >= 145 && in;
    const Kind* k = FindKind(kind);
    // A kind without an entry needs only a positive size inside the screen. SetDefault has no
    // values for such a kind, so a rejected record stays as it was.
    if (!k) return width > 0 && height > 0 && in;
    switch (k->size) {
    case Size::kExact: return width == k->a && height == k->b && in;
    case Size::kAtLeast: return width >= k->a && height >= k->b && in;
    case Size::kAbove: return width > k->a && height > k->b && in;
    case Size::kOwn: break;
    }
    if (Is(kind, "BASICINFOWNDINFO")) return width == 220 && (height == 55 || height == 134) && in;
    // Height 345 passes only with flag set; a record saved at that height and checked with flag 0
    // is rejected and falls back to 167. extra[0] must be 167 or 187 even when the height is 17.
    if (Is(kind, "EQUIPWNDINFO"))
        return width == 280 && (height == 17 || height == 167 || height == 187 || (flag && height == 345)) &&
               (extra[0] == 167 || extra[0] == 187) && in;
    if (Is(kind, "STATUSWNDINFO")) return width == 280 && (height == 120 || height == 17) && extra[0] == 120 && in;
    if (Is(kind, "GUILDWNDINFO")) return width == 400 && height == 317 && in && u(extra[0]) <= 6;
    if (Is(kind, "ITEMWNDINFO"))
        return in && u(extra[1]) <= 3 && u(extra[2]) <= 3 && u(extra[3]) <= 3 && u(extra[4]) <= 4;
    if (Is(kind, "MERCHANTITEMSHOPWNDINFO")) return width >= (flag ? 350 : 280) && height >= 120 && in;
    if (Is(kind, "MESSENGERGROUPWNDINFO"))
        return u(extra[1]) <= 2 && width > 242 && height > 165 && in && (extra[0] == 0 || extra[0] == 1);
    if (Is(kind, "QUESTDISPWNDINFO")) return true;
    if (Is(kind, "SHORTCUTWNDINFO")) return width == 290 && height <= 136 && in;
    // The position must be above 0 here, so a window placed exactly on the left or top edge is
    // rejected, unlike with the inside test, which allows 0.
    if (Is(kind, "MACROREPORTERWNDINFO")) return x > 0 && fits(x, width, W) && y > 0 && fits(y, height, H);
    // The stored size is not looked at: the fixed 280 x 260 decides. On 800 x 600 that allows x up
    // to 520 and y up to 340.
    if (Is(kind, "PREVIEWEQUIPWNDINFO")) return x >= 0 && x <= W - 280 && y >= 0 && y <= H - 260;
    if (Is(kind, "ACHTRACINGWNDINFO")) return x > 0 && x <= W - 300 && y > 0 && y <= H - 150;
    if (Is(kind, "QUESTWNDINFO")) return in && u(extra[1]) <= 2;
    // No record of this kind is kept, so Validate restores 185, 300, 250 x 60 each time.
    if (Is(kind, "OPTIONWNDINFO")) return false;
    // extra[0] picks the width limit, the same 272 or 228 that ClampNavigation sets as the width.
    if (Is(kind, "NAVIGATIONWNDINFO"))
        return width > 0 && width <= (extra[0] ? 272 : 228) && height > 0 && height <= 338 && in;
    if (Is(kind, "SWAPEQUIPMENTWNDINFO")) return x > 0 && y > 0 && fits(x, width, W) && fits(y, height, H);
    return false;
}

// Takes the table's place and size first, then lets a branch replace what depends on the screen or
// flag. Only the named values are written: show and extra keep what they held wherever a branch
// does not set them.
void UIWndInfo::SetDefault(const char* kind, int W, int H, int flag) {
    if (const int index = StoreSubIndex(kind); index >= 0) {
        x = kStoreSubPlaces[index][0];
        y = kStoreSubPlaces[index][1];
        width = 140;
        height = 145;
        return;
    }
    const Kind* k = FindKind(kind);
    if (!k) return;
    x = k->x;
    y = k->y;
    width = k->w;
    height = k->h;
    if (Is(kind, "BASICINFOWNDINFO")) {
        show = 0;
    } else if (Is(kind, "EQUIPWNDINFO")) {
        extra[0] = 167;
        show = 0;
    } else if (Is(kind, "STATUSWNDINFO")) {
        extra[0] = 120;
        show = 0;
    } else if (Is(kind, "OPTIONWNDINFO")) {
        extra[0] = 60;
        show = 0;
    } else if (Is(kind, "QUESTWNDINFO")) {
        extra[0] = 200;
        extra[1] = 0;
        show = 0;
    } else if (Is(kind, "SHORTENITEMWNDINFO")) {
        show = 0;
    } else if (Is(kind, "GUILDWNDINFO")) {
        extra[0] = 0;
    } else if (Is(kind, "ITEMWNDINFO")) {
        extra[0] = 120;
        extra[1] = 0;
        // 3, 3 and 4 are the highest values IsValid accepts for these three.
        extra[2] = 3;
        extra[3] = 3;
        extra[4] = 4;
        show = 0;
    } else if (Is(kind, "ITEMSTOREWNDINFO")) {
        extra[0] = 0;  // findWnd (extra[1]) stays
    } else if (Is(kind, "ITEMCOMPOSITIONWNDINFO") || Is(kind, "ITEMIDENTIFYWNDINFO")) {
        // 200 is measured from the left of a 640 wide area centred on the screen, and y is scaled
        // from a height of 480: 1024 x 768 gives 192 + 200 = 392 and 768 * 200 / 480 = 320.
        x = (W - 640) / 2 + 200;
        y = H * 200 / 480;
    } else if (Is(kind, "MINIMAPWNDINFO")) {
        // With the width of 516 this leaves 20 pixels at the right edge: on a 1024 wide screen x
        // is 488 and the window ends at 1004. The second position in extra[3] and extra[4] starts
        // out equal to the first, so it must be copied after x is set.
        x = W - 536;
        extra[3] = x;
        extra[4] = y;
        extra[0] = extra[1] = extra[2] = 1;
    } else if (Is(kind, "MERCHANTITEMSHOPWNDINFO")) {
        // Matches the smallest width IsValid asks for under the same flag, so the default is not
        // rejected for being too narrow.
        width = flag ? 350 : 280;
    } else if (Is(kind, "MESSENGERGROUPWNDINFO")) {
        show = 0;
        extra[0] = 1;
        extra[1] = 0;
    } else if (Is(kind, "QUESTDISPWNDINFO")) {
        extra[0] = 1;
    } else if (Is(kind, "QUICKSLOTWNDINFO")) {
        x = W - 124;
    } else if (Is(kind, "SHORTCUTWNDINFO")) {
        show = 1;
    } else if (Is(kind, "SUBCHATWNDST") || Is(kind, "SUBCHATWNDBT")) {
        // The table's x stays, 0 for one and 300 for the other, so the two 300 wide windows stand
        // side by side. At 95 high they end 24 pixels above the bottom: 768 gives 649 and 744.
        y = H - 119;
    } else if (Is(kind, "MACROREPORTERWNDINFO")) {
        x = W - 259;
        y = (H - 308) / 2;
    } else if (Is(kind, "PREVIEWEQUIPWNDINFO")) {
        x = static_cast<int>((W - 280) * 0.5);
        y = static_cast<int>((H - 260) * 0.5);
    } else if (Is(kind, "ACHTRACINGWNDINFO")) {
        // 300 and 150 are the size IsValid assumes for this kind, since the table's width and
        // height are 0; x leaves 50 pixels at the right.
        x = W - 350;
        y = (H - 150) / 2;
    } else if (Is(kind, "NAVIGATIONWNDINFO")) {
        // 136 and 169 are half of 272 x 338, which centres the window: 1024 x 768 gives 376, 215.
        // extra[0] = 1 is needed for the 272 width to be valid.
        x = static_cast<int>(W * 0.5 - 136);
        y = static_cast<int>(H * 0.5 - 169);
        extra[0] = 1;
    } else if (Is(kind, "SWAPEQUIPMENTWNDINFO")) {
        x = (W - 280) / 2;
        y = (H - 177) / 2;
    }
}

void UIWndInfo::ClampNavigation(int W, int H) {
    // The size is set first because the limits below depend on it: at W 1024 and width 272 an x of
    // 900 is pulled back to 752.
    height = 338;
    width = extra[0] ? 272 : 228;
    if (x < 0) x = 0;
    if (x > W - width) x = W - width;
    if (y < 0) y = 0;
    if (y > H - height) y = H - height;
}

bool UIWndInfo::Validate(const char* kind, int W, int H, int flag) {
    if (IsValid(kind, W, H, flag)) return true;
    SetDefault(kind, W, H, flag);
    return false;
}
