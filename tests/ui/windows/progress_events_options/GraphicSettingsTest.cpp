// The options window: which modes it lists, what Apply changes and asks,
// the volume bars' limits, the option boxes' effects and the reset.
#include "GraphicSettingsFixture.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "support/StandInGameMode.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITab.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/framework/UIMessageBox.h"

#include <cstring>
#include <iterator>
#include <functional>

namespace graphic_settings_test {

using tal::platform::DisplayMode;

// The default hardware value of 1 makes a device count as usable; passing 0 makes the mode list
// skip it.
DeviceInfo Device(const char* name, std::vector<DisplayMode> modes, int hardware = 1) {
    DeviceInfo device;
    std::strncpy(device.name, name, sizeof device.name - 1);
    device.hardware = hardware;
    device.modes = std::move(modes);
    return device;
}

// Runs the list builder on hand-made devices, without a window. Each case checks the texts, the
// device name and both index outputs, which have to agree.
TEST(GraphicModeListTest, ListsTheOfferedModesAndFindsTheSavedOne) {
    // Each rejected mode breaks one limit: 800 x 600 is too low, 1280 x 1441 is one line too high,
    // 2560 x 1440 is too wide and one 1024 x 768 entry has 24 bits. Four modes remain.
    const std::vector<DisplayMode> wide = {{800, 600, 16, 0},   {1024, 768, 16, 0},  {1024, 768, 24, 0},
                                           {1024, 768, 32, 0},  {1280, 1441, 32, 0}, {1920, 1080, 16, 0},
                                           {1920, 1080, 32, 0}, {2560, 1440, 32, 0}};
    const struct Case {
        const char* what;
        std::vector<DeviceInfo> devices;
        // An index among the usable devices, not into the vector. In the case with "off", "first"
        // and "second", the first is skipped, so index 1 means "second"; "first" still counts
        // although it has no modes.
        int device;
        bool depth32Only;
        GraphicModeEntry saved;
        std::vector<std::string> texts;
        // The saved mode's row, or the last row before it when it is not listed. With only 32 bits
        // the rows are 1024 x 768 and 1920 x 1080; a saved 1920 x 1080 x 16 falls between them and
        // gives 0.
        int32_t savedIndex;  // -7: left as it was
        const char* name;
    } cases[] = {
        {"the filter: 664..1440 high, 2048 wide, 16 or 32 bits", {Device("first", wide)}, 0, false,
         {1920, 1080, 32},
         {"1024 x 768 x 16", "1024 x 768 x 32", "1920 x 1080 x 16", "1920 x 1080 x 32"}, 3, "first"},
        {"only 32 bits: a saved 16-bit mode lands on the entry before it", {Device("first", wide)}, 0, true,
         {1920, 1080, 16}, {"1024 x 768 x 32", "1920 x 1080 x 32"}, 0, "first"},
        {"a saved mode before any listed one changes nothing", {Device("first", wide)}, 0, false, {800, 600, 16},
         {"1024 x 768 x 16", "1024 x 768 x 32", "1920 x 1080 x 16", "1920 x 1080 x 32"}, -7, "first"},
        {"unusable devices are not counted",
         {Device("off", wide, 0), Device("first", {}), Device("second", {{1024, 768, 32, 0}})}, 1, false,
         {1024, 768, 32}, {"1024 x 768 x 32"}, 0, "second"},
        {"a device without a listed height lists nothing", {Device("small", {{800, 600, 32, 0}})}, 0, false,
         {800, 600, 32}, {}, -7, "small"},
        {"a device index past the list finds no device", {Device("first", wide)}, 3, false, {1024, 768, 16}, {}, -7,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No row has the index -7, so an output the builder leaves alone can be told from a real
        // 0.
        int32_t savedIndex = -7, selected = -7;
        const GraphicModeList list = BuildGraphicModeList(c.devices.data(), static_cast<int>(c.devices.size()),
                                                          c.device, c.depth32Only, c.saved, savedIndex, selected);
        EXPECT_EQ(list.texts, c.texts);
        EXPECT_EQ(list.modes.size(), c.texts.size());
        EXPECT_EQ(savedIndex, c.savedIndex);
        EXPECT_EQ(selected, c.savedIndex);
        EXPECT_EQ(list.deviceName, c.name);
    }
}

// Kind 0 means nothing to apply, 1 a quality change that takes effect at once, 2 a change of
// device, mode or full screen that needs a restart.
TEST(GraphicModeListTest, TheApplyKindFollowsWhatChanged) {
    // These values differ from everything the cases assign; a case that assigned an equal value
    // would change nothing and yield 0.
    const GraphicChoices saved{1, 2, false, 2, 2, true, false};
    const struct Case {
        const char* what;
        std::function<void(GraphicChoices&)> change;
        int kind;
    } cases[] = {
        {"nothing", [](GraphicChoices&) {}, 0},
        {"the sprite quality", [](GraphicChoices& c) { c.spriteMode = 0; }, 1},
        {"the texture quality", [](GraphicChoices& c) { c.textureMode = 1; }, 1},
        {"the exclusive mouse", [](GraphicChoices& c) { c.mouseExclusive = false; }, 1},
        {"trilinear filtering", [](GraphicChoices& c) { c.trilinear = true; }, 1},
        {"the device", [](GraphicChoices& c) { c.device = 0; }, 2},
        {"the mode", [](GraphicChoices& c) { c.mode = 3; }, 2},
        {"full screen", [](GraphicChoices& c) { c.fullScreen = true; }, 2},
        {"the mode wins over the texture quality",
         [](GraphicChoices& c) {
             // Both groups change here, and the answer is the higher kind 2, not a sum or the last
             // change.
             c.mode = 0;
             c.textureMode = 0;
         },
         2},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so changes do not pile up from one case to the next.
        GraphicChoices chosen = saved;
        c.change(chosen);
        EXPECT_EQ(GraphicApplyKind(chosen, saved), c.kind) << c.what;
    }
    // A higher quality mode means a smaller divisor, halving at each step: 4, 2, 1.
    EXPECT_EQ(TextureDivisorOf(0), 4);
    EXPECT_EQ(TextureDivisorOf(1), 2);
    EXPECT_EQ(TextureDivisorOf(2), 1);
}

// Adds a run inside a game mode for tests that press Apply or Reset, since these open a modal box
// that needs frames and an answer. Tests without a box use Play instead.
class GraphicSettingsWindowTest : public GraphicSettingsTest {
protected:
    // Runs body in a stand-in game mode whose frames answer every modal box.
    void InGame(const std::function<void()>& body) {
        // The reset gives a new window manager, so the screen size is set again before the body
        // opens a window.
        UIWindowMgr::ResetInstance();
        UIWindowMgr::GetInstance().SetScreenSize(renderer->width, renderer->height);
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* {
            return new tal::test::StandInGameMode(
                body,
                [this] {
                    Frame();
                    // The frame runs first, so a box is up for a frame before it is answered. The
                    // count rises for every such frame, so an expected 1 also shows that the
                    // answer closed the box at once.
                    if (UIWindowMgr::GetInstance().GetModal()) {
                        ++boxes;
                        UIWindowMgr::GetInstance().SetModalResult(answer);
                    }
                },
                &modeMessages);
        });
        GetModeMgr().Run(1, "frost_fild01");
        // The factory holds references to body and to this fixture; replacing the manager drops it
        // before they can go stale.
        GetModeMgr() = CModeMgr();
    }
    // Set this before calling InGame. The box count and the mode messages add up over several
    // calls, so a looping test clears the ones it checks.
    int answer = UIFrameWnd::kOkId;
    int boxes = 0;
    std::vector<tal::test::SentModeMsg> modeMessages;
};

// A bar message answers the distance really moved, not the one asked for. From 100 a move of 50
// would reach 150, stops at 127 and answers 27; from 20 a move of -200 stops at 0 and answers -20.
TEST_F(GraphicSettingsWindowTest, TheVolumeBarsStayWithin0And127AndAnswerWhatMoved) {
    const struct Case {
        bool music;
        int start, amount, answered, after;
    } cases[] = {
        {true, 100, 10, 10, 110}, {true, 100, 50, 27, 127}, {true, 20, -200, -20, 0},
        {false, 100, -30, -30, 70}, {false, 120, 9, 7, 127}, {false, 3, -4, -3, 0},
    };
    Play([&] {
        UIGraphicSettingWnd* w = Open();
        ASSERT_NE(w, nullptr);
        CSoundMgr& sound = *CSoundMgr::GetInstance();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (c.music ? "music " : "effects ") << c.start << " + " << c.amount);
            // Both volumes get the start value, so the same case layout serves either bar.
            sound.SetStreamVolume(c.start);
            sound.SetEffectVolume(c.start);
            UIWindow* bar = c.music ? static_cast<UIWindow*>(w->musicBar) : w->effectBar;
            EXPECT_EQ(w->SendMsg(bar, UIScrollBar::kMsgScrollH, c.amount), c.answered);
            EXPECT_EQ(c.music ? sound.GetStreamVolume() : sound.GetEffectVolume(), c.after);
            if (c.music) EXPECT_EQ(sound.GetStreamTargetVolume(), c.after) << "the fade target follows";
            // The bar has to show the limited volume as well, or it would drift away from the
            // sound manager.
            EXPECT_EQ(static_cast<UIScrollBar*>(bar)->position, c.after);
        }
        // The arrows move one step.
        sound.SetStreamVolume(127);
        // At 127 a step to the right has no room and answers 0; the step to the left then gives
        // 126.
        EXPECT_EQ(w->SendMsg(w->musicBar, UIScrollBar::kMsgPageRight), 0);
        EXPECT_EQ(w->SendMsg(w->musicBar, UIScrollBar::kMsgPageLeft), -1);
        EXPECT_EQ(sound.GetStreamVolume(), 126);
    });
}

