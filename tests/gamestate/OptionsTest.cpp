/*
 * Checks that client options survive the trip between the live values and SaveData/OptionInfo.lua.
 * Small Lua scripts stand in for the game's data scripts. A save lets the scripts write the head
 * of the file and puts the client's option lines after it; a load runs the scripts, then the saved
 * file, then LoadOptions, which reads OptionInfoList through the script functions. The tests share
 * the game state, the view globals and a fake chat host, so they set or clear these before a load
 * to prove that a value came from disk. Limits, damaged files, quoting and line lengths are
 * covered as well.
 */
#include "gamestate/CGameState.h"
#include "gamestate/ChatOptionHost.h"
#include "gamestate/GameStateTestSupport.h"
#include "foundation/StringUtils.h"
#include "platform/Fs.h"
#include "resource/SpriteHalving.h"
#include "script/CLuaMgr.h"
#include "script/LuaTestSupport.h"
#include "gamestate/ViewLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace tal::test {
namespace {

// Stand-ins for the data scripts: the option queries answer from
// OptionInfoList, and the toggle section is two lines.
constexpr const char* kScripts = R"(
OptionInfoList = {}
function l_GetOptionValue(key)
  local v = OptionInfoList[key]
  if v == nil then return -1 end
  return v
end
function l_GetDefaultOptionValue(key)
  if key == "/fog" then return 1 end
  return -1
end
ToggleCalls = 0
function SetCmdOnOffList() ToggleCalls = ToggleCalls + 1 end
RewriteHead = true
Head = "-- toggles\r\nOptionInfoList = {}\r\n"
-- The game path, as the data scripts write it.
function SaveToFileCmdOnOffValueEx(n)
  if not RewriteHead then return end
  local f = io.open("SaveData\\OptionInfo.lua", "wb")
  if f then f:write(Head) f:close() end
end
)";

// Must stay equal to Head in kScripts once Lua has decoded its escapes. The raw string hands the
// backslashes to Lua, while here the C++ compiler turns them into CR and LF. If the two drift
// apart, the check that a saved file starts with the head fails.
constexpr const char* kHead = "-- toggles\r\nOptionInfoList = {}\r\n";

// Each test gets a new fixture, and with it a new chatHost and a new SaveData folder. SaveOptions
// needs a Lua state that already has the scripts, because the head of the file is written by a
// script function; tests therefore call FreshLua or LoadFromDisk before they save.
class OptionsTest : public GameStateTest {
protected:
    // The base set-up comes first because dir_ is used right after it. The folder is made here
    // since Lua's io.open creates a file but not the folder above it, and a missing folder would
    // make the script skip the head without an error.
    void SetUp() override {
        GameStateTest::SetUp();
        dir_.Write("OptionScripts.lua", kScripts);
        platform::MakeDirectory("SaveData");
    }

    CGameState& State() { return GetGameState(); }

    // A fresh main state with the scripts, as at the next start.
    CLuaMgr& FreshLua() {
        // LoadLuaDataFiles runs before the manager is fetched, so the reference belongs to the
        // state the test goes on with. Running the scripts again empties OptionInfoList and puts
        // ToggleCalls back to 0, so nothing leaks in from an earlier load.
        State().LoadLuaDataFiles();
        CLuaMgr& lua = *State().GetLuaMgr();
        lua.Init();
        EXPECT_TRUE(lua.LoadFile("OptionScripts", false, true));
        return lua;
    }

    // The start-up order: scripts, then the saved file, then the options.
    void LoadFromDisk() {
        // The saved file runs on top of the scripts, so its assignments win over the empty list
        // they create. When the file is absent or fails to run, that empty list remains, each
        // query answers -1, and LoadOptions falls back to its defaults.
        FreshLua().LoadFile("SaveData\\OptionInfo", false, true);
        State().GetLuaMgr()->ClearStack();
        State().LoadOptions();
    }

    // Puts the usual head before the given lines, so a hand-made file has the shape of a saved
    // one. Lines must be complete Lua statements, with their own line ends.
    void WriteOptionFile(const std::string& lines) { dir_.Write("SaveData/OptionInfo.lua", kHead + lines); }

    std::string ReadOptionFile() { return dir_.Read("SaveData/OptionInfo.lua"); }

    // Stands for the sound, skin, chat and window side of the client. Tests set its fields before
    // a save and read them after a load, so it serves as both source and destination of those
    // options.
    ChatOptionHost chatHost;
};

