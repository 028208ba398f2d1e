// The shortcut bar against the practice server: the sets arrive at map
// entry with the invented skill and item, slots may be used once the server
// answers the map report, and a moved slot and a turned page come back at
// the next login.
#include "GameModeSessionFixture.h"
#include "PracticeShortcuts.h"
#include "PracticeSkills.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "ui/framework/UITestSupport.h"

#include <gtest/gtest.h>

namespace shortcut_session_test {

using tal::practice::PracticeSkills;
using tal::test::GameModeSession;

constexpr uint32_t kTonic = 11701;

TEST_F(GameModeSession, TheBarIsFilledAtEntryAndAMovedSlotComesBackAtTheNextLogin) {
    CGameState& state = GetGameState();
    state.m_skillShortcuts = SkillShortcutBlocks{};
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetShortcutSlot(0, 0).id == PracticeSkills::kStrikeSkill; }));
    EXPECT_EQ(state.GetShortcutSlot(0, 0).kind, 1);
    EXPECT_EQ(state.GetShortcutSlot(0, 0).count, 3);
    EXPECT_EQ(state.GetShortcutSlot(0, 1).id, kTonic);
    EXPECT_EQ(state.GetShortcutSlot(0, 1).kind, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetKeyedOption(5) == 0; })) << "the server lets the slots be used";

    // The strike moves from slot 0 to slot 13 (the second row), each change
    // reported as the bar reports it; set 1 is turned two rows.
    const ShortcutSlot strike = state.GetShortcutSlot(0, 0);
    state.m_skillShortcuts.bar0[0] = ShortcutSlot{};
    state.m_skillShortcuts.bar0[13] = strike;
    CMode& asMode = *game;
    asMode.SendMsg(313, 0, 0, 0, 0);
    asMode.SendMsg(313, 13, 0, 0, 0);
    tal::ByteWriter page;
    page.U16(tal::practice::kShortcutPageRequest);
    page.U16(1);
    page.U8(2);
    f.connection.Send(static_cast<int>(page.Size()), page.Bytes().data());
    const uint32_t account = state.m_identity.accountId;
    tal::practice::AccountShortcuts& kept = f.server.Store().ShortcutsOf(account, {});
    ASSERT_TRUE(RunUntil(*game, [&] { return kept.set0[13].id == PracticeSkills::kStrikeSkill && kept.pages[1] == 2; }));
    EXPECT_EQ(kept.set0[0].id, 0u);

    // Back to the character list and in again: the server's sets return.
    game->SendMsg(25, 1, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    game->Exit();
    game.reset();
    state.m_skillShortcuts = SkillShortcutBlocks{};
    {
        CLoginMode again(f.connection);
        again.Init("");
        ASSERT_TRUE(f.RunUntil(again, [&] { return again.m_subState == CLoginMode::kCharSelect; })) << again.message;
        ASSERT_TRUE(again.SelectCharacter(0));
        ASSERT_TRUE(f.RunUntil(again, [&] { return again.m_subState == CLoginMode::kHandOver; })) << again.message;
    }
    game = std::make_unique<CGameMode>(f.connection);
    game->Init(tal::GetLoginSession().mapName.c_str());
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetShortcutSlot(0, 13).id == PracticeSkills::kStrikeSkill; }));
    EXPECT_EQ(state.GetShortcutSlot(0, 0).id, 0u);
    EXPECT_EQ(state.GetShortcutSlot(0, 1).id, kTonic);
    EXPECT_EQ(state.GetShortcutPageOffset(1), 2) << "without a bar the page waits in the game state";

    // And the store file keeps them for a server started again.
    tal::practice::AccountStore reloaded;
    std::string error;
    ASSERT_TRUE(reloaded.Load(f.storePath, error)) << error;
    const tal::practice::AccountShortcuts& fromFile = reloaded.ShortcutsOf(account, {});
    EXPECT_EQ(fromFile.set0[13].id, PracticeSkills::kStrikeSkill);
    EXPECT_EQ(fromFile.set0[13].level, 3);
    EXPECT_EQ(fromFile.set0[1].id, kTonic);
    EXPECT_EQ(fromFile.pages[1], 2);
    game->Exit();
}

// Keeps the bar's messages.
class BarProbe : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        if (msg == 41) uses.push_back({a, b});
        return 0;
    }
    static inline std::vector<std::pair<intptr_t, intptr_t>> uses;
};

class ShortcutMouseTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        UIWindowMgr::RegisterWindowClass(36, [] { return new BarProbe; });
        BarProbe::uses.clear();
        Reset();
    }
    void TearDown() override {
        Reset();
        UIWindowMgr::RegisterWindowClass(36, nullptr);
        UITest::TearDown();
    }
    static void Reset() {
        CGameState& s = GetGameState();
        s.m_skillShortcuts = SkillShortcutBlocks{};
        s.m_instantVar.Clear();
        s.m_mouseUsesShortcut = 0;
    }
    tal::test::QueuedConnection queued;
};

TEST_F(ShortcutMouseTest, WhileTheOptionIsOnTheMouseUsesTheLastSlotOfRowZero) {
    CGameState& s = GetGameState();
    CGameMode game(queued.connection);
    mgr().MakeWindow(36);
    game.UseShortcutByMouse();
    EXPECT_TRUE(BarProbe::uses.empty()) << "the option is off";

    s.m_mouseUsesShortcut = 1;
    s.m_skillShortcuts.bar0[8] = {1, 2036, 1};
    game.UseShortcutByMouse();
    game.UseShortcutByMouse();
    EXPECT_EQ(s.GetKeyedOption(4), 2) << "skill 2036 in the slot counts each use";
    // The slot shown there follows the page: offset 1 shows record 17.
    s.SetShortcutPageOffset(0, 1);
    game.UseShortcutByMouse();
    EXPECT_EQ(s.GetKeyedOption(4), 2);
    EXPECT_EQ(BarProbe::uses, (std::vector<std::pair<intptr_t, intptr_t>>{{8, 0}, {8, 0}, {8, 0}}));
}

TEST_F(ShortcutMouseTest, ReportingTheMapLoadedBlocksSlotsUntilTheAnswer) {
    CGameState& s = GetGameState();
    CGameMode game(queued.connection);
    game.ReportMapLoaded();
    EXPECT_EQ(s.GetKeyedOption(5), 1);
    const std::vector<uint8_t> sent = queued.Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2] | sent[sent.size() - 1] << 8, 0x007D);
}

}  // namespace shortcut_session_test
