// The chat layout file: what is written, and what the game state's start-up
// loading makes of it again through the data's block reader, hostile
// captions included.
#include "SampleChatScripts.h"
#include "app/CMode.h"
#include "app/ShellHosts.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "platform/Fs.h"
#include "platform/Registry.h"
#include "script/CLuaMgr.h"
#include "support/TempDir.h"
#include "ui/windows/chat/ChatLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace layout_test {

using tal::chat::ChatLayoutBlock;

// Turns on the options listed in onKinds and leaves the others at their default. Kinds count from
// 0 while the file counts options from 1, so kind 21 is written as option22; a kind must lie
// within the options, as the index isn't checked.
ChatLayoutBlock Block(const std::string& name, std::vector<int> onKinds, int x = 0, int y = 0, int w = 0, int h = 0) {
    ChatLayoutBlock block;
    block.name = name;
    for (int kind : onKinds) block.options[static_cast<size_t>(kind)] = 1;
    block.x = x;
    block.y = y;
    block.width = w;
    block.height = h;
    return block;
}

// What the lists hold after a start-up load, in the writer's terms.
struct Loaded {
    bool canDrag = false;
    std::vector<ChatLayoutBlock> tabs, subWindows;
};

class ChatLayoutFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        // The registry has to be read again after the variable changes, or it would keep values
        // from outside the temporary folder.
        tal::platform::ReloadRegistry();
        const char* okTable = "function main() return true, \"good\" end\n";
        for (const char* file : {"System/PetEvolutionCln_true.lub", "System/PrivateAirplane_True.lub",
                                 "System/CheckAttendance.lub", "System/Achievement_list.lub"})
            dir_.Write(file, okTable);
        const std::string lua = "data/LuaFiles514/Lua Files/ChatWndInfo/";
        dir_.Write(lua + "ChatWndInfo.lua", std::string(tal::tools::kSampleChatLayout));
        // The two scripts work as a pair: the first is the default layout, used when the saved
        // file lacks its first block, and the second holds the functions that read the blocks.
        dir_.Write(lua + "ChatWndInfo_F.lua", std::string(tal::tools::kSampleChatLayoutReader));
        // Both handlers capture this and write to boxes, so TearDown must remove them before the
        // fixture is destroyed. Errors get an "Error: " prefix to tell them from notices.
        tal::SetNoticeBoxHandler([this](const std::string& caption, const std::string& text, int) {
            boxes.push_back(caption + ": " + text);
            return 1;
        });
        tal::SetErrorMsgHandler([this](const std::string& text, int) {
            boxes.push_back("Error: " + text);
            return 1;
        });
        tal::InstallShellHosts();
        // Under code page 949 a pair such as B0 A1 is one character, which the caption cutting
        // tests depend on.
        SetServiceCodePage(949);
    }
    void TearDown() override {
        // The game state outlives the fixture, so tabs left in it would reach the next test.
        GetGameState().m_chatTabs.Clear();
        tal::UninstallShellHosts();
        tal::SetErrorMsgHandler(nullptr);
        tal::SetNoticeBoxHandler(nullptr);
    }

    // The game state's start-up loading; the chat lists are the shell's game state's.
    Loaded Load() {
        // Emptied first, so that what is read back comes from this load alone.
        GetGameState().m_chatTabs.Clear();
        Loaded out;
        {
            // A fresh state gives each load its own Lua globals, so Pwned can't survive from an
            // earlier load. It ends with this block, which is why the drag switch and the number
            // are copied out here.
            CGameState state;
            state.LoadLuaDataFiles();
            out.canDrag = state.m_clientTables.canDragWnd != 0;
            pwned = state.GetLuaMgr()->GetGlobalNumber("Pwned");
            state.GetLuaMgr()->ClearStack();
        }
        out.tabs = tal::chat::ChatLayoutBlocksOf(GetGameState().m_chatTabs.ChatTabList);
        out.subWindows = tal::chat::ChatLayoutBlocksOf(GetGameState().m_chatTabs.SubChatWndList);
        return out;
    }

    static std::vector<std::string> Names(const std::vector<ChatLayoutBlock>& blocks) {
        std::vector<std::string> names;
        for (const ChatLayoutBlock& b : blocks) names.push_back(b.name);
        return names;
    }

    // The tests use relative paths such as SaveData/ChatWndInfo_U.lua both through this object and
    // through the platform calls, so the working folder must be this one.
    tal::test::TempDir dir_{true};
    std::vector<std::string> boxes;
    // The script global Pwned after the last Load; -1 means that no script set it.
    int pwned = 0;
};