// No option file exists yet, so the script queries answer -1 and the expected numbers are the
// client's own defaults.
TEST_F(OptionsTest, FirstRunUsesTheDefaults) {
    LoadFromDisk();
    const OptionBlock& o = State().m_options;
    EXPECT_EQ(o.display.width, 1024);
    EXPECT_EQ(o.display.height, 768);
    EXPECT_EQ(o.display.bitPerPixel, 16);
    EXPECT_EQ(o.display.textureDivisor, 1);
    EXPECT_EQ(chatHost.clientWidth, 1024);
    EXPECT_EQ(chatHost.clientHeight, 768);
    EXPECT_EQ(chatHost.streamVolume, 100);
    EXPECT_EQ(chatHost.streamTarget, 100);
    EXPECT_EQ(chatHost.effectVolume, 100);
    EXPECT_EQ(chatHost.volume3d, 100);
    EXPECT_EQ(chatHost.skinName, "<Basic Skin>");
    EXPECT_TRUE(chatHost.canSetChatMode);
    EXPECT_FLOAT_EQ(g_outdoorViewLatitude, -45.0f);
    EXPECT_FLOAT_EQ(g_indoorViewLatitude, -45.0f);
    EXPECT_FLOAT_EQ(g_outdoorViewDistance, 300.0f);
    EXPECT_FLOAT_EQ(g_indoorViewDistance, 300.0f);
    EXPECT_FLOAT_EQ(g_outdoorViewMaxDistance, 400.0f);
    EXPECT_EQ(o.skipPriceCheckWarning, 1);
    EXPECT_EQ(o.showMenuIcon, 1);
    // The scripts start this counter at 0, so 1 means that the load path ran SetCmdOnOffList
    // exactly once.
    EXPECT_EQ(State().GetLuaMgr()->GetGlobalNumber("ToggleCalls"), 1);
    // The script's answer wins when it has one: "/fog" gives 1 although the fallback is 0. For
    // "/snap" it answers -1, which counts as no answer, so the caller's 7 comes back.
    EXPECT_EQ(State().GetDefaultOptionValue("/fog", 0), 1);
    EXPECT_EQ(State().GetDefaultOptionValue("/snap", 7), 7);
}