// Makes the same four quality changes twice, refusing the box first and accepting it second. A
// refusal must leave the stored options and the globals at their reset values.
TEST_F(GraphicSettingsWindowTest, QualityChangesAreStoredOnlyWhenTheAnswerIsYes) {
    for (const int reply : {UIFrameWnd::kCancelId, UIFrameWnd::kOkId}) {
        SCOPED_TRACE(reply);
        ResetState();
        answer = reply;
        InGame([&] {
            UIGraphicSettingWnd* w = Open();
            ASSERT_NE(w, nullptr);
            w->SendMsg(nullptr, UITabControl::kMsgTab, 1);
            // The button is hidden by giving it a negative x, so the sign of x tells whether it is
            // shown.
            EXPECT_LT(w->applyButton->x, 0) << "nothing to apply yet";
            // The texture bar starts at 2, so a move of -5 stops at 0 and answers -2. The sprite
            // bar below goes from 2 to 1.
            EXPECT_EQ(w->SendMsg(w->textureBar, UIScrollBar::kMsgScrollH, -5), -2) << "0..2";
            EXPECT_EQ(w->SendMsg(w->spriteBar, UIScrollBar::kMsgPageLeft), -1);
            w->trilinearBox->SetCheck(1);
            w->mouseBox->SetCheck(0);
            // Sets are made on the boxes directly, so the button is refreshed by hand here; the
            // returned number is the apply kind.
            EXPECT_EQ(w->UpdateApplyButton(), 1);
            EXPECT_GT(w->applyButton->x, 0) << "Apply stands left of Close";
            EXPECT_LT(w->applyButton->x, w->closeButton->x);
            w->SendMsg(w->applyButton, 6, UIGraphicSettingWnd::kApplyId);
            // Once stored, the saved values equal the chosen ones and the kind falls back to 0.
            if (reply == UIFrameWnd::kOkId) EXPECT_EQ(w->UpdateApplyButton(), 0) << "all stored";
        });
        const OptionBlock& o = GetGameState().m_options;
        const bool yes = reply == UIFrameWnd::kOkId;
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(o.display.textureMode, yes ? 0 : 2);
        // Texture mode 0 means divisor 4, and the option block and the global used for loading
        // must agree on it.
        EXPECT_EQ(o.display.textureDivisor, yes ? 4 : 1);
        EXPECT_EQ(TextureReductionDivisor, yes ? 4 : 1);
        EXPECT_EQ(o.display.spriteMode, yes ? 1 : 2);
        // Sprite mode 1 halves the height only; mode 2, kept after a refusal, halves neither side.
        EXPECT_EQ(HalveSpriteHeight.load(), yes ? 1 : 0);
        EXPECT_EQ(HalveSpriteWidth.load(), 0);
        EXPECT_EQ(o.display.trilinear, yes ? 1 : 0);
        EXPECT_EQ(GetSetupSettings().trilinearFilter, yes ? 1u : 0u);
        EXPECT_EQ(o.mouseExclusive, yes ? 0 : 1);
        // Quality changes apply while the game runs: no restart is requested and the mode gets no
        // message.
        EXPECT_FALSE(IsRestartRequested());
        EXPECT_TRUE(modeMessages.empty());
        boxes = 0;
    }
}

