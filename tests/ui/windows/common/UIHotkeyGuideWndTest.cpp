// The shortcut guide: key caps and labels, the keyboard table, each action's
// key text, the highlight while an action is held, and its two buttons.
#include "MenuBarTestSupport.h"
#include "support/CanvasPixels.h"
#include "support/ImageWriters.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/common/UIHotkeyGuideWnd.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace menubar_test {

using Guide = UIHotkeyGuideWnd;
using tal::test::Rgb;

// Canvases are cleared to this grey before drawing, so finding it at a pixel means that nothing
// was drawn there.
constexpr uint32_t kGuideBackdrop = 0x808080;
constexpr uint32_t kGuideLit = 0xF0C040;  // the sample highlight pieces' inside

// Fixture for the shortcut guide. Pictures and scripts are replaced per test, so key caps can be
// told apart by colour and each action has a known key.
class UIHotkeyGuideWndTest : public MenuBarTest {
protected:
    // A 3 x 3 picture of one colour under the guide's folder, in place of the sample one.
    void Picture(const std::string& name, uint32_t rgb) {
        // The image holds nine equal pixels with full alpha. Any pixel of a tile therefore
        // identifies its picture.
        dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + "hotkey_guide/" + name,
                  tal::test::WriteBmp24(3, 3, std::vector<uint32_t>(9, 0xFF000000 | rgb)));
        // Without this the picture loaded earlier under the same name could be served from the
        // cache instead of the new file.
        CResMgr::GetInstance().UnloadAll();
    }
    // The scripts' keys of tab 1 (list 2 to the scripts) by hot-key index.
    void Keys() {
        // The first value returned is the key and the second its companion key, with 0 for none.
        // An index not listed raises an error, which gives the tests an action whose script call
        // fails. The check on the list number catches a call for the wrong tab.
        Scripts("function GetHotKey(list, index)\n"
                "  if list ~= 2 then error('wrong list') end\n"
                "  if index == 9 then return 73, 0, 'I', '' end\n"     // inventory: I
                "  if index == 1 then return 65, 17, 'A', '' end\n"    // equipment: Ctrl + A
                "  if index == 47 then return 0, 17, '', '' end\n"     // status: a second key alone
                "  if index == 10 then return 16, 0, 'S', '' end\n"    // guild: Shift
                "  if index == 2 then return 13, 18, 'E', '' end\n"    // skills: Alt + Enter
                "  if index == 5 then return 200, 0, '?', '' end\n"    // party: a key the picture lacks
                "  error('no key') end\n");
    }
    Guide* Open() { return dynamic_cast<Guide*>(Mgr().MakeWindow(Guide::kWindowId)); }
    // A button's windowId is the message number of its label, which lets tests find it without
    // relying on its position. The result is null when no button has that label.
    static UIBasicButton* ButtonOf(Guide& guide, int labelMsg) {
        for (UIBasicButton* b : guide.actionButtons)
            if (b->windowId == labelMsg) return b;
        return nullptr;
    }
};