// Values are chosen to differ from what a reset leaves behind, then saved, wiped from memory and
// loaded again. A new option needs a line in each of the three parts, or the test says nothing
// about it.
TEST_F(OptionsTest, SaveThenLoadGivesTheSameValues) {
    FreshLua();
    // A reference into the game state, not a copy: the reset further down and the load both change
    // what it shows. The untouched values are kept in saved.
    OptionBlock& o = State().m_options;
    o.m_isShowWhisperWnd = 0;
    o.m_isShowWhisperWnd_Friend = 0;
    o.m_isPlayWhisperOpenSound = 0;
    o.m_isSimpleSkillWnd = 1;
    o.m_bShowSkillDescript = 1;
    o.m_bLockMouse = 1;
    o.channelCopId = 42;
    o.zoomOut = 1;
    o.m_bShowBattleFieldIcon = 0;
    o.mouseExclusive = 0;
    // The old size, 640 by 480, is set apart from the current 1280 by 1024 on purpose. Saving
    // writes the current size under the OLD_ keys too, so 640 and 480 must not come back.
    o.display = {1, 1, 1280, 1024, 640, 480, 32, 2, 5, 0, 1, 0};
    o.lockItemDropFromItemWnd = 1;
    o.skipPriceCheckWarning = 0;
    o.muteItemSellSound = 0;
    o.guildMemberListSort = 0;
    o.blockPrivateTab = 1;
    o.itemDefaultSort = 1;
    o.itemAscendingOrder = 1;
    o.itemDescendingOrder = 1;
    o.showMenuIcon = 0;
    o.emblemFrame = 1;
    o.extendDamage = 0;
    o.showMapName = 0;
    // The item windows' own bytes are what gets saved for them.
    State().m_inventoryFlags.dropLock = 1;
    State().m_shopFlags.vendingPriceCheck = 0;
    State().m_shopFlags.vendingSaleSoundFlag = 0;
    State().m_storageFlags.sortMode = {1, 1, 1};
    chatHost.streamTarget = 30;  // the player's choice
    chatHost.streamVolume = 4;   // where a fade-out left the music
    chatHost.effectVolume = 40;
    chatHost.skinName = "Dark";
    chatHost.canSetChatMode = false;
    chatHost.windowX = 12;
    chatHost.windowY = 34;
    g_outdoorViewLatitude = -30.0f;
    g_outdoorViewDistance = 450.0f;
    g_indoorViewLatitude = -40.5f;
    g_indoorViewDistance = 250.25f;
    const OptionBlock saved = o;

    State().SaveOptions();
    const std::string file = ReadOptionFile();
    // A search from the back limited to position 0 can match only at the very start, so this tests
    // that the file begins with the head.
    EXPECT_EQ(file.rfind(kHead, 0), 0u);
    // The price check line holds the inverse of the flags in memory: skipPriceCheckWarning and
    // vendingPriceCheck are both 0, and the file says 1. Floats are written with six decimals, so
    // -40.5 becomes -40.500000.
    for (const char* line : {"OptionInfoList[\"WIDTH\"] = 1280\r\n", "OptionInfoList[\"OLD_WIDTH\"] = 1280\r\n",
                             "OptionInfoList[\"OLD_HEIGHT\"] = 1024\r\n", "OptionInfoList[\"bWarningPriceCheck\"] = 1\r\n",
                             "OptionInfoList[\"Indoor_ViewLatitude\"] = -40.500000\r\n",
                             "OptionInfoList[\"SkinName\"] = \"Dark\"\r\n", "OptionInfoList[\"Window_XPos\"] = 12\r\n",
                             "OptionInfoList[\"/zoom\"] = 1\r\n", "OptionInfoList[\"Emblem Frame\"] = 1\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    // The scripts rewrite their section, so the file does not grow.
    State().SaveOptions();
    EXPECT_EQ(ReadOptionFile(), file);

    // Everything to be compared is wiped first. Without this the checks would pass on values that
    // had merely stayed in memory. canSetChatMode goes to true because false is the value expected
    // back.
    o = OptionBlock{};
    State().m_inventoryFlags = {};
    State().m_shopFlags = {};
    State().m_storageFlags = {};
    chatHost.streamVolume = chatHost.streamTarget = chatHost.effectVolume = chatHost.volume3d = 0;
    chatHost.skinName.clear();
    chatHost.canSetChatMode = true;
    g_outdoorViewLatitude = g_outdoorViewDistance = g_indoorViewLatitude = g_indoorViewDistance = 0.0f;
    LoadFromDisk();

    EXPECT_EQ(o.m_isShowWhisperWnd, saved.m_isShowWhisperWnd);
    EXPECT_EQ(o.m_isShowWhisperWnd_Friend, saved.m_isShowWhisperWnd_Friend);
    EXPECT_EQ(o.m_isPlayWhisperOpenSound, saved.m_isPlayWhisperOpenSound);
    EXPECT_EQ(o.m_isSimpleSkillWnd, saved.m_isSimpleSkillWnd);
    EXPECT_EQ(o.m_bShowSkillDescript, saved.m_bShowSkillDescript);
    EXPECT_EQ(o.m_bLockMouse, saved.m_bLockMouse);
    EXPECT_EQ(o.channelCopId, saved.channelCopId);
    EXPECT_EQ(o.zoomOut, saved.zoomOut);
    EXPECT_EQ(o.m_bShowBattleFieldIcon, saved.m_bShowBattleFieldIcon);
    EXPECT_EQ(o.mouseExclusive, saved.mouseExclusive);
    // The display fields are compared with literals, not with saved, because two kinds of field do
    // not return as they were set: the old size becomes 1280 by 1024, and the divisor follows from
    // the texture mode, where mode 1 gives 2.
    EXPECT_EQ(o.display.trilinear, 1);
    EXPECT_EQ(o.display.fullScreen, 1);
    EXPECT_EQ(o.display.width, 1280);
    EXPECT_EQ(o.display.height, 1024);
    EXPECT_EQ(o.display.oldWidth, 1280);
    EXPECT_EQ(o.display.oldHeight, 1024);
    EXPECT_EQ(o.display.bitPerPixel, 32);
    EXPECT_EQ(o.display.deviceCnt, 2);
    EXPECT_EQ(o.display.modeCnt, 5);
    EXPECT_EQ(o.display.spriteMode, 0);
    EXPECT_EQ(o.display.textureMode, 1);
    EXPECT_EQ(o.display.textureDivisor, 2);
    EXPECT_EQ(o.lockItemDropFromItemWnd, saved.lockItemDropFromItemWnd);
    EXPECT_EQ(o.skipPriceCheckWarning, saved.skipPriceCheckWarning);
    EXPECT_EQ(o.muteItemSellSound, saved.muteItemSellSound);
    EXPECT_EQ(o.guildMemberListSort, saved.guildMemberListSort);
    EXPECT_EQ(o.blockPrivateTab, saved.blockPrivateTab);
    EXPECT_EQ(o.itemDefaultSort, saved.itemDefaultSort);
    EXPECT_EQ(o.itemAscendingOrder, saved.itemAscendingOrder);
    EXPECT_EQ(o.itemDescendingOrder, saved.itemDescendingOrder);
    EXPECT_EQ(o.showMenuIcon, saved.showMenuIcon);
    EXPECT_EQ(State().m_inventoryFlags.dropLock, 1);
    EXPECT_EQ(State().m_shopFlags.vendingPriceCheck, 0);
    EXPECT_EQ(State().m_shopFlags.vendingSaleSoundFlag, 0);
    EXPECT_EQ(State().m_storageFlags.sortMode, (std::array<uint8_t, 3>{1, 1, 1}));
    EXPECT_EQ(o.emblemFrame, saved.emblemFrame);
    EXPECT_EQ(o.extendDamage, saved.extendDamage);
    EXPECT_EQ(o.showMapName, saved.showMapName);
    // The target of 30 is what was saved, not the 4 at which the fade stood, and the load sets
    // both volume and target from it. The 3D volume follows the effect volume, 40.
    EXPECT_EQ(chatHost.streamVolume, 30);
    EXPECT_EQ(chatHost.streamTarget, 30);
    EXPECT_EQ(chatHost.effectVolume, 40);
    EXPECT_EQ(chatHost.volume3d, 40);
    EXPECT_EQ(chatHost.skinName, "Dark");
    EXPECT_FALSE(chatHost.canSetChatMode);
    EXPECT_FLOAT_EQ(g_outdoorViewLatitude, -30.0f);
    EXPECT_FLOAT_EQ(g_outdoorViewDistance, 450.0f);  // "/zoom" allows 480
    EXPECT_FLOAT_EQ(g_indoorViewLatitude, -40.5f);
    EXPECT_FLOAT_EQ(g_indoorViewDistance, 250.25f);
    EXPECT_FLOAT_EQ(g_outdoorViewMaxDistance, 480.0f);
    // The window position is checked through the option query, not through the host: the loaded
    // list holds 12 and 34, and the fallback of 0 is not used.
    EXPECT_EQ(State().GetOptionValue("Window_XPos", 0), 12);
    EXPECT_EQ(State().GetOptionValue("Window_YPos", 0), 34);
}

// One option file and the state it must lead to. The pairs become lines of the file; the remaining
// fields are the values expected after the load, with defaults for options the case does not
// mention.
struct LoadCase {
    const char* what;
    std::vector<std::pair<const char*, double>> values;
    float outdoorLat, outdoorDist, indoorLat, indoorDist;
    int width, height;
};

// The cases pin these ranges: outdoor latitude -65 to -25, indoor latitude -55 to -35, indoor
// distance 230 to 300, outdoor distance 230 to 400, or to 480 with "/zoom". Too large a number is
// clamped, but one that means unset or does not fit a float gives the default: latitude -1 yields
// -45, not -25, and distance -1e300 yields 300, not 230. A bad width or height replaces both, so
// 1280 by 600 becomes 1024 by 768.
TEST_F(OptionsTest, LoadKeepsValuesInTheirLimits) {
    const LoadCase cases[] = {
        {"indoor_latitude_low", {{"Indoor_ViewLatitude", -80}}, -45, 300, -55, 300, 1024, 768},
        {"indoor_latitude_high", {{"Indoor_ViewLatitude", -20}}, -45, 300, -35, 300, 1024, 768},
        {"outdoor_latitude_high", {{"Outdoor_ViewLatitude", -10}}, -25, 300, -45, 300, 1024, 768},
        {"outdoor_latitude_low", {{"Outdoor_ViewLatitude", -70}}, -65, 300, -45, 300, 1024, 768},
        {"outdoor_far_without_zoom", {{"Outdoor_ViewDistance", 450}}, -45, 400, -45, 300, 1024, 768},
        {"outdoor_far_with_zoom", {{"Outdoor_ViewDistance", 450}, {"/zoom", 1}}, -45, 450, -45, 300, 1024, 768},
        {"outdoor_too_far_with_zoom", {{"Outdoor_ViewDistance", 900}, {"/zoom", 1}}, -45, 480, -45, 300, 1024, 768},
        {"distances_too_near", {{"Outdoor_ViewDistance", 10}, {"Indoor_ViewDistance", 229}}, -45, 230, -45, 230,
         1024, 768},
        {"indoor_too_far", {{"Indoor_ViewDistance", 400}}, -45, 300, -45, 300, 1024, 768},
        {"height_600", {{"WIDTH", 1280}, {"HEIGHT", 600}}, -45, 300, -45, 300, 1024, 768},
        {"height_664_stays", {{"WIDTH", 800}, {"HEIGHT", 664}}, -45, 300, -45, 300, 800, 664},
        {"negative_height", {{"WIDTH", 1280}, {"HEIGHT", -5}}, -45, 300, -45, 300, 1024, 768},
        {"zero_width", {{"WIDTH", 0}, {"HEIGHT", 900}}, -45, 300, -45, 300, 1024, 768},
        {"unset_is_default", {{"Outdoor_ViewLatitude", -1}, {"WIDTH", -1}}, -45, 300, -45, 300, 1024, 768},
        {"float_beyond_float", {{"Indoor_ViewLatitude", 1e300}, {"Outdoor_ViewDistance", -1e300}}, -45, 300, -45,
         300, 1024, 768},
    };
    for (const LoadCase& c : cases) {
        std::string lines;
        // Seventeen significant digits carry a double through text without loss, and %g keeps
        // 1e300 short. Keys are inserted as they are, so they must not contain quotes or
        // backslashes.
        for (const auto& [key, value] : c.values) lines += "OptionInfoList[\"" + std::string(key) + "\"] = " +
                                                           FormatString("%.17g", value) + "\r\n";
        WriteOptionFile(lines);
        LoadFromDisk();
        EXPECT_FLOAT_EQ(g_outdoorViewLatitude, c.outdoorLat) << c.what;
        EXPECT_FLOAT_EQ(g_outdoorViewDistance, c.outdoorDist) << c.what;
        EXPECT_FLOAT_EQ(g_indoorViewLatitude, c.indoorLat) << c.what;
        EXPECT_FLOAT_EQ(g_indoorViewDistance, c.indoorDist) << c.what;
        EXPECT_EQ(State().m_options.display.width, c.width) << c.what;
        EXPECT_EQ(State().m_options.display.height, c.height) << c.what;
        // The host must be given the corrected size, not the one read from the file.
        EXPECT_EQ(chatHost.clientWidth, c.width) << c.what;
    }
}

// Sizes in the damaged files, such as 800 by 700, would pass the limits if they were read. Getting
// 1024 by 768 therefore shows that the file's content was not used. The scripts have already made
// an empty list, so a file that stops early still leaves something to query. The NUL case passes
// its length, 19 characters and 3 NULs, because a plain C string would end at the first NUL.
TEST_F(OptionsTest, DamagedFilesGiveTheDefaults) {
    const std::pair<const char*, std::string> files[] = {
        {"precompiled", CompileLua("OptionInfoList = { WIDTH = 800, HEIGHT = 700 }")},
        {"syntax", "OptionInfoList[ = = \x01\xff"},
        {"runtime_error", "error('x') OptionInfoList = { WIDTH = 800, HEIGHT = 700 }"},
        {"not_numbers", "OptionInfoList = {} OptionInfoList['WIDTH'] = 'abc' OptionInfoList['HEIGHT'] = {}"
                        " OptionInfoList['Outdoor_ViewLatitude'] = 0/0 OptionInfoList['Indoor_ViewDistance'] = 1/0"},
        {"list_not_a_table", "OptionInfoList = 5"},
        {"empty", ""},
        {"nul_bytes", std::string("OptionInfoList = {}\0\0\0", 22)},
    };
    for (const auto& [what, bytes] : files) {
        dir_.Write("SaveData/OptionInfo.lua", bytes);
        LoadFromDisk();
        EXPECT_EQ(State().m_options.display.width, 1024) << what;
        EXPECT_EQ(State().m_options.display.height, 768) << what;
        EXPECT_FLOAT_EQ(g_outdoorViewLatitude, -45.0f) << what;
        EXPECT_FLOAT_EQ(g_indoorViewDistance, 300.0f) << what;
    }
}

// A skin name is free text that ends up inside a Lua string literal, so quotes, backslashes, line
// ends and NULs must be escaped on saving. Each name has to come back byte for byte, and the
// global that some of them try to set must stay unset, which GetGlobalNumber reports as -1. The
// NUL name is split into two literals so that the digit after \0 is not read as part of the octal
// escape.
TEST_F(OptionsTest, SkinNameCannotInjectCode) {
    FreshLua();
    const std::string names[] = {
        "x\" Injected = 1 y = \"",
        "x\"] = 1 Injected = 1 --",
        "a\\\" Injected = 1 --",
        "line\r\nInjected = 1\n",
        std::string("nul\0" "1 Injected = 1", 18),
        "\xB1\xE2\xBA\xBB \\ ]]",
    };
    for (const std::string& name : names) {
        chatHost.skinName = name;
        State().SaveOptions();
        // Cleared so that an equal name afterwards can only come from the file. The load also
        // leaves a fresh state with the scripts, ready for the next name's save.
        chatHost.skinName.clear();
        LoadFromDisk();
        EXPECT_EQ(chatHost.skinName, name);
        EXPECT_EQ(State().GetLuaMgr()->GetGlobalNumber("Injected"), -1) << name;
        State().GetLuaMgr()->ClearStack();
    }
}

// The writers append one whole line to the string they are given, so the calls add up in order.
// NaN and infinity are written as -1, the value a load treats as unset, because their printed
// forms are not Lua numbers. Quotes are escaped in keys as well as in string values.
TEST_F(OptionsTest, OptionLines) {
    std::string file;
    CGameState::WriteOptionFloat(file, "key", 0.5f);
    CGameState::WriteOptionFloat(file, "nan", std::numeric_limits<float>::quiet_NaN());
    CGameState::WriteOptionFloat(file, "inf", -std::numeric_limits<float>::infinity());
    CGameState::WriteOptionInt(file, "int", -7);
    CGameState::WriteOptionString(file, "s", "a\"b");
    CGameState::WriteOptionInt(file, "k\"ey", 1);
    EXPECT_EQ(file,
              "OptionInfoList[\"key\"] = 0.500000\r\n"
              "OptionInfoList[\"nan\"] = -1.000000\r\n"
              "OptionInfoList[\"inf\"] = -1.000000\r\n"
              "OptionInfoList[\"int\"] = -7\r\n"
              "OptionInfoList[\"s\"] = \"a\\\"b\"\r\n"
              "OptionInfoList[\"k\\\"ey\"] = 1\r\n");
}

TEST_F(OptionsTest, TheClientsLinesAreSavedWhenTheScriptsWriteNoSection) {
    // Scripts that write no section, into an empty folder or none at all:
    // the client's lines make the file, and the next start reads them back.
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "empty folder" : "no folder");
        // Both the file and the folder go first, since the second pass would otherwise find what
        // the first one saved. With no folder, the save has to create it itself.
        platform::RemoveFile("SaveData\\OptionInfo.lua");
        platform::RemoveDirectory("SaveData");
        if (folder) platform::MakeDirectory("SaveData");
        FreshLua();
        // Makes the script's save function return before it opens the file, so the head is not
        // written.
        luaL_dostring(State().GetLuaMgr()->GetState(), "RewriteHead = false");
        State().m_options.zoomOut = 1;
        State().m_options.channelCopId = 9;
        State().SaveOptions();
        EXPECT_EQ(ReadOptionFile().rfind("OptionInfoList[\"Trilinear\"] = ", 0), 0u) << "no head before the lines";
        State().m_options = OptionBlock{};
        // This file has no OptionInfoList = {} of its own. Its lines still work because the
        // scripts, which run before it, have created the table.
        LoadFromDisk();
        EXPECT_EQ(State().m_options.zoomOut, 1);
        EXPECT_EQ(State().m_options.channelCopId, 9);
        EXPECT_FLOAT_EQ(g_outdoorViewMaxDistance, 480.0f);
    }
    EXPECT_TRUE(Boxes().empty());
}

