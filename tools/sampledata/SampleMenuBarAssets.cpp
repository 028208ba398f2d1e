// The menu bar's twenty icons (each with a pressed face, five with a "new"
// face that stands 6 pixels taller), its menu and close buttons and its
// background; the shortcut guide's backdrop, key highlights and settings
// button. All drawn here: labelled blocks in plain colours.
#include "SampleMenuBarAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kMenuBarUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
// Leaves room for four letters: "MAIL" is 4 * 8 - 2 = 30 pixels wide, while five letters would
// need 38 and lose their ends.
constexpr int kMenuBarIconSize = 36;
// The same colour as the frame that MenuButton draws, so an icon's frame doesn't change when its
// "new" face is shown.
constexpr uint32_t kMenuBarEdge = 0x2C2824;

// The "new" face: the labelled icon with a red band on top.
std::vector<uint8_t> MenuBarNewIcon(uint32_t face, bool pressed, const std::string& label) {
    // Halves all three channels at once; the mask clears the bit that each channel would otherwise
    // pass down to its neighbour. 0x3C5A8C becomes 0x1E2D46.
    const uint32_t body = pressed ? (face >> 1) & 0x7F7F7F : face;
    return EncodeBmp24(kMenuBarIconSize, kMenuBarIconSize + 6, [body, label](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == kMenuBarIconSize - 1 || y == kMenuBarIconSize + 5) return kMenuBarEdge;
        // The frame has already claimed row 0, so the band shows in rows 1 to 7.
        if (y < 8) return 0xD03030;
        // Asks for the label as it lies in the 36-pixel icon and moves it down by the 6 extra
        // rows. Its top goes from row 13 to row 19, well clear of the band.
        if (SampleLabelPixel(label, kMenuBarIconSize, kMenuBarIconSize, x, y - 6)) return 0xF8F4EC;
        return body;
    });
}

// Collects the bar's pictures in a map of its own and merges them at the end, so that pictures
// already in files win over these.
void AddMenuBarIcons(std::map<std::string, std::vector<uint8_t>>& files) {
    const struct {
        const char* name;
        const char* label;
        uint32_t face;
        bool hasNew;
    } icons[] = {
        {"status", "STAT", 0x3C5A8C, true},       {"status_felyn", "STAT", 0x3C5A8C, true},
        {"equip", "EQP", 0x5A6A3C, false},        {"item", "ITEM", 0x7A5A3C, true},
        {"skill", "SKIL", 0x3C7A6A, true},        {"party", "PTY", 0x6A3C7A, false},
        {"guild", "GLD", 0x7A3C4A, false},        {"battle", "BTL", 0x8C3C3C, false},
        {"quest", "QST", 0x7A6A3C, false},        {"map", "MAP", 0x3C6A7A, false},
        {"navigation", "NAV", 0x3C7A4A, false},   {"option", "OPT", 0x5A5A5A, false},
        {"bank", "BNK", 0x8C7A3C, false},         {"rec", "REC", 0xA03C3C, false},
        {"mail", "MAIL", 0x3C4A8C, true},         {"achievement", "ACH", 0x8C6A2C, true},
        {"tip", "TIP", 0x4A8C5A, false},          {"shop", "SHOP", 0x8C3C6A, false},
        {"keyboard", "KEYS", 0x4A4A6A, false},    {"attendance", "ATT", 0x3C8C8C, false},
        {"adventurerAgency", "AGY", 0x6A5A4A, false},
    };
    // AddSampleLabelledButton overwrites what it finds under a name. Working on this scratch map
    // keeps it from replacing entries of the caller's map.
    std::map<std::string, std::vector<uint8_t>> made;
    for (const auto& icon : icons) {
        const std::string stem = std::string("menu_icon/bt_") + icon.name;
        // The suffixes stand for normal, hover and pressed, in that order. The stem leaves out the
        // interface folder, which the helper adds itself.
        AddSampleLabelledButton(made, stem, std::array<const char*, 3>{"", "_over", "_press"}, kMenuBarIconSize,
                                kMenuBarIconSize, icon.label, icon.face);
        // Only icons marked hasNew get the two taller faces; the names of these are built here in
        // full, with the folder.
        if (!icon.hasNew) continue;
        made[kMenuBarUi + stem + "_new.bmp"] = MenuBarNewIcon(icon.face, false, icon.label);
        made[kMenuBarUi + stem + "_new_press.bmp"] = MenuBarNewIcon(icon.face, true, icon.label);
    }
    const std::array<const char*, 3> states{"_normal", "_over", "_press"};
    AddSampleLabelledButton(made, "menu_icon/bt_menu", states, 60, 16, "MENU", 0x4A4640);
    AddSampleLabelledButton(made, "menu_icon/bt_menu_close", states, 60, 16, "CLOSE", 0x4A4640);
    // Four pixels taller than the two buttons above.
    AddSampleLabelledButton(made, "menu_icon/bt_menu_new", states, 60, 20, "NEW", 0xB04030);
    // insert skips names that files already holds, unlike assignment with [].
    files.insert(made.begin(), made.end());
    // The unfolded bar's panel: opaque with a one-pixel frame.
    files.emplace(kMenuBarUi + "menu_icon/bg_menu.tga", EncodeTga32(220, 184, [](int x, int y) -> uint32_t {
                      // The top byte is the alpha, and FF makes the pixel opaque.
                      if (x == 0 || y == 0 || x == 219 || y == 183) return 0xFF5C544C;
                      return 0xFFE8E0D0;
                  }));
}

