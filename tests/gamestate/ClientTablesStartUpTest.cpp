#include "3dlib/GrannyAnimationBank.h"
#include "gamestate/ClientDataTree.h"
#include "gamestate/ClientTablesTestSupport.h"
#include "script/CLuaMgr.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using tal::test::ClientTablesHost;
using tal::test::ClientTablesTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using P = ClientTablesHost::Property;

// The whole start-up sequence over the generated tree, for the home service
// and for another service with its own settings and navigation files.
TEST_F(ClientTablesTest, TheClientTablesLoadFromTheGeneratedDataTreeWithNoError) {
    tal::test::WriteClientDataTree(dir_);
    struct Case {
        int service, server;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.service);
        tables.serviceType = c.service;
        tables.serverType = c.server;
        tables.calls.clear();
        tables.properties.clear();
        events.clear();
        otherBoxes.clear();
        CGameState state;
        EXPECT_TRUE(state.LoadClientTables());
        state.LoadMapInfoTableScp();
        EXPECT_THAT(Boxes(), IsEmpty());
        EXPECT_THAT(otherBoxes, IsEmpty());
        // The steps that reach above the game state, in start-up order.
        EXPECT_THAT(tables.calls, ElementsAre("manner manner.txt", "localize PetTalkTable.xml",
                                              "localize ItemMoveInfoV5.txt", "find Talvenor Setup",
                                              "party booking", "navigation", "world view"));

        int found = 0;
        EXPECT_STREQ(state.GetMapMusicName("seaholm.rsw"), "bgm\\12.mp3");
        EXPECT_TRUE(state.IsIndoorMap("shm_in.rsw"));
        EXPECT_EQ(state.GetViewPoint("vdm_in.rsw", &found).back(), "-50");
        EXPECT_EQ(state.GetFogParameters("dun_fild.rsw", &found).at(2), "0xFF808080");
        EXPECT_EQ(found, 1);
        EXPECT_EQ(state.GetMapInfoByName("seaholm.rsw"), "Harbour");
        EXPECT_TRUE(state.IsBuyingStoreItem(502));
        const ClientTables& t = state.m_clientTables;
        EXPECT_EQ(t.worldCount, 2);
        EXPECT_EQ(t.worldRects.at(0).right, 190);
        EXPECT_EQ(t.worldMapPosTables.at(1).at("dun_fild.rsw").left, 400);
        std::strcpy(state.m_serverClock.currentMap.data(), "sec_pri.rsw");
        EXPECT_FALSE(state.HasMinimap());
        EXPECT_NE(state.m_markupTrees.petTalk.FindChild("monster_talk_table"), nullptr);
        EXPECT_NE(state.m_markupTrees.monsterSkillInfo.FindChild("Monster_Action_Table"), nullptr);
        EXPECT_NE(state.m_markupTrees.monsterTalk.FindChild("enemy_monster_talk_table"), nullptr);
        ASSERT_EQ(tables.properties.size(), 54u);
        EXPECT_EQ(tables.properties.back(), (P{1, 26, 126}));

        // Every data file ran, whatever letter case its folder has on disk.
        CLuaMgr& lua = *state.GetLuaMgr();
        EXPECT_EQ(lua.GetGlobalNumber("LoadedDataFiles"), int(std::size(tal::test::kClientDataLuaFiles)));
        EXPECT_EQ(lua.GetGlobalNumber("NaviFiles"), 9);
        EXPECT_EQ(lua.GetGlobalNumber("FixedKeys"), 2);
        EXPECT_EQ(t.canDragWnd, 1);
        EXPECT_EQ(state.m_looks.own.newLayerOrder, 1);
        EXPECT_EQ(state.m_transparentItems.items.size(), 1u);
        EXPECT_EQ(t.external.baseLevel, 175);
        EXPECT_EQ(t.external.default185LvAuraSub, 17);
        EXPECT_EQ(t.external.makeableFelyn, 1);
        // Steps after the data files read what they defined.
        EXPECT_THAT(state.m_lookNames.words.shadowFactors, ElementsAre(Pair(0, 1.0f), Pair(1, 1.5f)));
        EXPECT_EQ(state.m_lookNames.hitSounds.weapon.at(1), "_hit_dagger.wav");
    }
}

// The setup program is found by its title after the item tables; when it
// runs, the player is told first and the program is then asked to close.
TEST_F(ClientTablesTest, ARunningSetupProgramIsToldToCloseAfterTheErrorBox) {
    tal::test::WriteClientDataTree(dir_);
    tables.serviceType = 0;
    tal::SetErrorMsgHandler([this](const std::string& text, int) {
        tables.calls.push_back("box " + text);
        return 1;
    });
    const std::string box = "box " + MsgStr(3194);
    struct Case {
        uint64_t window;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, {"manner manner.txt", "localize PetTalkTable.xml", "localize ItemMoveInfoV5.txt", "find Talvenor Setup",
             "party booking", "navigation", "world view"}},
        {77, {"manner manner.txt", "localize PetTalkTable.xml", "localize ItemMoveInfoV5.txt", "find Talvenor Setup",
              box, "close 77", "party booking", "navigation", "world view"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        tables.otherWindow = c.window;
        tables.calls.clear();
        CGameState state;
        EXPECT_TRUE(state.LoadClientTables());
        EXPECT_EQ(tables.calls, c.calls);
    }
    EXPECT_NE(MsgStr(3194), "");
}

// The item tables and the skinned-model animations ask the game state (and
// through it the host) once the client tables have loaded: the service type,
// the makers' names and the job name of the "stand" animation files.
TEST_F(ClientTablesTest, TheTablesBelowAskTheGameStateOnceItStarts) {
    tal::test::WriteClientDataTree(dir_);
    tables.serviceType = 1;
    tables.playerNames[0x10002] = "Mirelda";
    GrannyAnimationBank& bank = GrannyAnimationBank::GetInstance();
    {
        CGameState state;
        EXPECT_TRUE(state.LoadClientTables());
        EXPECT_EQ(GetItemTextSources().serviceType, 1);
        ItemInfo made;
        made.SetItemId(1201);
        made.cards[0] = 255;  // a made item: its maker's id in the last two card slots
        made.cards[2] = 2;
        made.cards[3] = 1;
        char maker[64] = {};
        made.GetMakerName(maker, sizeof maker);
        EXPECT_STREQ(maker, "Mirelda");
        EXPECT_EQ(bank.AnimationPath(0, 0), "model\\3dmob\\BOG_TITAN");
    }
    // Nothing is left pointing at the game state that is gone.
    EXPECT_EQ(bank.AnimationPath(0, 0), "");
    EXPECT_EQ(GetItemTextSources().serviceType, 0);
    EXPECT_FALSE(GetItemTextSources().playerName);
}

}  // namespace