// With RewriteHead off the script does not touch the file, so SaveOptions meets all 5 MiB
// (5,242,880 bytes) of it. Left on, the script would open it for writing and cut it down to the
// head before the client looked at its size.
TEST_F(OptionsTest, AnOversizedFileIsLeftAndNoTemporaryStays) {
    FreshLua();
    // A file far larger than any the client writes is left as it is.
    luaL_dostring(State().GetLuaMgr()->GetState(), "RewriteHead = false");
    const std::string huge(5u << 20, '-');
    dir_.Write("SaveData/OptionInfo.lua", huge);
    State().SaveOptions();
    EXPECT_EQ(ReadOptionFile().size(), huge.size());

    // The file is replaced whole: no temporary file stays behind.
    luaL_dostring(State().GetLuaMgr()->GetState(), "RewriteHead = true");
    // The script now replaces the large file with the short head, so this save goes through.
    State().SaveOptions();
    EXPECT_EQ(platform::ListFolder("SaveData", "*.*"), std::vector<std::string>{"OptionInfo.lua"});
}

// Follows each set of view values through save, load, save, load and save. The first load may
// change them; the second must not. Example: outdoor distance 470 without zoom loads as 400 and
// stays 400, whereas with zoom it is inside the limit of 480 and is kept.
TEST_F(OptionsTest, ValuesBeyondTheLimitsSaveAndLoadToTheirClamps) {
    // The game mode copies the camera into the view values unclamped; the
    // next load clamps them, and from then on they save and load unchanged.
    struct Case {
        const char* what;
        int zoom;
        float outdoorLat, outdoorDist, indoorLat, indoorDist;
        float expectOutdoorLat, expectOutdoorDist, expectIndoorLat, expectIndoorDist;
    };
    const Case cases[] = {
        {"inside", 0, -30, 350, -40, 250, -30, 350, -40, 250},
        {"too_steep", 0, -90, 300, -80, 300, -65, 300, -55, 300},
        {"too_flat", 0, 0, 300, -20, 300, -25, 300, -35, 300},
        {"too_near", 0, -45, 1, -45, -300, -45, 230, -45, 230},
        {"too_far", 0, -45, 470, -45, 310, -45, 400, -45, 300},
        {"far_with_zoom", 1, -45, 470, -45, 310, -45, 470, -45, 300},
        {"beyond_zoom", 1, -45, 1e6f, -45, 1e6f, -45, 480, -45, 300},
    };
    for (const Case& c : cases) {
        FreshLua();
        // The zoom option has to be saved along with the distance, because it decides the upper
        // limit applied on loading.
        State().m_options.zoomOut = c.zoom;
        g_outdoorViewLatitude = c.outdoorLat;
        g_outdoorViewDistance = c.outdoorDist;
        g_indoorViewLatitude = c.indoorLat;
        g_indoorViewDistance = c.indoorDist;
        State().SaveOptions();
        LoadFromDisk();
        // A copy of the globals after the first load, in the order outdoor latitude and distance,
        // indoor latitude and distance. The second load overwrites the globals and is compared
        // with this.
        const float loaded[] = {g_outdoorViewLatitude, g_outdoorViewDistance, g_indoorViewLatitude,
                                g_indoorViewDistance};
        EXPECT_FLOAT_EQ(loaded[0], c.expectOutdoorLat) << c.what;
        EXPECT_FLOAT_EQ(loaded[1], c.expectOutdoorDist) << c.what;
        EXPECT_FLOAT_EQ(loaded[2], c.expectIndoorLat) << c.what;
        EXPECT_FLOAT_EQ(loaded[3], c.expectIndoorDist) << c.what;
        EXPECT_EQ(State().m_options.zoomOut, c.zoom) << c.what;

        // The first file comes from the values as the test set them, the second from the values
        // after loading. Only the second has to be repeated by a further load and save. The two
        // must equal each other just in the "inside" case, where no clamp has changed anything.
        const std::string first = ReadOptionFile();
        State().SaveOptions();
        const std::string second = ReadOptionFile();
        LoadFromDisk();
        State().SaveOptions();
        EXPECT_EQ(ReadOptionFile(), second) << c.what;
        EXPECT_FLOAT_EQ(g_outdoorViewLatitude, loaded[0]) << c.what;
        EXPECT_FLOAT_EQ(g_outdoorViewDistance, loaded[1]) << c.what;
        EXPECT_FLOAT_EQ(g_indoorViewLatitude, loaded[2]) << c.what;
        EXPECT_FLOAT_EQ(g_indoorViewDistance, loaded[3]) << c.what;
        if (std::string(c.what) == "inside") {
            EXPECT_EQ(second, first);
        }
    }
}