// The right tile sits at width - 6 and the last middle tile at width - 12, with middle tiles every
// 6 pixels from 6 before that. For width 27 that gives middles at 6, 12 and 15 and the right end
// at 21, so the last two middles touch. A cap of 36 by 75 or 36 by 36 uses a single picture
// instead.
TEST_F(UIHotkeyGuideWndTest, KeyCapTiles) {
    // Each tile is 3 wide: a tile's first column tells where it was drawn.
    Picture("bt_left.bmp", 0x0000A0);
    Picture("bt_mid.bmp", 0x00A000);
    Picture("bt_right.bmp", 0xA00000);
    Picture("bt_enter2.bmp", 0xA0A000);
    Picture("bt_keyboard.bmp", 0x00A0A0);
    const struct {
        uint8_t width, height;
        std::vector<std::pair<int, uint32_t>> tiles;  // x offset, colour
    } cases[] = {
        {24, 36, {{0, 0x0000A0}, {6, 0x00A000}, {12, 0x00A000}, {18, 0xA00000}, {24, kGuideBackdrop}}},
        {27, 36, {{0, 0x0000A0}, {6, 0x00A000}, {12, 0x00A000}, {15, 0x00A000}, {21, 0xA00000}}},
        {36, 75, {{0, 0xA0A000}, {6, kGuideBackdrop}}},
        {36, 36, {{0, 0x00A0A0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.width));
        // The guide is created directly with a small canvas, outside the window manager, because
        // only the drawing of one cap matters here.
        Guide guide;
        guide.Create(80, 30);
        guide.ClearDC(kGuideBackdrop);
        HotkeyCap cap;
        cap.present = true;
        cap.x = 10, cap.y = 5, cap.width = c.width, cap.height = c.height;
        guide.DrawKeyCap(cap);
        // The cap starts at y 5, so y 6 is the second pixel row of its tile. Each x offset is
        // counted from the cap's left edge at 10.
        for (auto [dx, colour] : c.tiles) EXPECT_EQ(Rgb(guide, 10 + dx, 6), colour) << dx;
        if (c.width == 24) EXPECT_EQ(Rgb(guide, 10 + 9, 6), kGuideBackdrop);  // no tile between 6 and 12 + 3
    }
}

TEST_F(UIHotkeyGuideWndTest, KeyLabelPlaces) {
    const char* text = "Alt";
    Guide probe;
    probe.Create(10, 10);
    // The expected places depend on the font's real text width, so it is measured with the same
    // text at size 12 instead of being written down as a number.
    const int tw = probe.GetTextWidth(text, 0, 0, 12, false, false);
    const struct {
        uint8_t alignment;
        int x;
    } cases[] = {{HotkeyCap::kCentred, 20 + (60 - tw) / 2},
                 {HotkeyCap::kLeft, 20 + 5},
                 {HotkeyCap::kRight, 20 + 60 - 5 - tw},
                 {3, 20}};
    // The inset of 5 counts from the left edge for left alignment and from the right edge for
    // right alignment; centring ignores it. The undefined alignment 3 starts at the cap's edge
    // with no inset.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        Guide guide;
        guide.Create(120, 60);
        guide.ClearDC(kGuideBackdrop);
        HotkeyCap cap;
        cap.x = 20, cap.y = 10, cap.alignment = c.alignment, cap.width = 60, cap.inset = 5, cap.height = 24;
        guide.DrawKeyLabel(text, cap);
        // The start values lie beyond the 120 by 60 canvas, so if no label is drawn, left stays at
        // 1000 and the upper check fails.
        int left = 1000, top = 1000;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x)
                if (Rgb(guide, x, y) != kGuideBackdrop) left = std::min(left, x), top = std::min(top, y);
        EXPECT_GE(left, c.x);
        // A glyph may begin slightly to the right of the text's origin, so up to 2 pixels of
        // difference are accepted.
        EXPECT_LE(left, c.x + 2);
        EXPECT_GE(top, 10 + 6);
    }
}

