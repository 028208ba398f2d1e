// The repair, weapon-refine and make-target windows: what OK and Cancel
// ask the game mode for, the rows kept for a replay and given back, and the
// extra-item slots of the make window.
#include "BarterWindowTestSupport.h"
#include "network/CReplayMgr.h"
#include "ui/controls/UIListBox.h"
#include "ui/windows/items/refine/UIItemRepairWnd.h"
#include "ui/windows/items/refine/UIMakeTargetListWnd.h"
#include "ui/windows/items/refine/UIMakeTargetProcessWnd.h"
#include "ui/windows/items/refine/UIMakeTargetResultWnd.h"
#include "ui/windows/items/refine/UIWeaponRefineWnd.h"

#include <gtest/gtest.h>

#include <array>

namespace refine_choice_test {

using barter_window_test::Held;
using Bytes = std::vector<uint8_t>;

// Drives the item choice windows inside a recording game mode and checks the requests they send. A
// test adds rows with message 31, picks one, presses a button through message 6 and compares the
// recorded list. Asks copies what a request points to while the request is still running, so the
// comparison can happen after the window has closed. The fixture also reads the bag and looks for
// closed windows, because OK and Cancel are expected to close a window and the extra slots move
// real pieces out of the bag and back.
struct Asked {
    int msg;
    intptr_t a;
    Bytes record;  // a repair's record, or a make's three slot ids
    bool operator==(const Asked&) const = default;
};

ItemChoiceRecord Record(int16_t index, int32_t itemId, uint8_t fill) {
    ItemChoiceRecord r{};
    r[0] = static_cast<uint8_t>(index), r[1] = static_cast<uint8_t>(index >> 8);
    // The lowest byte comes first: index 5 and item 1201 (0x04B1) give 05 00 B1 04 00 00. The
    // bytes after those six take the fill value, by which a test can tell two records apart.
    for (int i = 0; i < 4; ++i) r[2 + i] = static_cast<uint8_t>(itemId >> (8 * i));
    for (size_t i = 6; i < r.size(); ++i) r[i] = fill;
    return r;
}

class RefineChoiceWindowsTest : public barter_window_test::BarterWindowFixture {
protected:
    // Runs body in a game mode; the requests it asked for, with what their pointers held.
    std::vector<Asked> Asks(const std::function<void()>& body) {
        std::vector<Asked> asked;
        tal::test::RunInGameMode(body, [&](int msg, intptr_t a, intptr_t b) {
            Asked one{msg, a, {}};
            // Here the first value is a pointer to the record, except that -1 means a refusal and
            // must not be read as an address.
            if (msg == UIItemRepairWnd::kRepairRequest && a != -1) {
                const auto* p = reinterpret_cast<const uint8_t*>(a);
                one.record.assign(p, p + UIItemRepairWnd::kRecordSize);
            }
            // A zero second value means the request came without slots, as it does from the
            // make-target list. Otherwise it points to three ids, of which the low byte is kept;
            // that is enough to tell empty slots.
            if (msg == UIMakeTargetListWnd::kMakeRequest && b != 0) {
                const auto* ids = reinterpret_cast<const int32_t*>(b);
                for (int i = 0; i < 3; ++i) one.record.push_back(static_cast<uint8_t>(ids[i]));
            }
            asked.push_back(one);
            return 0;
        });
        return asked;
    }
    template <class W>
    W* Make() {
        // Gives null if the id opens a different class. When the window is already open, the test
        // of joined lists below relies on getting that same one.
        return dynamic_cast<W*>(mgr().MakeWindow(W::kWindowId));
    }
    // The piece count at a bag index, or 0 when the bag has no such entry; index 0 on the item
    // marks that case.
    static int Amount(int index) {
        ItemInfo item;
        GetGameState().GetInventoryItemByIndex(item, index);
        return item.index != 0 ? item.count : 0;
    }
    // Carries out pending removals first, so a window that has merely been closed is not mistaken
    // for an open one.
    void Gone(int id) {
        mgr().DeleteRemovedWindows();
        EXPECT_EQ(mgr().GetWindow(id), nullptr) << id;
    }
};

TEST_F(RefineChoiceWindowsTest, RepairAnswersWithTheServersRecordForTheChosenRow) {
    const ItemChoiceRecord first = Record(5, 1201, 0x11), second = Record(9, 2205, 0x22);
    std::vector<Asked> asked = Asks([&] {
        auto* window = Make<UIItemRepairWnd>();
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(first.data()));
        window->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(second.data()));
        EXPECT_EQ(window->list->GetRowCount(), 2);
        // Set by hand, because OK without a choice must leave the window open and send nothing
        // while there are rows.
        window->list->selectedRow = -1;
        window->SendMsg(nullptr, 6, 169);
        EXPECT_NE(mgr().GetWindow(UIItemRepairWnd::kWindowId), nullptr) << "rows but no choice: nothing";
        window->list->selectedRow = 1;
        window->SendMsg(nullptr, 6, 169);
    });
    // The address in the request cannot be known beforehand, so it is taken from the result
    // itself; the message and the copied bytes are what is compared. The check for an empty list
    // avoids reading a first request that was not made.
    EXPECT_EQ(asked, (std::vector<Asked>{{174, asked.empty() ? 0 : asked[0].a, Bytes(second.begin(), second.end())}}));
    Gone(UIItemRepairWnd::kWindowId);
}