// Changes the mode, full screen and the texture quality together and presses Apply once. Only the
// first two are stored, because kind 2 leaves the quality group alone.
TEST_F(GraphicSettingsWindowTest, ANewModeIsStoredAloneAndRestartsTheClient) {
    InGame([&] {
        UIGraphicSettingWnd* w = Open();
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, UITabControl::kMsgTab, 1);
        // From the first device's seven modes the two of 800 x 600 are too low and 2560 x 1440 is
        // too wide. The order matters, since the pick below is by row.
        ASSERT_EQ(w->modeTexts, (std::vector<std::string>{"1024 x 768 x 16", "1024 x 768 x 32", "1280 x 1024 x 32",
                                                          "1920 x 1080 x 32"}));
        w->SendMsg(w->modeSelector, 6, UIGraphicSettingWnd::kModeSelectorId);
        UIWindow* list = UIWindowMgr::GetInstance().GetWindow(26);
        ASSERT_NE(list, nullptr) << "the resolution list drops down";
        EXPECT_EQ(list->width, UIGraphicSettingWnd::kSelectorWidth);
        EXPECT_EQ(list->height, 64);
        // The list reports the picked row, counted from 0: row 3 is 1920 x 1080 x 32.
        w->SendMsg(list, 39, 3);
        w->SendMsg(w->textureBar, UIScrollBar::kMsgPageLeft);
        w->fullScreenBox->SetCheck(1);
        // The texture change alone would give 1; the new mode and full screen raise it to 2.
        EXPECT_EQ(w->UpdateApplyButton(), 2);
        w->SendMsg(w->applyButton, 6, UIGraphicSettingWnd::kApplyId);
    });
    const DisplaySettings& d = GetGameState().m_options.display;
    EXPECT_EQ(boxes, 1);
    // The field holds the row of the chosen mode, not a number of modes.
    EXPECT_EQ(d.modeCnt, 3);
    EXPECT_EQ(d.width, 1920);
    EXPECT_EQ(d.height, 1080);
    EXPECT_EQ(d.bitPerPixel, 32);
    EXPECT_EQ(d.fullScreen, 1);
    EXPECT_EQ(d.textureMode, 2) << "quality waits for its own Apply";
    EXPECT_EQ(GetSetupSettings().deviceName, "OpenGL 3.3");
    EXPECT_TRUE(IsRestartRequested());
    // Exactly one message must reach the mode; a second one would fail the comparison.
    EXPECT_EQ(modeMessages, (std::vector<tal::test::SentModeMsg>{{2, 0}})) << "the mode quits";
}