// The table maps a key code to its label and up to two caps. Shift and Enter have two, which is
// why the cases say which one they mean.
TEST_F(UIHotkeyGuideWndTest, TheKeyboardTable) {
    const std::map<int, HotkeyKey> keys = Guide::BuildKeyTable();
    EXPECT_EQ(keys.size(), 99u);
    const struct {
        int code;
        const char* label;
        int x, y, width, height, alignment, inset;
        bool second;
    } cases[] = {
        {27, "Esc", 21, 46, 36, 36, HotkeyCap::kCentred, 0, false},
        {8, "\xA1\xE7", 528, 93, 75, 36, HotkeyCap::kLeft, 15, false},
        {9, "Tab", 21, 132, 55, 36, HotkeyCap::kLeft, 15, false},
        {20, "Caps", 21, 171, 75, 36, HotkeyCap::kLeft, 15, false},
        {17, "Ctrl", 21, 249, 55, 36, HotkeyCap::kLeft, 15, false},
        {16, "Shift", 21, 210, 94, 36, HotkeyCap::kLeft, 15, false},
        {16, "Shift", 508, 210, 95, 36, HotkeyCap::kRight, 20, true},
        {13, "Enter", 528, 171, 75, 36, HotkeyCap::kRight, 20, false},
        {13, "Enter", 876, 210, 36, 75, HotkeyCap::kCentred, 0, true},
        {220, "\\", 547, 132, 56, 36, HotkeyCap::kLeft, 11, false},
        {107, "+", 876, 132, 36, 75, HotkeyCap::kCentred, 0, false},
        {32, "Space", 170, 249, 246, 36, HotkeyCap::kCentred, 0, false},
        {25, "M3147", 547, 249, 56, 36, HotkeyCap::kCentred, 0, false},
        {93, "\xA2\xC7", 508, 249, 36, 36, HotkeyCap::kCentred, 0, false},
        {110, "Del", 837, 249, 36, 36, HotkeyCap::kCentred, 0, false},
        {46, "Delete", 624, 132, 36, 36, HotkeyCap::kCentred, 0, false},
        {104, "8", 798, 132, 36, 36, HotkeyCap::kCentred, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // at() throws for a missing code, so this assertion has to come first to give a readable
        // failure.
        ASSERT_EQ(keys.count(c.code), 1u);
        const HotkeyKey& key = keys.at(c.code);
        EXPECT_EQ(key.label, c.label);
        const HotkeyCap& cap = c.second ? key.second : key.first;
        EXPECT_TRUE(cap.present);
        EXPECT_EQ(std::pair(cap.x, cap.y), std::pair(c.x, c.y));
        EXPECT_EQ(std::pair(int(cap.width), int(cap.height)), std::pair(c.width, c.height));
        EXPECT_EQ(int(cap.alignment), c.alignment);
        EXPECT_EQ(int(cap.inset), c.inset);
    }
    EXPECT_FALSE(keys.at(27).second.present) << "most keys are drawn once";
}

// An action's text puts the companion key first, as in Ctrl + A for the script's 65 and 17. A
// failed script call and a companion without a main key both read Non, while a main key missing
// from the table gives an empty text.
TEST_F(UIHotkeyGuideWndTest, EachActionShowsItsKeys) {
    Keys();
    InGame([&] {
        Guide* guide = Open();
        ASSERT_NE(guide, nullptr);
        // The guide is centred on a 1024 by 768 screen: (1024 - 934) / 2 = 45 and (768 - 498) / 2
        // = 135.
        EXPECT_EQ(std::pair(guide->x, guide->y), std::pair((1024 - 934) / 2, (768 - 498) / 2));
        ASSERT_EQ(guide->actions.size(), 18u);
        ASSERT_EQ(guide->actionButtons.size(), 18u);
        const struct {
            int labelMsg;
            const char* text;
        } cases[] = {
            {106, "I"},           // one key
            {104, "Ctrl + A"},    // a key and its modifier
            {105, "Non"},         // a second key alone
            {3134, "Shift"},
            {283, "Alt + Enter"},
            {265, "Esc"},         // the option window's key is fixed
            {103, ""},            // a key the picture lacks
            {3138, "Non"},        // a failed script call
        };
        for (const auto& c : cases) {
            const auto it = std::find_if(guide->actions.begin(), guide->actions.end(),
                                         [&](const HotkeyAction& a) { return a.labelMsg == c.labelMsg; });
            ASSERT_NE(it, guide->actions.end()) << c.labelMsg;
            EXPECT_EQ(Guide::KeyText(guide->keyTable, *it), c.text) << c.labelMsg;
        }
        // Six rows to a column, 246 pixels apart.
        const UIBasicButton* bank = ButtonOf(*guide, 3135);  // the eleventh action
        ASSERT_NE(bank, nullptr);
        // The eleventh action has index 10. With six rows, 10 / 6 gives column 1 and 10 % 6 gives
        // row 4, so the button stands at x 26 + 246 = 272 and y 310 + 120 = 430.
        EXPECT_EQ(std::pair(bank->x, bank->y), std::pair(26 + 246, 310 + 30 * 4));
        EXPECT_EQ(std::pair(bank->width, bank->height), std::pair(118, 20));
    });
}

TEST_F(UIHotkeyGuideWndTest, HoldingAnActionLightsItsKeys) {
    Keys();
    InGame([&] {
        Guide* guide = Open();
        ASSERT_NE(guide, nullptr);
        // The lit list holds the main key first, then its companion. A companion alone lights
        // nothing, while key 200 is listed although the table has no cap for it.
        const struct {
            int labelMsg;
            std::vector<int> lit;
        } cases[] = {{106, {73}}, {104, {65, 17}}, {3134, {16}}, {283, {13, 18}}, {105, {}}, {103, {200}}};
        for (const auto& c : cases) {
            UIBasicButton* held = ButtonOf(*guide, c.labelMsg);
            ASSERT_NE(held, nullptr);
            // The held state is set directly, without mouse input. OnProcess reads the button
            // states on each pass and derives the highlight from them.
            held->state = 2;
            guide->OnProcess();
            EXPECT_EQ(guide->highlightedAction, c.labelMsg);
            EXPECT_EQ(guide->highlightedKeys, c.lit) << c.labelMsg;
            // The flag is cleared by hand, so if it is set after the next pass, that pass asked
            // for the redraw.
            guide->dirty = 0;
            guide->OnProcess();
            EXPECT_EQ(guide->dirty, 0) << "the same action held: nothing to redraw";
            held->state = 0;  // released, or the pointer left it
            guide->OnProcess();
            EXPECT_EQ(guide->highlightedAction, Guide::kNoAction);
            EXPECT_TRUE(guide->highlightedKeys.empty());
        }

        // Shift lights both its caps; the table keeps no entry for the missing key's caps.
        ButtonOf(*guide, 3134)->state = 2;
        guide->OnProcess();
        guide->OnDraw();
        // The points lie 3 pixels inside the caps, whose corners are those listed for the two
        // Shift keys in the keyboard table.
        EXPECT_EQ(Rgb(*guide, 21 + 3, 210 + 3), kGuideLit);
        EXPECT_EQ(Rgb(*guide, 508 + 3, 210 + 3), kGuideLit);
        EXPECT_NE(Rgb(*guide, 528 + 3, 171 + 3), kGuideLit) << "Enter is not lit";
        // Shift is released before the next button is held, because the guide keeps a single
        // highlighted action and two held buttons would leave it unclear which one is tested.
        ButtonOf(*guide, 3134)->state = 0;
        ButtonOf(*guide, 283)->state = 2;
        guide->OnProcess();
        guide->OnDraw();
        // Enter is the main key of Alt + Enter and has two caps in the table, so both must light
        // up just as they do for Shift.
        EXPECT_EQ(Rgb(*guide, 528 + 3, 171 + 3), kGuideLit) << "Enter in the main block";
        EXPECT_EQ(Rgb(*guide, 876 + 3, 210 + 3), kGuideLit) << "and on the number pad";
    });
}

TEST_F(UIHotkeyGuideWndTest, TheCloseAndSettingsButtonsCloseTheGuide) {
    InGame([&] {
        Guide* guide = Open();
        ASSERT_NE(guide, nullptr);
        // Message 6 carries a button's id, the same way a press on the button arrives. The frame
        // after it lets the window manager finish the closing before the lookup.
        guide->SendMsg(nullptr, 6, Guide::kCloseId);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(Guide::kWindowId), nullptr);

        // Without the scripts' place for the settings window it cannot be made.
        guide = Open();
        ASSERT_NE(guide, nullptr);
        // The guide closes even when the settings window cannot be made, so the player is left
        // with neither window.
        guide->SendMsg(nullptr, 6, Guide::kKeySettingsId);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(Guide::kWindowId), nullptr);
        EXPECT_EQ(Mgr().GetWindow(Guide::kHotKeyWnd), nullptr);
    });
    // The script gives window 156 a place and zeros for the others. GetHotKey still fails for
    // every key, so the settings window has to open without any key assigned.
    Scripts("function GetWindowInfo(id) if id == 156 then return 436, 424, 160, 40 end return 0, 0, 0, 0 end\n"
            "function GetHotKey(list, index) error('none') end\n");
    InGame([&] {
        Guide* guide = Open();
        ASSERT_NE(guide, nullptr);
        guide->SendMsg(nullptr, 6, Guide::kKeySettingsId);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(Guide::kWindowId), nullptr);
        EXPECT_NE(Mgr().GetWindow(Guide::kHotKeyWnd), nullptr) << "the settings take its place";
    });
}

}  // namespace menubar_test