TEST_F(RefineChoiceWindowsTest, CancelRefusesAndAnEmptyListClosesAsItsKindSays) {
    struct Case {
        int windowId;
        int control;
        bool rows;
        std::vector<Asked> want;
    };
    // 170 is Cancel and 169 is OK. Repair and weapon refine refuse with -1, while the make list
    // refuses with 0. OK on an empty list counts as a refusal for the first two.
    const Case cases[] = {
        {UIItemRepairWnd::kWindowId, 170, true, {{174, -1, {}}}},
        {UIItemRepairWnd::kWindowId, 169, false, {{174, -1, {}}}},
        {UIWeaponRefineWnd::kWindowId, 170, true, {{182, -1, {}}}},
        {UIWeaponRefineWnd::kWindowId, 169, false, {{182, -1, {}}}},
        {UIMakeTargetListWnd::kWindowId, 170, true, {{130, 0, {}}}},
        // The make-target list closes without a word.
        {UIMakeTargetListWnd::kWindowId, 169, false, {}},
    };
    const ItemChoiceRecord record = Record(5, 1201, 0);
    for (const Case& c : cases) {
        const std::vector<Asked> asked = Asks([&] {
            UIWindow* window = mgr().MakeWindow(c.windowId);
            ASSERT_NE(window, nullptr);
            // A repair row arrives as a pointer to its record; the other two windows take the item
            // id 1201 and the index 5 as plain values.
            if (c.rows)
                window->SendMsg(nullptr, 31, c.windowId == UIItemRepairWnd::kWindowId ? reinterpret_cast<intptr_t>(record.data()) : 1201, 5);
            window->SendMsg(nullptr, 6, c.control);
        });
        EXPECT_EQ(asked, c.want) << c.windowId << " " << c.control;
        Gone(c.windowId);
    }
}

TEST_F(RefineChoiceWindowsTest, WeaponRefineListsJoinAndAnswerTheIndex) {
    const std::vector<Asked> asked = Asks([&] {
        auto* window = Make<UIWeaponRefineWnd>();
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, 31, 1201, 5);
        // The index is larger than one byte, so the answer shows whether both bytes are kept.
        Make<UIWeaponRefineWnd>()->SendMsg(nullptr, 31, 1202, 0x0106);
        EXPECT_EQ(window->list->GetRowCount(), 2) << "a second list joins the open window";
        // Message 19 moves the choice down. After two of them the second row is chosen, and OK
        // answers with its index, not its item id.
        window->SendMsg(nullptr, 19);
        window->SendMsg(nullptr, 19);
        window->SendMsg(nullptr, 6, 169);
    });
    EXPECT_EQ(asked, (std::vector<Asked>{{182, 0x0106, {}}}));
}