TEST_F(ChatLayoutFileTest, TabsComeFirstWithoutPlacesThenTheSubWindows) {
    // The tab is given the place 5, 6, 7, 8 only to show that it is dropped: its block has four
    // zeros, while the sub-window keeps its numbers.
    const std::string text = tal::chat::FormatChatWndInfo(
        true, {Block("Talk", {0, 21}, 5, 6, 7, 8), Block("Trade", {})}, {Block("Loot", {5}, 300, 40, 250, 95)});
    std::string tabBlock =
        "ChatSubWnd_1 = {\r\n\tXPos = 0,\r\n\tYPos = 0,\r\n\tWidth = 0,\r\n\tHeight = 0,\r\n"
        "\tTabState = \"On\",\r\n\tTabName = \"Talk\",\r\n\toption1 = 1,\r\n";
    // Kinds 0 and 21 are on, so option1 and option22 are 1 and the twenty between them are 0.
    for (int n = 2; n <= 21; ++n) tabBlock += "\toption" + std::to_string(n) + " = 0,\r\n";
    tabBlock += "\toption22 = 1,\r\n}\r\n\r\n";
    // 18 is the length of the head: 14 characters of "CanDragWnd = 1" and two line ends of two
    // bytes each.
    EXPECT_EQ(text.substr(0, 18 + tabBlock.size()), "CanDragWnd = 1\r\n\r\n" + tabBlock);
    EXPECT_NE(text.find(tabBlock), std::string::npos);
    EXPECT_NE(text.find("ChatSubWnd_2 = {\r\n\tXPos = 0,\r\n"), std::string::npos);
    // Numbering runs on from the tabs, so the only sub-window is block 3. TabState "Off" is what
    // marks it as a sub-window.
    EXPECT_NE(text.find("ChatSubWnd_3 = {\r\n\tXPos = 300,\r\n\tYPos = 40,\r\n\tWidth = 250,\r\n\tHeight = 95,\r\n"
                        "\tTabState = \"Off\",\r\n\tTabName = \"Loot\",\r\n\toption1 = 0,\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("ChatSubWnd_4"), std::string::npos);
}

TEST_F(ChatLayoutFileTest, CaptionsAreQuotedLuaStringsBoundedOnCharacterEdges) {
    struct Case {
        std::string caption;
        std::string written;
    };
    // Line ends become three-digit decimal escapes, 13 and 10, and a zero byte ends the caption.
    // The limit is 24 bytes: 22 letters and a two-byte character fit exactly. The "c" after that
    // character is a literal of its own, because "\xA1c" would be read as a single hex escape.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"]]os.exit()--[[", "\"]]os.exit()--[[\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\", "\"back\\\\\""},
        {"two\r\nlines", "\"two\\013\\010lines\""},
        {std::string("cut\0here", 8), "\"cut\""},
        {std::string(30, 'a'), "\"" + std::string(24, 'a') + "\""},
        // A two-byte character across byte 24 goes whole.
        {std::string(23, 'b') + "\xB0\xA1" + "c", "\"" + std::string(23, 'b') + "\""},
        {std::string(22, 'b') + "\xB0\xA1" + "c", "\"" + std::string(22, 'b') + "\xB0\xA1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(tal::chat::QuoteLuaString(tal::chat::BoundChatCaption(c.caption)), c.written);
    }
}

TEST_F(ChatLayoutFileTest, HostileCaptionsComeBackAsTextAndNothingRuns) {
    // Each caption tries another way out of its string: a closing long bracket, a closing quote, a
    // backslash before the quote or a bare line end. Each assigns a different number to Pwned, so
    // a failure shows which one ran.
    const std::vector<ChatLayoutBlock> tabs = {
        Block("]]os.exit()--[[", {0, 1, 2}),
        Block("]] Pwned = 1 --[[", {21}),
        Block("\"..(function() Pwned = 2 end)()..\"", {}),
    };
    const std::vector<ChatLayoutBlock> subs = {
        Block("\"; Pwned = 3; x = \"", {14}, 120, 80, 300, 95),
        Block("back\\\" Pwned = 4 --", {3, 4}, -5, 7, 1, 2),
        Block("line\nPwned = 5\n", {}, 0, 0, 0, 0),
        Block("\xC3\xA4\xC6\xC3 \xB0\xA1", {20}, 1, 1, 1, 1),
    };
    ASSERT_TRUE(tal::chat::SaveChatWndInfo(false, tabs, subs));
    const Loaded loaded = Load();
    EXPECT_EQ(pwned, -1) << "no caption ran as code";
    ASSERT_EQ(loaded.tabs.size(), tabs.size());
    ASSERT_EQ(loaded.subWindows.size(), subs.size());
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Compared with the bounded caption because the third one is longer than 24 bytes and is
        // cut right after "Pwned = 2".
        EXPECT_EQ(loaded.tabs[i].name, tal::chat::BoundChatCaption(tabs[i].name));
        EXPECT_EQ(loaded.tabs[i].options, tabs[i].options) << i;
        EXPECT_EQ(loaded.tabs[i].height, 0);
    }
    for (size_t i = 0; i < subs.size(); ++i) {
        EXPECT_EQ(loaded.subWindows[i].name, tal::chat::BoundChatCaption(subs[i].name));
        EXPECT_EQ(loaded.subWindows[i].options, subs[i].options) << i;
        EXPECT_EQ(loaded.subWindows[i].x, subs[i].x);
        EXPECT_EQ(loaded.subWindows[i].y, subs[i].y);
        EXPECT_EQ(loaded.subWindows[i].width, subs[i].width);
        EXPECT_EQ(loaded.subWindows[i].height, subs[i].height);
    }
    EXPECT_EQ(loaded.tabs[0].name, "]]os.exit()--[[");
    EXPECT_FALSE(loaded.canDrag);
}

TEST_F(ChatLayoutFileTest, TheDragSwitchIsOnOnlyForExactlyOne) {
    struct Case {
        std::string head;  // the file's first line
        bool canDrag;
    };
    const Case cases[] = {
        {"CanDragWnd = 1", true}, {"CanDragWnd = 0", false}, {"CanDragWnd = 2", false}, {"", false},
    };
    // The formatted text without its first 14 characters, so that each case can put its own head
    // in front. With an empty head the switch is never assigned at all.
    const std::string blocks =
        tal::chat::FormatChatWndInfo(true, {Block("Talk", {1})}, {}).substr(std::string("CanDragWnd = 1").size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        dir_.Write("SaveData/ChatWndInfo_U.lua", c.head + blocks);
        const Loaded loaded = Load();
        EXPECT_EQ(loaded.canDrag, c.canDrag);
        // The blocks load the same whatever the head says.
        EXPECT_EQ(Names(loaded.tabs), std::vector<std::string>{"Talk"});
    }
}

TEST_F(ChatLayoutFileTest, AFileWithoutTheFirstBlockGivesTheDefaultLayout) {
    // With no tabs and no sub-windows the file is only its head line, so there is no ChatSubWnd_1
    // and the loader falls back to the default layout.
    ASSERT_TRUE(tal::chat::SaveChatWndInfo(true, {}, {}));
    EXPECT_EQ(dir_.Read("SaveData/ChatWndInfo_U.lua"), "CanDragWnd = 1\r\n\r\n");
    const Loaded loaded = Load();
    EXPECT_EQ(Names(loaded.tabs), (std::vector<std::string>{"Talk", "Battle"}));
    EXPECT_TRUE(loaded.subWindows.empty());
    EXPECT_EQ(loaded.tabs[1].options[15], 1);
    EXPECT_EQ(loaded.tabs[1].options[1], 0);
}

TEST_F(ChatLayoutFileTest, TwelveBlocksKeepTheFirstTen) {
    std::vector<ChatLayoutBlock> tabs, subs;
    // Four tabs and eight sub-windows make twelve blocks. Tabs are written first, so the limit of
    // ten costs the last two sub-windows, sub6 and sub7.
    for (int i = 0; i < 4; ++i) tabs.push_back(Block("tab" + std::to_string(i), {i}));
    for (int i = 0; i < 8; ++i) subs.push_back(Block("sub" + std::to_string(i), {i}, i, i, 200, 95));
    // The writer stops at ten blocks...
    const std::string written = tal::chat::FormatChatWndInfo(true, tabs, subs);
    EXPECT_NE(written.find("ChatSubWnd_10 = {"), std::string::npos);
    EXPECT_EQ(written.find("ChatSubWnd_11"), std::string::npos);
    // ...and a file that holds twelve gives ten definitions.
    std::string twelve = written;
    // The added blocks are marked "On", so reading them would put "extra" among the tab names
    // checked below.
    for (int n = 11; n <= 12; ++n)
        twelve += "ChatSubWnd_" + std::to_string(n) + " = { TabState = \"On\", TabName = \"extra\", option1 = 1 }\r\n";
    dir_.Write("SaveData/ChatWndInfo_U.lua", twelve);
    const Loaded loaded = Load();
    EXPECT_EQ(Names(loaded.tabs), (std::vector<std::string>{"tab0", "tab1", "tab2", "tab3"}));
    EXPECT_EQ(loaded.subWindows.size(), 6u);
    EXPECT_EQ(loaded.subWindows.back().name, "sub5");
    EXPECT_EQ(loaded.subWindows.back().x, 5);
}

TEST_F(ChatLayoutFileTest, AFailedWriteNamesTheFileAndLeavesNoTemporary) {
    // A folder in the file's place makes the final rename fail.
    tal::platform::MakeDirectory("SaveData");
    tal::platform::MakeDirectory("SaveData/ChatWndInfo_U.lua");
    EXPECT_FALSE(tal::chat::SaveChatWndInfo(true, {Block("Lost", {0})}, {}));
    // The message shows the path with a backslash, although the tests use forward slashes.
    EXPECT_EQ(boxes, std::vector<std::string>{"Error: SaveData\\ChatWndInfo_U.lua"});
    // Only the blocking folder may be listed; a temporary file left by the failed save would
    // appear beside it.
    EXPECT_EQ(tal::platform::ListFolder("SaveData", "*.*"), std::vector<std::string>{"ChatWndInfo_U.lua"});
}

}  // namespace layout_test