// Picks the second device, whose modes are all too low to be listed, and applies it with both
// answers. There is then no mode to take a size from, so the earlier width and height must
// survive.
TEST_F(GraphicSettingsWindowTest, ADeviceWithoutListedModesKeepsTheSavedSizeAndARefusalChangesNothing) {
    for (const int reply : {UIFrameWnd::kCancelId, UIFrameWnd::kOkId}) {
        ResetState();
        answer = reply;
        InGame([&] {
            UIGraphicSettingWnd* w = Open();
            ASSERT_NE(w, nullptr);
            w->SendMsg(nullptr, UITabControl::kMsgTab, 1);
            ASSERT_EQ(w->deviceNames.size(), 2u);
            w->SendMsg(w->deviceSelector, 6, UIGraphicSettingWnd::kDeviceSelectorId);
            // Row 1 is the second device. The drop-down has the same window id 26 as the
            // resolution list.
            w->SendMsg(UIWindowMgr::GetInstance().GetWindow(26), 39, 1);
            EXPECT_TRUE(w->modeTexts.empty()) << "nothing of 664..1440 pixels high";
            w->SendMsg(w->applyButton, 6, UIGraphicSettingWnd::kApplyId);
        });
        const DisplaySettings& d = GetGameState().m_options.display;
        const bool yes = reply == UIFrameWnd::kOkId;
        // The field holds the index of the chosen device, so 0 after a refusal is the first
        // device.
        EXPECT_EQ(d.deviceCnt, yes ? 1 : 0);
        EXPECT_EQ(GetSetupSettings().deviceName, yes ? "OpenGL 3.3" : "");
        // The size is 1024 x 768 from the reset option block with either answer.
        EXPECT_EQ(d.width, 1024);
        EXPECT_EQ(d.height, 768);
        EXPECT_EQ(IsRestartRequested(), yes);
        EXPECT_EQ(modeMessages.size(), yes ? 1u : 0u);
        // Messages add up across passes, so they are cleared before the next one is counted.
        modeMessages.clear();
    }
}