TEST_F(RefineChoiceWindowsTest, StateRecordsRoundTripAndForeignOnesAddNothing) {
    const ItemChoiceRecord record = Record(7, 1301, 0x5A);
    auto* repair = Make<UIItemRepairWnd>();
    ASSERT_NE(repair, nullptr);
    repair->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(record.data()));
    const Bytes state = repair->GetStateData();
    // An empty start record of 6 bytes, a 6-byte header with the 23 bytes of one row, and an empty
    // end record of 6. The tags are therefore at offsets 0, 6 and 35.
    ASSERT_EQ(state.size(), 6u + 6u + 23u + 6u);
    EXPECT_EQ(state[0] | state[1] << 8, 22150);
    EXPECT_EQ(state[6] | state[7] << 8, 22152);
    EXPECT_EQ(state[35] | state[36] << 8, 22151);
    // Removed so that the row found afterwards can come from the replay data alone.
    mgr().DeleteWindow(UIItemRepairWnd::kWindowId);
    mgr().DeleteRemovedWindows();
    repair = Make<UIItemRepairWnd>();
    repair->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(state.data()), static_cast<intptr_t>(state.size()));
    ASSERT_EQ(repair->records.size(), 1u);
    EXPECT_EQ(repair->records.front(), record);

    auto* weapons = Make<UIWeaponRefineWnd>();
    weapons->SendMsg(nullptr, 31, 1201, 5);
    const Bytes weaponState = weapons->GetStateData();
    // The rows inside stay valid; with a wrong first tag, neither the make list nor the refine
    // window itself may take them.
    Bytes foreign = weaponState;
    foreign[0] = 0x01;  // not this window's start tag
    auto* list = Make<UIMakeTargetListWnd>();
    list->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(foreign.data()), static_cast<intptr_t>(foreign.size()));
    weapons->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(foreign.data()), static_cast<intptr_t>(foreign.size()));
    EXPECT_EQ(weapons->RowCount(), 1);
    // Three bytes short cuts into the end record but leaves the row whole, so the same row is
    // added a second time and the count goes from 1 to 2.
    weapons->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(weaponState.data()), static_cast<intptr_t>(weaponState.size() - 3));
    EXPECT_EQ(weapons->RowCount(), 2) << "the row before a cut end tag still counts";
    EXPECT_EQ(list->RowCount(), 0);
}

TEST_F(RefineChoiceWindowsTest, TheMakeListGoesOnToTheProcessOrAsksAtOnce) {
    struct Case {
        int job;
        bool direct;
    };
    // The first two jobs send the make request straight from the list, while job 7 first opens the
    // process window with the chosen target.
    for (const Case& c : {Case{4054, true}, Case{4096, true}, Case{7, false}}) {
        GetGameState().m_identity.job = c.job;
        const std::vector<Asked> asked = Asks([&] {
            auto* list = Make<UIMakeTargetListWnd>();
            ASSERT_NE(list, nullptr);
            // The process window should open where the list stood, which the check on x = 40 below
            // shows.
            list->Move(40, 50);
            list->SendMsg(nullptr, 31, 1201);
            list->list->selectedRow = 0;
            list->SendMsg(nullptr, 6, 169);
        });
        Gone(UIMakeTargetListWnd::kWindowId);
        auto* process = dynamic_cast<UIMakeTargetProcessWnd*>(mgr().GetWindow(UIMakeTargetProcessWnd::kWindowId));
        if (c.direct) {
            EXPECT_EQ(asked, (std::vector<Asked>{{130, 1201, {}}})) << c.job;
            EXPECT_EQ(process, nullptr);
        } else {
            EXPECT_TRUE(asked.empty());
            ASSERT_NE(process, nullptr);
            EXPECT_EQ(process->targetId, 1201);
            EXPECT_EQ(process->x, 40);
        }
    }
}

