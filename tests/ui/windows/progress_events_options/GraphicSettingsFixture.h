/*
 * Rebuilds the global services the options window reads before each test and takes them down
 * afterwards. SetUp writes the sample files and message table, loads the table, lists the devices,
 * resets the options and starts a silent sound manager before it installs the toggle host. A test
 * then gets its window through Open. Options, restart flag, sprite halving and view distance are
 * process-wide, so ResetState runs on both sides of a test and again between the passes of looping
 * tests.
 */
#pragma once
// The options window on the headless device: the sample pictures, a message
// table of its own, a display of two devices, a silent sound manager and a
// script host that keeps the command toggles as the game mode does.
#include "3dlib/CTexture.h"
#include "3dlib/DeviceList.h"
#include "SampleGraphicSettingsAssets.h"
#include "SampleInterface.h"
#include "app/CSoundMgr.h"
#include "app/SetupSettings.h"
#include "app/WinMain.h"
#include "gamestate/CGameState.h"
#include "gamestate/ViewLimits.h"
#include "resource/CResMgr.h"
#include "resource/SpriteHalving.h"
#include "script/LuaHost.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/options/UIGraphicSettingWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace graphic_settings_test {

// The toggles by command word, as the game mode keeps them.
class ToggleHost : public tal::LuaHost {
public:
    // A word that was never set answers -1, which differs from a stored 0. Only the low byte of a
    // stored value comes back, so 256 would read as 0.
    int GetCmdOnOffValue(const std::string& command) override {
        const auto it = values.find(command);
        return it == values.end() ? -1 : it->second & 0xFF;
    }
    void SetCmdOnOff(const std::string& command, int value) override { values[command] = value; }
    std::map<std::string, int> values;
};

// Two devices as the platform would list them: the first offers the classic
// and wide sizes, the second only what the window does not list.
inline void ListTwoDevices() {
    // The list is emptied first because each call below adds one device to it.
    FreeDeviceList();
    EnumerateDevicesFrom({{800, 600, 16, 60}, {800, 600, 32, 60}, {1024, 768, 16, 60}, {1024, 768, 32, 60},
                          {1280, 1024, 32, 60}, {1920, 1080, 32, 60}, {2560, 1440, 32, 60}},
                         nullptr);
    EnumerateDevicesFrom({{640, 480, 32, 60}, {800, 600, 32, 60}}, nullptr);
}

// Tests reach the fixture's toggles directly, to preset what the window will read and to check
// what it wrote.
class GraphicSettingsTest : public tal::test::UIHarnessTest {
protected:
    GraphicSettingsTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be checked here before going on.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterProgressWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleGraphicSettingsAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(kTexts));
        LoadMsgStringTable(0);
        // Resources and bitmaps cached by an earlier test are dropped, so the window loads them
        // anew.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        ListTwoDevices();
        ResetState();
        SetupSettings silent;
        silent.soundMode = 0;
        CSoundMgr::DestroyInstance();
        ASSERT_TRUE(InitSoundMgr(silent));
        // The host is a member of this fixture and is passed by address, so TearDown unhooks it
        // before the member is destroyed.
        tal::SetLuaHost(&toggles);
    }
    void TearDown() override {
        tal::SetLuaHost(nullptr);
        CSoundMgr::DestroyInstance();
        ResetState();
        FreeDeviceList();
        UIWindowMgr::ResetInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // Besides the option block this resets the globals derived from it: divisor 1 goes with
    // texture mode 2, and 400 is the view distance with the zoom box unchecked. Toggles and sound
    // volumes are not touched.
    static void ResetState() {
        GetGameState().m_options = OptionBlock{};
        GetSetupSettings() = SetupSettings{};
        SetRestartFlag(false);
        TextureReductionDivisor = 1;
        tal::ApplySpriteMode(2);
        g_outdoorViewMaxDistance = 400.0f;
    }
    // Gives null when no window is made or it has another type, so callers assert the result
    // before using it.
    static UIGraphicSettingWnd* Open() {
        return dynamic_cast<UIGraphicSettingWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIGraphicSettingWnd::kWindowId));
    }

    inline static const std::map<int, std::string> kTexts = {
        {2374, "Options"}, {3163, "Game"}, {3164, "Display"}, {1497, "Skin"}, {278, "Snap"},
        {3179, "Fog/Aura"}, {3180, "Clicks"}, {1485, "Sound"}, {1495, "Music"}, {1496, "Effects"},
        {3509, "Camera"}, {1999, "All"}, {2000, "Skills"}, {2001, "Items"}, {3169, "Fog"},
        {3170, "Hide aura"}, {3171, "Hide aura 2"}, {3172, "Effects"}, {3173, "Light maps"},
        {2002, "No Ctrl"}, {3174, "No Shift"}, {3089, "On"}, {3576, "Big hits"}, {3577, "Map name"},
        {3181, "Device"}, {3182, "Resolution"}, {324, "Sprites"}, {325, "Textures"}, {3183, "Screen"},
        {3184, "Mouse"}, {1998, "Trilinear"}, {3177, "Full"}, {3178, "Exclusive"}, {3526, "Frames"},
        {3195, "Commands"}, {3090, "<Plain>"},
    };

    tal::test::TempDir dir{true};
    ToggleHost toggles;
};

}  // namespace graphic_settings_test