// The head may end without a line break, and the client's lines must still start on their own
// line. Glued to "-- toggles", the first option line would become part of the comment; glued to
// "Toggle = 1", it would make a malformed number and the file would not compile.
TEST_F(OptionsTest, OptionLinesFollowAnySectionTheScriptsWrite) {
    struct Case {
        const char* what;
        std::string head;
    };
    const Case cases[] = {
        {"usual", kHead},
        {"empty", ""},
        {"last_line_without_end", "-- toggles"},
        {"number_without_end", "Toggle = 1"},
        {"high_bytes_and_nul", std::string("-- \xB1\xE2\0\xFF\r\n", 9)},
    };
    for (const Case& c : cases) {
        FreshLua();
        lua_State* L = State().GetLuaMgr()->GetState();
        // Pushed with its length so that the head containing a NUL reaches the script whole. The
        // state is fetched anew in each pass because FreshLua has just set it up again.
        lua_pushlstring(L, c.head.data(), c.head.size());
        lua_setglobal(L, "Head");
        State().m_options.channelCopId = 77;
        chatHost.skinName = "Blue";
        State().SaveOptions();
        EXPECT_EQ(ReadOptionFile().rfind(c.head, 0), 0u) << c.what;

        State().m_options.channelCopId = 0;
        chatHost.skinName.clear();
        LoadFromDisk();
        EXPECT_EQ(State().m_options.channelCopId, 77) << c.what;
        EXPECT_EQ(chatHost.skinName, "Blue") << c.what;
    }
}