// Checks and unchecks each box and reads the value back from its owner: the script toggles, the
// sound manager, the view distance or the option block.
TEST_F(GraphicSettingsWindowTest, EachOptionBoxStoresWhereItsOwnerKeepsIt) {
    CSoundMgr& sound = *CSoundMgr::GetInstance();
    const OptionBlock& o = GetGameState().m_options;
    const struct Case {
        int box;  // index of the first tab's boxes
        std::function<int()> stored;
        // The expected values are not always 1 and 0: the aura boxes hide something, so checked
        // stores 0. Box 12 has two rows because it changes both the view distance, 480 or 400, and
        // its own option.
        int whenChecked, whenUnchecked;
    } cases[] = {
        {0, [&] { return toggles.values["/snap"]; }, 1, 0},
        {3, [&] { return toggles.values["/fog"]; }, 1, 0},
        {4, [&] { return toggles.values["/aura"]; }, 0, 1},
        {5, [&] { return toggles.values["/aura2"]; }, 0, 1},
        {9, [&] { return toggles.values["/noshift"]; }, 1, 0},
        {10, [&] { return sound.musicOn; }, 1, 0},
        {11, [&] { return sound.effectsOn; }, 1, 0},
        {12, [&] { return static_cast<int>(g_outdoorViewMaxDistance); }, 480, 400},
        {12, [&] { return o.zoomOut; }, 1, 0},
        {13, [&] { return o.extendDamage; }, 1, 0},
        {14, [&] { return o.showMapName; }, 1, 0},
    };
    Play([&] {
        UIGraphicSettingWnd* w = Open();
        ASSERT_NE(w, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.box);
            UICheckBox* box = w->switches[static_cast<size_t>(c.box)];
            ASSERT_GT(box->x, 0) << "on the first tab";
            // Checking comes before unchecking, so the second value can't pass merely because
            // nothing was written after the first.
            box->SetCheck(1);
            EXPECT_EQ(c.stored(), c.whenChecked);
            box->SetCheck(0);
            EXPECT_EQ(c.stored(), c.whenUnchecked);
        }
        // The aura boxes show the option inverted.
        toggles.values["/aura"] = 0;
        // Message 23 makes the window read the toggles again; the stored 0 has to turn up as a
        // checked box.
        w->SendMsg(nullptr, 23);
        EXPECT_EQ(w->switches[4]->state, 1);
        sound.buttonSoundOnly = 1;
        w->switches[11]->SetCheck(1);
        EXPECT_EQ(sound.buttonSoundOnly, 0) << "sound on lifts the button-only restriction";
    });
}

