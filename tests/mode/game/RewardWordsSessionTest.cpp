// Rewards and resets a word brings, against the practice server end to
// end: an event notice, coins for the roulette shown on its open board and
// kept in the store, the board's close confirmed, the prepared swap set
// emptied. Numbers out of range and an empty set change nothing.
#include "support/WordSession.h"
#include "PracticeRewardWords.h"
#include "PracticeRoulette.h"
#include "PracticeSwapSets.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"
#include "ui/windows/progress_events_options/roulette/RouletteWindows.h"
#include "ui/windows/progress_events_options/roulette/UIRoulletteWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace reward_words_session_test {

using namespace tal::practice;

constexpr uint16_t kBladeIndex = 3;
constexpr int kWeaponPosition = 1;

const char* const kRewardWords = "rewards: \"!coins N\", \"!unswap\", \"!event N\"; the roulette closed";


class RewardWordsSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        RegisterRouletteWindows();
        CRoulletteMgr::DestroyInstance();
        ASSERT_TRUE(CRoulletteMgr::CreateInstance());
    }
    void TearDown() override {
        LeaveProgramConnection();
        CRoulletteMgr::DestroyInstance();
        GetGameState().ClearEquipSet5();
        WordSession::TearDown();
    }
};

TEST_F(RewardWordsSession, EachWordShowsWhatItChanges) {
    auto game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    CGameState& state = GetGameState();
    for (const char* refused : {"!coins", "!coins 0", "!coins 101", "!coins 5x", "!event", "!event 3", "!event -1",
                                "!unswap", "!unswap all"})
        Say(*game, refused);
    Fence(*game);
    for (uint16_t id : {kRouletteBalance, kEventNotice, kSwapSetsCleared}) EXPECT_FALSE(f.server.HasSent(id)) << id;

    // The notice's line is of the message table, which this headless session has not.
    Play(*game, {{"!event 1", {kEventNotice}, [] { return true; }}});

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CRoulletteMgr& roulette = CRoulletteMgr::GetInstance();
    FromClient(*game, {kRouletteOpen & 0xFF, kRouletteOpen >> 8});
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UIRoulletteWnd::kWindowId) != nullptr; }));
    ASSERT_EQ(roulette.displayValues, (std::array<int32_t, 3>{30, 10, 1}));
    Play(*game, {{"!coins 5", {kRouletteBalance}, [&] { return roulette.displayValues[0] == 35; }}});
    const auto* stored = f.server.Store().HoldingsOf(static_cast<uint32_t>(state.m_identity.characterId));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->spins[0], 35) << "the coins are kept";
    windows.DeleteWindow(UIRoulletteWnd::kWindowId);
    EXPECT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(kRouletteClosed); })) << "the close is confirmed";

    tal::ByteWriter add;
    add.U16(kSwapSetAdd);
    add.U16(kBladeIndex);
    add.U32(0x0002);
    FromClient(*game, add.Bytes());
    ASSERT_TRUE(RunUntil(*game, [&] { return state.GetEquipSet5Item(kWeaponPosition).index == kBladeIndex; }));
    Play(*game, {{"!unswap", {kSwapSetsCleared}, [&] { return state.GetEquipSet5Item(kWeaponPosition).index == 0; }}});
    ExpectTableRowsSent(kRewardWords);
    game->Exit();
}

}  // namespace reward_words_session_test
