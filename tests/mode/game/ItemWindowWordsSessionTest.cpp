// The item windows' lists against the practice server, end to end: the
// arrows (then readied) and the goods of a making kind offered and made for florin, a pet
// egg handed over and hatched, the carts offered in both forms, split herb
// stacks offered and joined. A choice that was not offered changes nothing.
#include "support/WordSession.h"
#include "PracticeItemMerge.h"
#include "PracticeItemResults.h"
#include "PracticeItemWindows.h"
#include "PracticeMakingLists.h"
#include "app/CModeMgr.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMakingArrowListWnd.h"
#include "ui/windows/common/UIPetEggListWnd.h"
#include "ui/windows/common/UISelectCartWnd.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/barter/CMergeItemWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace item_window_words_session_test {

using namespace tal::practice;

// Says chat words to the practice server in one long session and follows each item list from its
// offer to the result of the choice. The steps share one bag and one purse, so their order counts:
// the money checks go from 5000 down by kMakingPrice for the arrows and once more for the cap.
// Choices go out as mode messages, through an open window or as a hand-built packet, and a wait
// then watches the game state or the window for the answer. The last part passes through the gate
// to a second map, where the carts are offered in the older form.
constexpr int32_t kStartMoney = 5000;
constexpr int32_t kMadeCap = 2206;

const char* const kItemWindowWords =
    "item windows: \"!arrows\", \"!craft N\", \"!eggs\", \"!carts\", \"!herbs\", \"!merge\"";


// Counts bag entries, not pieces: two separate herb stacks give 2, and after joining they give 1,
// however many herbs that one holds.
int Stacks(int32_t itemId) {
    int stacks = 0;
    for (int i = 0, n = GetGameState().GetInventoryCount(); i < n; ++i) {
        ItemInfo item;
        GetGameState().GetInventoryItemAt(item, i);
        if (item.GetItemId() == itemId) ++stacks;
    }
    return stacks;
}


// Looks the window up by its own id; the result is null when it is not open or is of another type,
// so it also serves as the test for a closed window.
template <typename Window>
Window* Open() {
    return dynamic_cast<Window*>(UIWindowMgr::GetInstance().GetWindow(Window::kWindowId));
}

class ItemWindowWordsSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        RegisterCommonWindows();
        RegisterItemFamilyWindows();
    }
    void TearDown() override {
        // The mode manager was given a plain pointer to a game that the test body owns, so it is
        // taken back here before the base fixture goes on.
        GetModeMgr().SetCurMode(nullptr, 0);
        WordSession::TearDown();
    }
};