// Presses Reset with toggles and volume away from their defaults. A refusal must keep them, an
// acceptance must bring back the defaults in the stored values and in the boxes.
TEST_F(GraphicSettingsWindowTest, TheFrameOptionTellsTheChatAndResetAsksFirst) {
    for (const int reply : {UIFrameWnd::kCancelId, UIFrameWnd::kOkId}) {
        ResetState();
        answer = reply;
        // Each value is the opposite of its default, so a reset shows in all three. The lightmap
        // toggle is left out on purpose and reads as 0 below unless the reset writes it.
        toggles.values = {{"/fog", 0}, {"/snap", 1}, {"/bgm", 0}};
        InGame([&] {
            UIGraphicSettingWnd* w = Open();
            ASSERT_NE(w, nullptr);
            w->SendMsg(nullptr, UITabControl::kMsgTab, 1);
            w->emblemFrameBox->SetCheck(1);
            EXPECT_EQ(GetGameState().m_options.emblemFrame, 1);
            w->SendMsg(nullptr, UITabControl::kMsgTab, 0);
            CSoundMgr::GetInstance()->SetStreamVolume(5);
            w->SendMsg(w->resetButton, 6, UIGraphicSettingWnd::kResetId);
            EXPECT_EQ(w->switches[3]->state, reply == UIFrameWnd::kOkId ? 1 : 0) << "fog's default is on";
        });
        const bool yes = reply == UIFrameWnd::kOkId;
        EXPECT_EQ(toggles.values["/fog"], yes ? 1 : 0);
        EXPECT_EQ(toggles.values["/snap"], yes ? 0 : 1);
        EXPECT_EQ(toggles.values["/bgm"], yes ? 1 : 0);
        EXPECT_EQ(toggles.values["/lightmap"], yes ? 1 : 0);
        // Reset puts the volume at 100; after a refusal the 5 set above stays.
        EXPECT_EQ(CSoundMgr::GetInstance()->GetStreamVolume(), yes ? 100 : 5);
        // Music is on in both passes: the 0 for "/bgm" was put into the toggle map only and never
        // reached the sound manager.
        EXPECT_EQ(CSoundMgr::GetInstance()->musicOn, 1);
        boxes = 0;
    }
}

// Hands the window a saved record and checks where it stands. The first record has the window's
// size and fits; the second is one pixel too wide; the third would reach 900 + 400 = 1300 on a
// 1024 wide screen. The last two fall back to 200, 200.
TEST_F(GraphicSettingsWindowTest, TheRecordIsKeptOnlyAtItsOwnSize) {
    const struct Case {
        UIWndInfo record;
        int x, y;
    } cases[] = {
        {{50, 60, 400, 350}, 50, 60},
        {{50, 60, 401, 350}, 200, 200},
        {{900, 60, 400, 350}, 200, 200},
    };
    // The window writes its record back when it closes: the records outlive it.
    UIWndInfo records[std::size(cases)];
    Play([&] {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            // The window of the previous case goes first, so every record meets a newly made one.
            UIWindowMgr::GetInstance().DeleteWindow(UIGraphicSettingWnd::kWindowId);
            Frame();
            UIWndInfo& record = records[i];
            record = c.record;
            UIGraphicSettingWnd* w = Open();
            ASSERT_NE(w, nullptr);
            // The window is given the address of the record, and StoreInfo below writes the moved
            // position back through it.
            w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&record));
            EXPECT_EQ(std::make_pair(w->x, w->y), std::make_pair(c.x, c.y));
            w->Move(120, 140);
            w->StoreInfo();
            EXPECT_EQ(std::make_pair(record.x, record.y), std::make_pair(120, 140));
        }
        // The last window is closed while the records and the device are still there, instead of
        // being left for TearDown.
        UIWindowMgr::GetInstance().DeleteWindow(UIGraphicSettingWnd::kWindowId);
        Frame();
    });
}

}  // namespace graphic_settings_test