void AddGuidePictures(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string folder = kMenuBarUi + "hotkey_guide/";
    // emplace, like insert above, leaves an existing picture of the same name alone.
    files.emplace(folder + "bg_shortcuts.bmp", EncodeBmp24(934, 498, [](int x, int y) -> uint32_t {
                      if (x == 0 || y == 0 || x == 933 || y == 497) return 0x5C544C;
                      // The keyboard's panel and the action list below it.
                      if (x >= 12 && x < 922 && y >= 40 && y < 294) return 0xC8C0B0;
                      if (x >= 12 && x < 922 && y >= 300 && y < 490) return 0xF4EEE4;
                      return 0xE0D8C8;
                  }));
    // Has to stay constexpr: the lambdas below use it without capturing it, which an ordinary
    // run-time variable would not allow.
    constexpr uint32_t lit = 0xF0C040;
    // A framed highlight of a given size, for the keys that are drawn as one picture.
    auto block = [](int w, int h) {
        return EncodeBmp24(w, h, [w, h](int x, int y) -> uint32_t {
            return (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 0xA07010 : lit;
        });
    };
    files.emplace(folder + "bt_keyboard.bmp", block(36, 36));
    files.emplace(folder + "bt_enter2.bmp", block(36, 75));
    // Three slices make a highlight of any width: this left end has no right edge, the middle has
    // only top and bottom, and the right end has no left edge. Set side by side they show one
    // unbroken frame; a left end, four middles and a right end give 36 pixels.
    files.emplace(folder + "bt_left.bmp", EncodeBmp24(6, 36, [](int x, int y) -> uint32_t {
                      return (x == 0 || y == 0 || y == 35) ? 0xA07010 : lit;
                  }));
    // Every column is the same, so the slice can be repeated without a seam.
    files.emplace(folder + "bt_mid.bmp", EncodeBmp24(6, 36, [](int, int y) -> uint32_t {
                      return (y == 0 || y == 35) ? 0xA07010 : lit;
                  }));
    files.emplace(folder + "bt_right.bmp", EncodeBmp24(6, 36, [](int x, int y) -> uint32_t {
                      return (x == 5 || y == 0 || y == 35) ? 0xA07010 : lit;
                  }));
    // A scratch map again, for the same reason as with the icons: the button helper overwrites and
    // insert does not.
    std::map<std::string, std::vector<uint8_t>> made;
    AddSampleLabelledButton(made, "hotkey_guide/bt_keysettings", std::array<const char*, 3>{"_normal", "_over", "_press"},
                            150, 24, "", 0x3C5A8C);
    files.insert(made.begin(), made.end());
}

}  // namespace

// The two steps write to different folders and share no state, so their order is free.
void AddSampleMenuBarAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    AddMenuBarIcons(files);
    AddGuidePictures(files);
}

}  // namespace tal::tools
