/*
 * Takes a CGameState through its life: construction, InitSession, Init and destruction. A fake
 * host and the message boxes write into one shared events list, so a test can check both what
 * happened and in which order; Boxes() gives the boxes alone. Tests clear that list just before
 * the step they measure, since earlier steps record into it too. The managers are single instances
 * for the process, so one state has to end before the next is built.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"

#include "3dlib/CEmbedFont.h"
#include "platform/CrashHandler.h"
#include "resource/RegistryKey.h"
#include "script/CAchievementMgr.h"
#include "script/CCheckAttendanceMgr.h"
#include "script/CItemInfoMgr.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "script/CPetEvolutionMgr.h"
#include "script/CPrivateAirplaneMgr.h"
#include "support/NoticeCapture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using tal::test::GameStateTest;
using ::testing::ElementsAre;

TEST_F(GameStateTest, ConstructionMakesItsManagersAndDestructionEndsThem) {
    // Held by pointer so that the state can end in the middle of the test, while the fixture is
    // still there to record what the destructor does.
    auto state = std::make_unique<CGameState>();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(CPetEvolutionMgr::GetInstance(), nullptr);
    EXPECT_NE(CAchievementMgr::GetInstance(), nullptr);
    EXPECT_NE(CPrivateAirplaneMgr::GetInstance(), nullptr);
    EXPECT_NE(CCheckAttendanceMgr::GetInstance(), nullptr);
    EXPECT_NE(CMapInfoMgr::GetInstance(), nullptr);
    EXPECT_EQ(state->m_markupTrees.petTalk.Name(), "XMLDocument");
    EXPECT_EQ(state->m_markupTrees.monsterTalk.FirstChild(), nullptr);
    // The Lua manager does not come with construction; it is there only after Init.
    EXPECT_EQ(state->GetLuaMgr(), nullptr);

    // From here the list holds only what the destructor causes.
    events.clear();
    state.reset();
    EXPECT_EQ(CPetEvolutionMgr::GetInstance(), nullptr);
    EXPECT_EQ(CAchievementMgr::GetInstance(), nullptr);
    EXPECT_EQ(CPrivateAirplaneMgr::GetInstance(), nullptr);
    EXPECT_EQ(CCheckAttendanceMgr::GetInstance(), nullptr);
    EXPECT_EQ(CItemInfoMgr::GetInstance(), nullptr);
    EXPECT_THAT(events, ElementsAre("DestroyUserHotkeyMgr", "DestroyBarterMarketItemMgrs", "DestroyTipBoxPages"));
}

// A manager that cannot be made shows its box; the rest are still made.
TEST_F(GameStateTest, EachManagerFailureShowsItsBoxAndConstructionFinishes) {
    // The box text is both the expected message and the trace label; fail sets up the failure
    // before the state is constructed.
    struct Case {
        const char* box;
        std::function<void(tal::test::FakeGameStateHost&)> fail;
    };
    // The first three cases turn off a flag of the fake host. The last two create the manager
    // beforehand, so construction finds the single instance already taken and shows its box.
    const Case cases[] = {
        {"Error: CUserHotkeyMgr::CreateInstance()", [](auto& h) { h.hotkeyOk = false; }},
        {"Error: InstanceCBarterMarketItemMgr::CreateInstance()", [](auto& h) { h.barterOk = false; }},
        {"Error: InstanceCBarterMarketItem2Mgr::CreateInstance()", [](auto& h) { h.barter2Ok = false; }},
        {"Error: CPetEvolutionMgr file Init", [](auto&) { CPetEvolutionMgr::CreateInstance(); }},
        {"Error: CAchievementMgr file init", [](auto&) { CAchievementMgr::CreateInstance(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // A new host for each case keeps one case's failure out of the next. It is declared
        // outside the state's scope because the state's destructor still calls the host.
        tal::test::FakeGameStateHost failing(events);
        c.fail(failing);
        events.clear();
        {
            CGameState state;
            EXPECT_THAT(Boxes(), ElementsAre(c.box));
            EXPECT_NE(CMapInfoMgr::GetInstance(), nullptr);
            EXPECT_NE(CCheckAttendanceMgr::GetInstance(), nullptr);
        }
        // The map info manager is taken down by hand after the state has ended, so that the next
        // case starts without it.
        CMapInfoMgr::DestroyInstance();
    }
}

// The failures are set up in no special way; the boxes must follow the order of construction. The
// first barter manager is left working, so it adds no box between the others.
TEST_F(GameStateTest, HotkeyManagerBoxComesBeforeEveryOtherBox) {
    host.hotkeyOk = false;
    host.barter2Ok = false;
    CAchievementMgr::CreateInstance();
    CGameState state;
    EXPECT_THAT(Boxes(), ElementsAre("Error: CUserHotkeyMgr::CreateInstance()",
                                     "Error: InstanceCBarterMarketItem2Mgr::CreateInstance()",
                                     "Error: CAchievementMgr file init"));
}

TEST_F(GameStateTest, InitSessionWritesTheInstallPathUnderANewKey) {
    CGameState state;
    state.InitSession();

    RegistryKey key;
    ASSERT_TRUE(key.Open(tal::platform::HKEY_CURRENT_USER, "Software\\Vestmar\\TalvenorOnline"));
    // The size is asked for first and the buffer made exactly that long, so the comparison below
    // also fails on an extra terminator byte.
    uint32_t size = 0;
    ASSERT_TRUE(key.QuerySize("TalPath", size));
    std::string value(size, '\0');
    ASSERT_TRUE(key.QueryValue("TalPath", tal::platform::REG_SZ, value.data(), size));

    tal::platform::ExecutableInfo info;
    ASSERT_TRUE(tal::platform::GetExecutableInfo(info));
    // With a program at /opt/game/client the last separator is at index 9, so the first 10
    // characters, /opt/game/, are expected.
    std::string program = info.path;
    // The folder with its closing separator, stored without a terminator.
    EXPECT_EQ(value, program.substr(0, program.rfind('/') + 1));
}

TEST_F(GameStateTest, InitSessionGoesOnQuietlyWhenTheRegistryCannotBeWritten) {
    // A plain file stands at the path used as the configuration folder, so nothing can be created
    // below it.
    dir_.Write("blocked", "a file where the store's folder would be");
    ::setenv("XDG_CONFIG_HOME", (dir_.Path() + "/blocked").c_str(), 1);
    // Must follow the change of the environment variable, so that the store is looked up at the
    // blocked place.
    tal::platform::ReloadRegistry();
    CGameState state;
    state.InitSession();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(state.m_selections.first, -1);
}

TEST_F(GameStateTest, InitSessionSetsTheStartValues) {
    CGameState state;
    // Values that differ from the start values are planted first, so the checks on these fields
    // show that InitSession wrote them and not that construction left them that way.
    state.m_identity.accountId = 77;
    state.m_identity.job = 4001;
    state.m_effectWindowWords.partyName = "crew";
    state.m_pet.name[0] = 'x';
    state.m_cashShopTabs[10].emplace_back();
    state.m_achievements.titles.push_back(3);
    state.m_mailAttachments.items[2].count = 9;
    events.clear();
    state.InitSession();

    EXPECT_EQ(state.m_identity.word, -1);
    EXPECT_EQ(state.m_identity.accountId, 0u);
    EXPECT_EQ(state.m_identity.job, 0);
    // The stamp differs from run to run, so only its being set can be checked.
    EXPECT_NE(state.m_identity.startClockStamp, 0u);
    EXPECT_EQ(state.m_effectWindowWords.partyName, "");
    EXPECT_EQ(state.m_pet.id, -1);
    EXPECT_EQ(state.m_pet.name[0], '\0');
    // The fields are gathered into one vector and compared by position; a field added here needs
    // its value at the same place in the expected list.
    const PetRecord& pet = state.m_pet;
    EXPECT_THAT((std::vector<int32_t>{pet.nameFlag, pet.accessoryId, pet.classId, pet.level, pet.hunger, pet.word,
                                      pet.intimacy, pet.itemIndex, pet.previousHunger}),
                ElementsAre(0, 0, -1, 1, 100, 100, 100, -1, 100));
    EXPECT_EQ(state.m_shortcutMaps.optionWord, 1);
    EXPECT_EQ(state.m_companions.merc.id, -1);
    // Both companions start absent, with their start values at their named places.
    const auto& homun = state.m_companions.homun.values;
    using H = HomunculusBlock;
    EXPECT_THAT((std::vector<int32_t>{homun[H::kNameFlag], homun[H::kAttackDelay], homun[H::kClassId], homun[H::kLevel],
                                      homun[H::kHp], homun[H::kMaxHp], homun[H::kSp], homun[H::kMaxSp],
                                      homun[H::kIntimacy], homun[H::kExp], homun[H::kExpNext], homun[H::kHunger],
                                      homun[H::kMaxHunger], homun[H::kClearedFirst - 1]}),
                ElementsAre(0, 0, -1, 1, 0, 999999, 0, 999999, 100, 0, 999999, 100, 100, 0));
    const auto& merc = state.m_companions.merc.values;
    using M = MercenaryBlock;
    EXPECT_THAT((std::vector<int32_t>{merc[M::kAttackDelay], merc[M::kHp], merc[M::kMaxHp], merc[M::kClassId],
                                      merc[M::kLevel], merc[M::kSp], merc[M::kMaxSp], merc[M::kLoyalty]}),
                ElementsAre(0, 0, 999999, -1, 1, 0, 999999, 0));
    EXPECT_THAT(state.m_keepAlive.words, ElementsAre(0, -1, 50, 0, -1));
    EXPECT_THAT(state.m_storeSearch.ids, ElementsAre(-1, -1, -1));
    EXPECT_EQ(state.m_storeSearch.word, -1);
    EXPECT_EQ(state.m_selections.third, -1);
    EXPECT_TRUE(state.m_cashShopTabs[10].empty());
    EXPECT_TRUE(state.m_achievements.titles.empty());
    EXPECT_EQ(state.m_mailAttachments.items[2].count, 0);
    EXPECT_THAT(events, ElementsAre("ClearMapProperties"));
}

TEST_F(GameStateTest, InitRunsItsStepsInOrderAndReportsFailures) {
    struct Case {
        bool tipBoxOk;
        // Boxes and host calls together, in the order they happen. The item box comes in both
        // cases, and a failed tip box adds only its own box after the attempt.
        std::vector<std::string> expected;
    };
    // The client tables' own queries of the host are left out.
    const Case cases[] = {
        {false, {"Error: ItemInfo file Init", "CreateTipBoxPages", "Error: TipBox file Init"}},
        {true, {"Error: ItemInfo file Init", "CreateTipBoxPages"}},
    };
    for (const Case& c : cases) {
        {
            CGameState state;
            host.tipBoxOk = c.tipBoxOk;
            events.clear();
            state.Init();
            std::vector<std::string> steps;
            // Only these two queries are dropped, so any other new host call in Init makes the
            // comparison fail.
            for (const std::string& e : events)
                if (e != "GetServiceType" && e != "IsGameModeRunning") steps.push_back(e);
            EXPECT_EQ(steps, c.expected);
            // The fonts are decided last.
            EXPECT_EQ(events.back(), "GetServiceType");
            // The client tables made the main Lua state, offered it to the
            // lookups and ran the resets.
            ASSERT_NE(state.GetLuaMgr(), nullptr);
            EXPECT_NE(state.GetLuaMgr()->GetState(), nullptr);
            EXPECT_EQ(GetMainLuaMgr(), state.GetLuaMgr());
            EXPECT_FLOAT_EQ(state.m_identity.statusFloat, std::sqrt(50.0f));
            // No font object is made with the fixture's service type; the next test sets type 0
            // and gets one.
            EXPECT_EQ(CEmbedFont::GetInstance(), nullptr);
        }
        // The state's end also clears the shared pointer, so no lookup is left with a destroyed
        // Lua manager.
        EXPECT_EQ(GetMainLuaMgr(), nullptr);
    }
}

// The decorative font files are optional: missing or unreadable ones are
// logged and their faces fall back, and start-up goes on. The missing ones
// are named in one line, not one line each at every start.
TEST_F(GameStateTest, HomeServiceGoesOnWithoutItsFontFiles) {
    // This one file exists but holds no font, which gives the unreadable case; the other font
    // files are missing.
    dir_.Write("System/Font/RixKid_10.eot", "not a font");
    host.serviceType = 0;
    {
        // Declared before the state, so it captures from construction until after destruction.
        tal::test::NoticeCapture capture;
        CGameState state;
        events.clear();
        state.Init();
        EXPECT_EQ(events.back(), "GetServiceType");
        EXPECT_NE(CEmbedFont::GetInstance(), nullptr);
        EXPECT_THAT(Boxes(), ElementsAre("Error: ItemInfo file Init"));
        std::vector<std::string> fontLines;
        for (const std::string& line : capture.log)
            if (line.find("Embedded font") != std::string::npos) fontLines.push_back(line);
        // An assertion that stops the test, because the checks below read the first element.
        ASSERT_EQ(fontLines.size(), 1u) << ::testing::PrintToString(fontLines);
        // The two names are searched for as one piece, which also fixes their order and separator.
        EXPECT_NE(fontLines[0].find("RixSquirrel_10.eot, RixLoveangel_10.eot"), std::string::npos) << fontLines[0];
        EXPECT_NE(fontLines[0].find("RixJJangu_10.eot"), std::string::npos) << fontLines[0];
        EXPECT_EQ(fontLines[0].find("RixKid_10.eot"), std::string::npos) << "it is there: " << fontLines[0];
    }
    EXPECT_EQ(CEmbedFont::GetInstance(), nullptr);
}

TEST_F(GameStateTest, KeyedOptionsAnswerZeroForAnAbsentId) {
    CGameState state;
    EXPECT_EQ(state.GetKeyedOption(5), 0);
    state.SetKeyedOption(5, 12, 3);
    // Setting an id again replaces both numbers: 5 goes from 12 and 3 to 13 and 4. The query gives
    // the first number, so a stored 0 looks the same as an absent id.
    state.SetKeyedOption(5, 13, 4);
    EXPECT_EQ(state.GetKeyedOption(5), 13);
    EXPECT_EQ(state.m_instantVar.m_vars.at(5).second, 4);
}

TEST_F(GameStateTest, SpritesThatCannotBeLoadedAreNotHeld) {
    CGameState state;
    state.PreloadCommonSprites();
    EXPECT_TRUE(Boxes().empty());
}

// The limit itself no longer counts as low: 162,999,999 is low and 163,000,000 is not.
TEST(LowMemory, TheLimitIs163MillionBytes) {
    EXPECT_TRUE(IsLowMemory(162'999'999));
    EXPECT_FALSE(IsLowMemory(163'000'000));
}

}  // namespace
