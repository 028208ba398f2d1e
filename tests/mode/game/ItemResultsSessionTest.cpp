// Item results against the practice server, end to end: arrows handed over
// and readied, the ammunition and item-skill notices, a card used on a blade
// through the list it fits (the server checks the choice and keeps the
// card in the stored bag), and a card set into the worn cap and broken off.
#include "support/WordSession.h"
#include "PracticeItemResults.h"
#include "PracticeItemWindows.h"
#include "app/CModeMgr.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIItemCompositionWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace item_results_session_test {

using namespace tal::practice;

constexpr int16_t kBladeIndex = 3;  // the practice bag's blade
constexpr int32_t kCapLocation = 0x0100;

const char* const kItemResultWords =
    "item results: \"!quiver\", \"!ammo N\", \"!scroll N\", \"!card\" and the card used, \"!socket\", \"!socket off\"";



ItemInfo WornCap() {
    std::array<int, 3> slots;
    CGameState::GetSlotsOfLocation(kCapLocation, slots);
    ItemInfo cap;
    GetGameState().GetEquipItem(cap, slots[0]);
    return cap;
}

// The blade as the store keeps it for the character.
const tal::net::ListItem* StoredBlade(PracticeServer& server, uint32_t charId) {
    const auto* held = server.Store().HoldingsOf(charId);
    if (!held) return nullptr;
    auto it = std::find_if(held->bag.begin(), held->bag.end(), [](const auto& i) { return i.index == kBladeIndex; });
    return it == held->bag.end() ? nullptr : &*it;
}

class ItemResultsSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        RegisterCommonWindows();
    }
    void TearDown() override {
        GetModeMgr().SetCurMode(nullptr, 0);
        WordSession::TearDown();
    }
};

TEST_F(ItemResultsSession, EachWordShowsWhatItChanges) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // Numbers out of range, garbage and arguments where none is taken send
    // nothing; the ward said after them fences them.
    for (const char* refused : {"!ammo", "!ammo 4", "!ammo x", "!ammo -1", "!scroll", "!scroll 9", "!scroll 1x",
                                "!quiver 5", "!card now", "!socket on", "!socket"})
        Say(*game, refused);
    Fence(*game);
    for (uint16_t id : {kAmmoNotice, kItemSkillNotice, kAmmoReadied, kWornCardChanged, kItemObtained})
        EXPECT_FALSE(f.server.HasSent(id)) << id;

    Play(*game, {
        // The notices' lines are of the message table, which this headless session has not.
        {"!ammo 0", {kAmmoNotice}, [] { return true; }},
        {"!scroll 3", {kItemSkillNotice}, [] { return true; }},
        {"!quiver", {kItemObtained, kAmmoReadied}, [] {
             const ItemInfo arrows = HeldItem(kPracticeArrow);
             return arrows.count == kQuiverCount && GetGameState().m_identity.ammunitionIndex == arrows.index;
         }},
        // A second quiver readies the same arrows: nothing more comes into the bag.
        {"!quiver", {}, [] { return HeldItem(kPracticeArrow).count == kQuiverCount; }},
    });

    // The card's use offers the blade; the choice, sent with the card the
    // player used, puts the card into the blade, and the store keeps it there.
    GetModeMgr().SetCurMode(game.get(), 1);
    Play(*game, {{"!card", {kItemObtained}, [] { return HeldItem(kPracticeCard).count == 1; }}});
    const int32_t card = HeldItem(kPracticeCard).index;
    CMode& asMode = *game;
    asMode.SendMsg(123, card, 0, 0, 0);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIItemCompositionWnd* list = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        list = dynamic_cast<UIItemCompositionWnd*>(windows.GetWindow(UIItemCompositionWnd::kWindowId));
        return list && list->EntryCount() == 1;
    }));
    EXPECT_EQ(list->entries[0].index, kBladeIndex);
    EXPECT_EQ(list->cardIndex, card) << "the list knows the card used";

    list->OnLBtnDown(20, UIItemIdentifyWnd::kRowsTop + 5);
    list->SendMsg(nullptr, 6, UIItemIdentifyWnd::kOkControl);
    ASSERT_TRUE(RunUntil(*game, [&] {
        ItemInfo blade;
        GetGameState().GetInventoryItemByIndex(blade, kBladeIndex);
        return blade.cards[0] == static_cast<int32_t>(kPracticeCard) && HeldItem(kPracticeCard).index == 0;
    }));
    const uint32_t charId = static_cast<uint32_t>(GetGameState().m_identity.characterId);
    const tal::net::ListItem* stored = StoredBlade(f.server, charId);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->cards[0], kPracticeCard) << "the store holds the blade with its card";

    // The same choice again names a card no longer held and was not offered: refused.
    tal::ByteWriter again;
    again.U16(kCardInsertRequest);
    again.U16(static_cast<uint16_t>(card));
    again.U16(kBladeIndex);
    game->GetConnection().Send(static_cast<int>(again.Size()), again.Bytes().data());
    Fence(*game);
    ItemInfo blade;
    GetGameState().GetInventoryItemByIndex(blade, kBladeIndex);
    EXPECT_EQ(blade.cards[1], 0) << "one card, once";
    EXPECT_EQ(StoredBlade(f.server, charId)->cards[1], 0u);

    // A card of the bag into the worn cap, then broken off it.
    Play(*game, {
        {"!card", {}, [] { return HeldItem(kPracticeCard).count == 1; }},
        {"!socket", {kWornCardChanged}, [] {
             return WornCap().cards[0] == static_cast<int32_t>(kPracticeCard) && HeldItem(kPracticeCard).index == 0;
         }},
        {"!socket off", {}, [] { return WornCap().cards[0] == 0; }},
    });
    ExpectTableRowsSent(kItemResultWords);
    game->Exit();
}

}  // namespace item_results_session_test