TEST_F(ItemWindowWordsSession, EachListIsOfferedAndItsChoiceAnswered) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    GetModeMgr().SetCurMode(game.get(), 1);
    CGameState& state = GetGameState();
    // All later money checks are reckoned from this sum, so nothing is bought until it has
    // arrived.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == kStartMoney; }));
    for (const char* refused : {"!craft 0", "!craft 4", "!craft x", "!arrows 2", "!eggs 1", "!carts x", "!herbs 3",
                                "!merge all"})
        Say(*game, refused);
    // The absence of the lists proves something only once the server has dealt with the refused
    // words, which the fence waits for.
    Fence(*game);
    for (uint16_t id : {kArrowList, kMakingList, kPetEggList, kCartOffer, kMergeList})
        EXPECT_FALSE(f.server.HasSent(id)) << id;

    CMode& asMode = *game;
    Play(*game, {{"!arrows", {kArrowList}, [] { return Open<UIMakingArrowListWnd>() && Open<UIMakingArrowListWnd>()->EntryCount() == 2; }}});
    EXPECT_EQ(Open<UIMakingArrowListWnd>()->listKind, 2);
    asMode.SendMsg(UIMakingArrowListWnd::kArrowRequest, static_cast<intptr_t>(kPracticeArrow), 0, 0, 0);
    // Both halves must hold at once, the arrows in the bag and the price off the money, so the
    // wait cannot end between the two.
    ASSERT_TRUE(RunUntil(*game, [&] {
        return HeldItem(kPracticeArrow).count == kArrowsMade && state.m_identity.money == kStartMoney - kMakingPrice;
    }));
    // Equipped, the arrows are readied.
    asMode.SendMsg(87, HeldItem(kPracticeArrow).index, 0x8000, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.ammunitionIndex == HeldItem(kPracticeArrow).index; }));

    Play(*game, {{"!craft 2", {kMakingList}, [] { return Open<UIMakingArrowListWnd>()->listKind == 2 && Open<UIMakingArrowListWnd>()->EntryCount() == 2; }}});
    asMode.SendMsg(UIMakingArrowListWnd::kMakingRequest, kMadeCap, 2, 0, 0);
    // The second purchase brings the money to 5000 less twice kMakingPrice, the sum that must
    // still stand after the repeated choice below.
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldItem(kMadeCap).index != 0 && state.m_identity.money == kStartMoney - 2 * kMakingPrice; }));
    // The same choice again was not offered: no cap, no florin.
    asMode.SendMsg(UIMakingArrowListWnd::kMakingRequest, kMadeCap, 2, 0, 0);

    Play(*game, {{"!eggs", {kItemObtained, kPetEggList}, [] { return Open<UIPetEggListWnd>() && Open<UIPetEggListWnd>()->EntryCount() == 1; }}});
    // The word itself hands the egg over, so its bag index is known only now; the hatch request
    // names the egg by that index.
    const int32_t egg = HeldItem(kPracticeEgg).index;
    ASSERT_NE(egg, 0);
    asMode.SendMsg(UIPetEggListWnd::kHatchRequest, egg, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldItem(kPracticeEgg).index == 0; })) << "the egg hatched";
    // The repeated cap request left before the egg's on the same connection, so with the egg gone
    // it has been handled too, and a second cap or a third payment would show here.
    EXPECT_EQ(Stacks(kMadeCap), 1) << "the cap was made once";
    EXPECT_EQ(state.m_identity.money, kStartMoney - 2 * kMakingPrice);

    Play(*game, {{"!carts", {kCartOffer}, [] { return Open<UISelectCartWnd>() != nullptr; }}});
    EXPECT_EQ(Open<UISelectCartWnd>()->kinds, (std::vector<int32_t>{1, 2, 3, 10}));
    EXPECT_NE(Open<UISelectCartWnd>()->context, 0);
    Open<UISelectCartWnd>()->ChooseCart(2);
    // No wait is needed: choosing a cart closes the window within the call.
    EXPECT_EQ(Open<UISelectCartWnd>(), nullptr);

    // Two herb stacks join; a request naming one stack twice is refused.
    Play(*game, {
        {"!herbs", {}, [] { return Stacks(kPracticeHerb) == 2; }},
        {"!merge", {kMergeList}, [] { return Open<CMergeItemWnd>() && Open<CMergeItemWnd>()->itemCount == 2; }},
    });
    // A merge request names stacks by bag index, not by item id, so the indexes of both herb
    // stacks are gathered first.
    std::vector<int32_t> herbs;
    for (int i = 0, n = state.GetInventoryCount(); i < n; ++i) {
        ItemInfo item;
        state.GetInventoryItemAt(item, i);
        if (item.GetItemId() == static_cast<int32_t>(kPracticeHerb)) herbs.push_back(item.index);
    }
    ASSERT_EQ(herbs.size(), 2u);
    // Builds the packet by hand: the id and the total length take two bytes each, then come two
    // bytes for each index, so two stacks give a length of 4 + 2 * 2 = 8.
    auto mergeRequest = [](std::vector<int32_t> indexes) {
        tal::ByteWriter w;
        w.U16(kMergeRequest);
        w.U16(static_cast<uint16_t>(4 + 2 * indexes.size()));
        for (int32_t index : indexes) w.U16(static_cast<uint16_t>(index));
        return w.Bytes();
    };
    FromClient(*game, mergeRequest({herbs[0], herbs[0]}));
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(kMergeResult) && Open<CMergeItemWnd>() == nullptr; }))
        << "refused, and the window closes";
    EXPECT_EQ(Stacks(kPracticeHerb), 2);
    // The refusal closed the window, so the list is asked for again before the proper request is
    // sent.
    Play(*game, {{"!merge", {}, [] { return Open<CMergeItemWnd>() != nullptr; }}});
    FromClient(*game, mergeRequest(herbs));
    // One stack with a count of 6 shows that the herbs were added together and that neither stack
    // was merely dropped.
    ASSERT_TRUE(RunUntil(*game, [&] { return Stacks(kPracticeHerb) == 1 && HeldItem(kPracticeHerb).count == 6; }));
    EXPECT_EQ(Open<CMergeItemWnd>(), nullptr);
    // Nothing left to join: the empty offer is called off by the client, and no window opens.
    Say(*game, "!merge");
    Fence(*game);
    EXPECT_EQ(Open<CMergeItemWnd>(), nullptr);

    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    // The gate takes the old game and gives back another, so the mode manager must be pointed at
    // the new one.
    GetModeMgr().SetCurMode(game.get(), 1);
    Play(*game, {{"!carts", {kCartOfferOld}, [] { return Open<UISelectCartWnd>() != nullptr; }}});
    EXPECT_EQ(Open<UISelectCartWnd>()->context, 0) << "the older offer carries no value";
    Open<UISelectCartWnd>()->ChooseCart(10);
    ExpectTableRowsSent(kItemWindowWords);
    ExpectTableRowsSent("\"!carts\" on the second map (the older form)");
    game->Exit();
}

}  // namespace item_window_words_session_test