// Without a window there is no position to ask for, so -1 is written. The option query treats that
// as unset, and a later reader gets its own fallback instead of a position of -1.
TEST_F(OptionsTest, WithoutMainWindowThePositionIsLeftUnset) {
    FreshLua();
    chatHost.hasWindow = false;
    State().SaveOptions();
    EXPECT_NE(ReadOptionFile().find("OptionInfoList[\"Window_XPos\"] = -1\r\n"), std::string::npos);
}

// Sprite mode 0 halves both directions, mode 1 sets only the height flag, and the other values
// tried clear both. Texture modes 0 and 1 give divisors 4 and 2, and the others tried give 1.
TEST_F(OptionsTest, SpriteAndTextureModes) {
    struct Case {
        int spriteMode, widthBefore, expectWidth, expectHeight;
        int textureMode, divisor;
    };
    const Case cases[] = {
        {0, 0, 1, 1, 0, 4},
        {1, 1, 1, 1, 1, 2},  // the width flag keeps its earlier value
        {1, 0, 0, 1, 2, 1},
        {2, 1, 0, 0, 7, 1},
        {-3, 1, 0, 0, -1, 1},
    };
    for (const Case& c : cases) {
        // The flags are globals that outlast a load, so each case sets its own start. The width
        // start matters for mode 1, which leaves it alone: 1 stays 1 and 0 stays 0.
        HalveSpriteWidth = c.widthBefore;
        HalveSpriteHeight = 0;
        WriteOptionFile("OptionInfoList[\"SPRITEMODE\"] = " + std::to_string(c.spriteMode) +
                        "\r\nOptionInfoList[\"TEXTUREMODE\"] = " + std::to_string(c.textureMode) + "\r\n");
        LoadFromDisk();
        EXPECT_EQ(HalveSpriteWidth.load(), c.expectWidth) << c.spriteMode;
        EXPECT_EQ(HalveSpriteHeight.load(), c.expectHeight) << c.spriteMode;
        EXPECT_EQ(State().m_options.display.textureDivisor, c.divisor) << c.textureMode;
    }
    // Put back to 0 because the flags are shared by the whole process and would otherwise carry
    // over into later tests.
    HalveSpriteWidth = 0;
    HalveSpriteHeight = 0;
}

