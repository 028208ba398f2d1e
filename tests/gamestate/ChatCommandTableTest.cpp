/*
 * Builds the chat command table for chosen server and service types and checks its size, its order
 * and the number each word finds. The host must carry the types before the build, because they
 * decide which words and labels go in. Command 3 is the answer for a word that is not found, so
 * many cases expect it. The last test reads the command list and the window shortcut lists, which
 * the same build fills.
 */
#include "gamestate/CGameState.h"
#include "gamestate/ChatOptionHost.h"
#include "gamestate/GameStateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace tal::test {
namespace {

class ChatCommandTableTest : public GameStateTest {
protected:
    // Sets the types first and builds afterwards, as the build reads them from the host. The
    // returned state is the shared one, so a later call changes what an earlier reference shows.
    CGameState& Built(int serverType, int serviceType = 0) {
        chatHost.serverType = serverType;
        chatHost.serviceType = serviceType;
        CGameState& state = GetGameState();
        state.BuildChatCommandTable();
        return state;
    }
    ChatOptionHost chatHost;
};

TEST_F(ChatCommandTableTest, HoldsEveryCommandWordSorted) {
    CGameState& state = Built(0);
    EXPECT_EQ(state.m_chatCommandTable.size(), 299u);
    EXPECT_TRUE(std::is_sorted(state.m_chatCommandTable.begin(), state.m_chatCommandTable.end(),
                               [](const ChatCommandEntry& a, const ChatCommandEntry& b) { return a.key < b.key; }));
    // Server type 3 has four entries fewer than type 0.
    EXPECT_EQ(Built(3).m_chatCommandTable.size(), 295u);
    // Built again, the table is not doubled.
    EXPECT_EQ(Built(0).m_chatCommandTable.size(), 299u);
}

TEST_F(ChatCommandTableTest, FindsCommandNumbers) {
    struct Case {
        int serverType;
        const char* word;
        int id;
    };
    // The key is lower case, so "/wkwmd" finds an entry whose text is "/Wkwmd". Some words depend
    // on the server type: "/ns" gives 103 on type 0 and the not-found answer 3 on type 3. A longer
    // word such as "/frame2" does not match "/frame".
    const Case cases[] = {
        {0, "/help", 14},                      // appended before its second entry (77)
        {0, "/\xA4\xB8", 6},                   // "/ㅈ": 6 before 130
        {0, "/\xC7\xEF\xC7\xC1", 77},          // "/헬프", a message text
        {0, "/gc", 3},
        {0, "/ns", 103},
        {0, "/noshift", 103},
        {0, "/nc", 107},
        {3, "/ns", 3},
        {3, "/noshift", 3},
        {3, "/noctrl", 3},
        {3, "/stat", 2},
        {0, "/wkwmd", 35},                     // the table holds "/Wkwmd"
        {0, "", 3},
        {0, "/", 3},
        {0, "/zoom", 239},                     // message 3513
        {0, "/minimap", 221},
        {0, "/...", 38},
        {0, "/frame", 241},
        {0, "/e33", 191},
        {0, "/otl", 157},
        {0, "/frame2", 3},
        {0, "NO MSG", 3},
        {0, "/\xFF", 3},
    };
    // The table is built again for each row because the server type changes between rows.
    for (const Case& c : cases) EXPECT_EQ(Built(c.serverType).FindChatCommand(c.word), c.id) << c.word;
    EXPECT_EQ(Built(0).FindChatCommand(nullptr), 3);
}

TEST_F(ChatCommandTableTest, EveryWordFindsItsOwnNumber) {
    // Only two texts are given twice; each finds the number appended first.
    const std::map<std::string, int> twice = {{"/help", 14}, {"/\xA4\xB8", 6}};
    for (int serverType : {0, 3}) {
        CGameState& state = Built(serverType);
        std::map<std::string, int> seen;
        // Each entry is looked up by its own key. For the two doubled keys, both entries must give
        // the number from the map above, whichever entry the loop is at.
        for (const ChatCommandEntry& entry : state.m_chatCommandTable) {
            ++seen[entry.key];
            const auto it = twice.find(entry.key);
            EXPECT_EQ(state.FindChatCommand(entry.key.c_str()), it != twice.end() ? it->second : entry.id)
                << entry.text;
            // One extra byte after a known key must find nothing, so the match covers the whole
            // word and not a prefix.
            EXPECT_EQ(state.FindChatCommand((entry.key + "\x01").c_str()), 3) << entry.text;
        }
        for (const auto& [key, count] : seen) EXPECT_EQ(count, twice.count(key) ? 2 : 1) << key;
        // Two keys occur twice, so the distinct keys number two less than the entries: 297 of 299
        // for type 0 and 293 of 295 for type 3.
        EXPECT_EQ(seen.size(), state.m_chatCommandTable.size() - 2);
    }
}

TEST_F(ChatCommandTableTest, WordTypedInAnyCaseIsLoweredByTheParserFirst) {
    CGameState& state = Built(0);
    std::array<std::string, 3> args;
    for (const char* line : {"/Wkwmd", "/WKWMD", "/wKwMd"}) {
        int command = 0;
        // The result is -1 for a table command; the number comes back through the pointer.
        EXPECT_EQ(state.ParseChatCommand(line, &command, args), -1);
        EXPECT_EQ(command, 35) << line;
    }
}

TEST_F(ChatCommandTableTest, FillsTheCommandListAndWindowShortcuts) {
    CGameState& state = Built(0);
    ASSERT_EQ(state.m_chatCommandList.size(), 19u);
    EXPECT_EQ(state.m_chatCommandList.front().text, "/stormfist");
    EXPECT_EQ(state.m_chatCommandList.front().id, 150);
    EXPECT_EQ(state.m_chatCommandList.back().text, "/exall");
    ASSERT_EQ(state.m_windowShortcutList.size(), 17u);
    // Key texts run parallel to the shortcuts: index 3 has key 'O' in one list and "Alt + O" in
    // the other. The size checks stop the test before an index could miss.
    ASSERT_EQ(state.m_windowShortcutKeyTexts.size(), 17u);
    EXPECT_EQ(state.m_windowShortcutList[3].label, "Option");
    EXPECT_EQ(state.m_windowShortcutList[3].key, 'O');
    EXPECT_EQ(state.m_windowShortcutKeyTexts[3], "Alt + O");
    EXPECT_EQ(state.m_windowShortcutKeyTexts[16], "Alt + J");

    // Another service type changes the labels and leaves the key text at index 3 alone. After this
    // call, state shows the new lists too.
    CGameState& brazil = Built(0, 12);
    EXPECT_EQ(brazil.m_windowShortcutList[3].label, "Configura\xE7\xE3o");
    EXPECT_EQ(brazil.m_windowShortcutList[9].label, "Cl?");
    EXPECT_EQ(brazil.m_windowShortcutKeyTexts[3], "Alt + O");
}

}  // namespace
}  // namespace tal::test