TEST_F(RefineChoiceWindowsTest, ExtraSlotsTakeOneStoneAndAnyNumberOfHammers) {
    CGameState& state = GetGameState();
    // Held takes item id, bag index and count. 995 and 996 are two stones, 1000 is the hammer, and
    // 501 is something the slots do not accept.
    state.AddInventoryItem(Held(995, 10, 2), false);
    state.AddInventoryItem(Held(996, 11, 1), false);
    state.AddInventoryItem(Held(1000, 12, 5), false);
    state.AddInventoryItem(Held(501, 13, 5), false);
    std::vector<Asked> asked = Asks([&] {
        auto* process = Make<UIMakeTargetProcessWnd>();
        ASSERT_NE(process, nullptr);
        process->SendMsg(nullptr, UIMakeTargetProcessWnd::kMsgTarget, 1201);
        struct Drop {
            int index;
            std::array<int32_t, 3> after;
        };
        // In order: 501 is refused, 995 takes the first slot, 996 is refused because a stone is
        // already in, two hammers fill the other slots, and the last drop finds no slot free.
        const Drop drops[] = {{13, {0, 0, 0}}, {10, {995, 0, 0}}, {11, {995, 0, 0}}, {12, {995, 1000, 0}},
                              {12, {995, 1000, 1000}}, {12, {995, 1000, 1000}}};
        for (const Drop& d : drops) {
            drags.record.Clear();
            drags.record.sourceKind = UIDragRecord::kInventory;
            drags.record.itemIndex = d.index;
            process->DragAndDrop(30, 30, &drags.record);
            EXPECT_EQ(process->SlotIds(), d.after) << d.index;
        }
        // Five hammers less the two in slots.
        EXPECT_EQ(Amount(12), 3) << "one piece a slot, the fourth drop took none";
        EXPECT_EQ(Amount(10), 1);
        // A hammer given back from the inventory: the last slot holding it.
        process->SendMsg(nullptr, UIMakeTargetProcessWnd::kMsgGiveBack, reinterpret_cast<intptr_t>("1000"));
        EXPECT_EQ(process->SlotIds(), (std::array<int32_t, 3>{995, 1000, 0}));
        // Cancel with a stone and one hammer still in the slots; both have to be back in the bag
        // below.
        process->SendMsg(nullptr, 6, 170);
    });
    ASSERT_FALSE(asked.empty());
    // The last request is the refusal, so the loop stops one short of it.
    for (size_t i = 0; i + 1 < asked.size(); ++i) EXPECT_EQ(asked[i].msg, 18) << "each drop ends its drag";
    EXPECT_EQ(asked.back().msg, 130);
    EXPECT_EQ(asked.back().a, 0) << "Cancel refuses";
    EXPECT_EQ(Amount(10), 2) << "the slots went back to the bag";
    EXPECT_EQ(Amount(12), 5);
    Gone(UIMakeTargetProcessWnd::kWindowId);
}

TEST_F(RefineChoiceWindowsTest, TheExtraItemsOwnMakesTakeNoSlotsAndOkSendsTheTarget) {
    GetGameState().AddInventoryItem(Held(1000, 12, 5), false);
    std::vector<Asked> asked = Asks([&] {
        auto* process = Make<UIMakeTargetProcessWnd>();
        ASSERT_NE(process, nullptr);
        // 997 is itself made from extra items, so this window offers no slots, although the hammer
        // dropped below would be accepted for another target.
        process->SendMsg(nullptr, UIMakeTargetProcessWnd::kMsgTarget, 997);
        drags.record.Clear();
        drags.record.sourceKind = UIDragRecord::kInventory;
        drags.record.itemIndex = 12;
        process->DragAndDrop(30, 30, &drags.record);
        EXPECT_EQ(process->SlotIds(), (std::array<int32_t, 3>{0, 0, 0}));
        // No slot is found near the bottom of the window either, so a click there cannot reach
        // one.
        EXPECT_EQ(process->SlotAt(20, process->height - 40), -1);
        process->SendMsg(nullptr, 6, 169);
    });
    ASSERT_FALSE(asked.empty());
    // The process window does pass its slots, so three zeros are recorded, unlike the empty record
    // of a request sent straight from the list.
    EXPECT_EQ(asked.back(), (Asked{130, 997, {0, 0, 0}}));
    for (const Asked& a : asked) EXPECT_NE(a.msg, 18) << "the drag stays on the cursor";
}

TEST_F(RefineChoiceWindowsTest, TheResultWindowKeepsASuccess) {
    auto* result = Make<UIMakeTargetResultWnd>();
    ASSERT_NE(result, nullptr);
    result->SendMsg(nullptr, UIMakeTargetResultWnd::kMsgResult, 1201, 1);
    // A second result replaces the item but leaves the success flag at 1, even though this one
    // reports 0.
    result->SendMsg(nullptr, UIMakeTargetResultWnd::kMsgResult, 1202, 0);
    EXPECT_EQ(result->itemId, 1202);
    EXPECT_EQ(result->success, 1);
    result->SendMsg(nullptr, 6, 169);
    Gone(UIMakeTargetResultWnd::kWindowId);
}

}  // namespace refine_choice_test