// No option file is written here, so the value can only come from the host's toggle. It is read on
// each load and replaces the earlier one: 1 after the first, 0 after the second.
TEST_F(OptionsTest, SnapMirrorFollowsTheGameModeToggle) {
    chatHost.monsterSnap = true;
    LoadFromDisk();
    EXPECT_EQ(State().m_options.monsterSnapNoSkill, 1);
    chatHost.monsterSnap = false;
    LoadFromDisk();
    EXPECT_EQ(State().m_options.monsterSnapNoSkill, 0);
}

TEST_F(OptionsTest, LinesLongerThanTheirBufferAreNotWritten) {
    // OptionInfoList["k"] = "..."\r\n is 26 bytes besides the text; a line
    // and its terminator fit 200 bytes.
    std::string file;
    // 173 characters and 26 others make 199, which with the terminator just fills the 200 bytes.
    // One more character drops the entire line rather than cutting it, since a cut line would lose
    // its closing quote and stop the whole file from compiling. The 5000 quotes would grow further
    // through escaping and are dropped too.
    CGameState::WriteOptionString(file, "k", std::string(173, 'x'));
    EXPECT_EQ(file.size(), 199u);
    CGameState::WriteOptionString(file, "k", std::string(174, 'x'));
    CGameState::WriteOptionString(file, "k", std::string(5000, '"'));
    EXPECT_EQ(file.size(), 199u);
}

}  // namespace
}  // namespace tal::test
