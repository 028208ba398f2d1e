// The refine window's state machine on the server's packets: an item placed,
// the materials offered, a material and the extra material chosen, the
// refine asked for, the animation run to its result, then "again" and
// "return"; and the checks that keep a request from going out.
#include "BarterWindowTestSupport.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "support/TestServer.h"
#include "platform/Clock.h"
#include "ui/windows/items/refine/UIRefining_BtnAgain.h"
#include "ui/windows/items/refine/UIRefining_BtnRefining.h"
#include "ui/windows/items/refine/UIRefining_BtnReturn.h"
#include "ui/windows/items/refine/UIRefining_Notice.h"
#include "ui/windows/items/refine/UIRefiningWnd.h"

#include <gtest/gtest.h>

namespace refine_test {

using barter_window_test::ChatNotes;
using barter_window_test::Held;
using Bytes = std::vector<uint8_t>;

// The clock the tests move by hand. It is a plain global because the clock source is a function
// without arguments and cannot reach a fixture member.
uint32_t g_now = 1000;
uint32_t Now() { return g_now; }

// These are bag indices, not item ids. Requests name the placed item by its index, but the
// material by its item id.
constexpr int kBlade = 5, kStone = 6, kExtra = 7;

class UIRefiningWndTest : public barter_window_test::BarterWindowFixture {
protected:
    void SetUp() override {
        BarterWindowFixture::SetUp();
        // From the real time on, so that nothing stamped meanwhile lies ahead of it afterwards.
        g_now = tal::platform::TimeGetTime();
        tal::platform::SetClockSource(&Now);
        CGameState& state = GetGameState();
        // The bag holds one blade, three stones with id 984 and two pieces of the extra material.
        // The tests rely on these counts: asking for three extra pieces must fail, and removing
        // three stones empties that entry.
        state.AddInventoryItem(Held(1201, kBlade, 1, 4, 4), false);
        state.AddInventoryItem(Held(984, kStone, 3), false);
        state.AddInventoryItem(Held(UIRefiningWnd::kExtraItemId, kExtra, 2), false);
        // Sends wait in the held queue of a connection that has a socket.
        ASSERT_TRUE(server.Start());
        CPacketIdSequence::DestroyInstance();
        CTalConnection& connection = CTalConnection::GetInstance();
        ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
        connection.SetHoldSend(true);
    }
    void TearDown() override {
        CTalConnection& connection = CTalConnection::GetInstance();
        // The held bytes are dropped before holding is switched off, so nothing is left in the
        // queue for the server when the connection closes.
        connection.ClearHeldSend();
        connection.SetHoldSend(false);
        connection.Disconnect();
        connection.ClearBuffers();
        server.Stop();
        // The real clock comes back before the base fixture is torn down, so later tests do not
        // run on the frozen time.
        tal::platform::SetClockSource(nullptr);
        BarterWindowFixture::TearDown();
    }
    // What the window sent since the last call.
    static Bytes Sent() {
        CTalConnection& connection = CTalConnection::GetInstance();
        const CByteBuffer& held = connection.GetHeldSendQueue();
        Bytes bytes(static_cast<size_t>(held.Size()));
        // Peek copies the bytes without taking them out, so the queue is cleared afterwards.
        // Without that, the next call would return these bytes again.
        held.Peek(held.Size(), bytes.data());
        connection.ClearHeldSend();
        return bytes;
    }
    tal::test::TestServer server;
    UIRefiningWnd* Open() { return dynamic_cast<UIRefiningWnd*>(mgr().MakeWindow(UIRefiningWnd::kWindowId)); }
    // The blade placed with two materials (one held, one not) and the extra
    // material offered in extra pieces.
    UIRefiningWnd* Ready(int extra = 2, uint8_t chance = 60) {
        UIRefiningWnd* window = Open();
        if (!window) return nullptr;
        // Each material is an item id, a success chance and a cost. Column 0 is stone 984, which
        // the bag holds, and column 1 is 985, which it lacks. The extra material answers in column
        // 4.
        window->SetMaterialList(kBlade, {{984, chance, 1000}, {985, 100, 2000}}, extra);
        return window;
    }
    // Columns start at x 11 and repeat every 49 pixels, and 20 more lands well inside one: column
    // 0 is hit at 31 and column 4 at 227.
    static void Click(UIRefiningWnd& w, int column) { w.OnLBtnUp(11 + 49 * column + 20, 80); }
    // Runs frames until the state changes or the animation stops.
    static void Animate(UIRefiningWnd& w, int steps) {
        // The loop runs exactly the given number of frames and goes on past a state change. Each
        // frame moves the clock by 101 milliseconds, so the tests can count frames up to the
        // result.
        for (int i = 0; i < steps; ++i) {
            g_now += 101;
            w.OnProcess();
        }
    }
};

TEST_F(UIRefiningWndTest, SlotsAreFiveColumnsOfFortySevenPixels) {
    struct Case {
        int x, y, slot;
    };
    // A slot is 47 pixels wide with a gap of 2. Column 0 covers x 11 to 57, 58 and 59 belong to no
    // slot, and column 1 starts at 60. The last column covers 207 to 253, and the rows run from y
    // 55 to 107. The points sit on both sides of these edges.
    const Case cases[] = {{11, 55, 0}, {57, 107, 0}, {58, 80, -1}, {60, 80, 1}, {207, 80, 4},
                          {253, 80, 4}, {254, 80, -1}, {30, 54, -1}, {30, 108, -1}, {10, 80, -1}};
    for (const Case& c : cases) EXPECT_EQ(UIRefiningWnd::SlotAt(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST_F(UIRefiningWndTest, RequestsAreByteExact) {
    // Numbers go out with the low byte first, so packet 0x0AA1 starts with A1 0A and index 0x0105
    // follows as 05 01.
    EXPECT_EQ(UIRefiningWnd::BuildPlaceRequest(0x0105), (Bytes{0xA1, 0x0A, 0x05, 0x01}));
    // The refine request is two bytes of packet id, two of bag index, four of material id and one
    // for the extra material, nine in all. In the next check 984 is 0x03D8, so it is sent as D8 03
    // 00 00.
    EXPECT_EQ(UIRefiningWnd::BuildRefineRequest(5, 0x01020304, true), (Bytes{0xA3, 0x0A, 5, 0, 4, 3, 2, 1, 1}));
    EXPECT_EQ(UIRefiningWnd::BuildRefineRequest(5, 984, false), (Bytes{0xA3, 0x0A, 5, 0, 0xD8, 0x03, 0, 0, 0}));
    EXPECT_EQ(UIRefiningWnd::BuildCloseRequest(), (Bytes{0xA4, 0x0A}));
    // The built length must equal the size the connection has on record for this packet id,
    // otherwise the two would disagree about where the packet ends.
    EXPECT_EQ(static_cast<int>(UIRefiningWnd::BuildRefineRequest(0, 0, false).size()), CConnection::GetPacketSize(0x0AA3));
}

TEST_F(UIRefiningWndTest, OnlyIdentifiedItemsAreOffered) {
    UIRefiningWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Offering an item sends only the place request. The item is not in the window until the
    // materials are listed, which the other tests do directly through SetMaterialList.
    window->SendMsg(nullptr, UIRefiningWnd::kMsgOffer, kBlade);
    EXPECT_EQ(Sent(), (Bytes{0xA1, 0x0A, kBlade, 0}));
    ItemInfo unknown = Held(1202, 9, 1, 0, 4);
    // The item is in the bag but not identified, so the window refuses it with a notice and sends
    // nothing.
    unknown.identified = 0;
    GetGameState().AddInventoryItem(unknown, false);
    window->SendMsg(nullptr, UIRefiningWnd::kMsgOffer, 9);
    EXPECT_EQ(Sent(), Bytes{});
    EXPECT_EQ(window->notice->current, "M2970");
    window->SendMsg(nullptr, UIRefiningWnd::kMsgOffer, 44);
    EXPECT_EQ(Sent(), Bytes{}) << "an index the bag lacks";
}

TEST_F(UIRefiningWndTest, ChoosingARefineAndPlayingASuccessToItsLoop) {
    UIRefiningWnd* window = Ready();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->state, UIRefiningWnd::kReady);
    EXPECT_TRUE(window->refineButton->disabled);
    EXPECT_FALSE(window->returnButton->shown);
    Click(*window, 1);
    EXPECT_EQ(window->selection, -1) << "a material the bag lacks cannot be chosen";
    Click(*window, 0);
    EXPECT_EQ(window->selection, 0);
    EXPECT_EQ(window->notice->current, "M2988") << "a hint for a chancy material";
    // The refine button is checked after a frame has run, when it must show the chosen material's
    // cost of 1000.
    window->OnProcess();
    EXPECT_FALSE(window->refineButton->disabled);
    EXPECT_EQ(window->refineButton->cost, 1000);
    // With two materials listed, column 4 is free for the extra material. Two pieces are held and
    // two are asked for, so the choice is accepted.
    Click(*window, 4);
    EXPECT_EQ(window->extraChosen, 1);
    EXPECT_EQ(window->notice->current, "M2967");

    window->SendMsg(nullptr, 6, UIRefiningWnd::kRefineControl);
    // The last byte is 1 because the extra material was chosen. The D8 03 before it is stone 984.
    EXPECT_EQ(Sent(), (Bytes{0xA3, 0x0A, kBlade, 0, 0xD8, 0x03, 0, 0, 1}));
    window->SendMsg(nullptr, 6, UIRefiningWnd::kRefineControl);
    EXPECT_EQ(Sent(), Bytes{}) << "one request at a time";

    // The server lists the refined item's materials while the animation runs.
    window->SetState(UIRefiningWnd::kProcess, UIRefiningWnd::kSuccess);
    window->SetMaterialList(kBlade, {{984, 55, 1000}, {985, 100, 2000}}, 2);
    // The new list is held back while the animation runs. The old chance of 60 stays visible, and
    // the 55 shows up on the again button once the result is reached.
    EXPECT_EQ(window->materials[0].chance, 60) << "kept for after the animation";
    // Thirteen frames are still inside the animation and the fourteenth ends it, so this pair of
    // calls fixes its exact length.
    Animate(*window, 13);
    EXPECT_EQ(window->state, UIRefiningWnd::kProcess);
    Animate(*window, 1);
    EXPECT_EQ(window->state, UIRefiningWnd::kSuccess);
    EXPECT_EQ(ChatNotes().back().text, "M498");
    EXPECT_EQ(window->requestPending, 0);
    EXPECT_FALSE(window->refineButton->shown);
    EXPECT_TRUE(window->returnButton->shown);
    EXPECT_FALSE(window->againButton->disabled);
    EXPECT_EQ(window->againButton->chance, 55);
    EXPECT_EQ(window->againButton->cost, 1000);
    // The chosen material and the extra material survive the result, which lets the again button
    // repeat the request without a new choice.
    EXPECT_EQ(window->selection, 0);
    EXPECT_EQ(window->extraChosen, 1);
    Animate(*window, 40);
    EXPECT_GE(window->frame, 13) << "success loops its last four frames";
    EXPECT_LE(window->frame, 16);

    window->SendMsg(nullptr, 6, UIRefiningWnd::kAgainControl);
    // The bytes equal those of the first request. Sending them also shows that the pending mark
    // was cleared by the result, since a second request would otherwise be held back.
    EXPECT_EQ(Sent(), (Bytes{0xA3, 0x0A, kBlade, 0, 0xD8, 0x03, 0, 0, 1}));
    window->SendMsg(nullptr, 6, UIRefiningWnd::kReturnControl);
    EXPECT_EQ(window->state, UIRefiningWnd::kReady);
    EXPECT_EQ(window->selection, -1);
    EXPECT_EQ(window->placed.index, kBlade) << "the item stays for the next choice";
}

TEST_F(UIRefiningWndTest, AfterAResultAgainIsRefusedWhenItWouldFail) {
    struct Case {
        const char* name;
        int failure;
        int32_t florin;
        int nextExtra;
        std::vector<RefineMaterial> next;
        int stones;
        std::string notice;
        bool againDisabled;
        int state;
    };
    // The chosen stone 984 moves from column 0 to column 1 in this list. Again must still work in
    // the first row, so the material has to be found by its id and not by its old column.
    const std::vector<RefineMaterial> same{{985, 100, 2000}, {984, 40, 1000}};
    // Only the first row leaves the again button usable. A vanished item blocks it even though
    // florin, materials and extra pieces would suffice. The row named "changed" still lists 984,
    // but as the only material where there were two, and is refused as well.
    const Case cases[] = {
        {"kept", UIRefiningWnd::kFailKeep, 100000, 2, same, 3, "M2967", false, UIRefiningWnd::kFailKeep},
        {"vanished", UIRefiningWnd::kFail, 100000, 2, same, 3, "M2967", true, UIRefiningWnd::kFail},
        // Too little florin: the timed refusal gives way to the standing extra-material note.
        {"poor", UIRefiningWnd::kFailOther, 10, 2, same, 3, "M2967", true, UIRefiningWnd::kFailOther},
        {"no extra", UIRefiningWnd::kFailOther, 100000, 0, same, 3, "M3242", true, UIRefiningWnd::kFailOther},
        {"changed", UIRefiningWnd::kFailOther, 100000, 2, {{984, 40, 1000}}, 3, "M3242", true, UIRefiningWnd::kFailOther},
        {"none left", UIRefiningWnd::kFailOther, 100000, 2, {}, 3, "M2970", true, UIRefiningWnd::kFailOther},
        {"used up", UIRefiningWnd::kFailOther, 100000, 2, same, 1, "M3243", true, UIRefiningWnd::kFailOther},
    };
    for (const Case& c : cases) {
        mgr().DeleteWindow(UIRefiningWnd::kWindowId);
        // Deleting first and then clearing the removed windows makes Ready build a new window, so
        // no choice or notice carries over between rows.
        mgr().DeleteRemovedWindows();
        // The row named "poor" leaves only 10 florin behind, so the money is restored before the
        // next row asks for its refine.
        GetGameState().m_identity.money = 100000;
        UIRefiningWnd* window = Ready();
        ASSERT_NE(window, nullptr);
        Click(*window, 0);
        Click(*window, 4);
        window->SendMsg(nullptr, 6, UIRefiningWnd::kRefineControl);
        // The first request is thrown away here, as this test looks only at what the window shows
        // after the result.
        Sent();
        window->SetState(UIRefiningWnd::kProcess, c.failure);
        window->SetMaterialList(kBlade, c.next, c.nextExtra);
        // The money changes only after the request went out, so the refusal has to come from a
        // check made when the result arrives.
        GetGameState().m_identity.money = c.florin;
        // The material used by the refine leaves the bag before the result ends.
        if (c.stones == 1) GetGameState().RemoveInventoryCount(kStone, 3);
        Animate(*window, 14);
        EXPECT_EQ(window->state, c.state) << c.name;
        EXPECT_EQ(window->notice->current, c.notice) << c.name;
        EXPECT_EQ(window->againButton->disabled, c.againDisabled) << c.name;
        EXPECT_FALSE(window->againButton->success) << c.name;
        // The stones go back into the bag so that a row added after this one could choose them
        // again.
        if (c.stones == 1) GetGameState().AddInventoryItem(Held(984, kStone, 3), false);
    }
}

TEST_F(UIRefiningWndTest, ReturnAfterTheItemVanishedEmptiesTheWindow) {
    UIRefiningWnd* window = Ready();
    ASSERT_NE(window, nullptr);
    Click(*window, 0);
    window->SendMsg(nullptr, 6, UIRefiningWnd::kRefineControl);
    window->SetState(UIRefiningWnd::kProcess, UIRefiningWnd::kFail);
    Animate(*window, 14);
    EXPECT_EQ(window->state, UIRefiningWnd::kFail);
    EXPECT_EQ(ChatNotes().back().text, "M499");
    // Forty more frames go far past the end of the animation, so a frame of at least 18 shows that
    // it loops near its end and does not start over.
    Animate(*window, 40);
    EXPECT_GE(window->frame, 18) << "failure loops its last two frames";
    window->SendMsg(nullptr, 6, UIRefiningWnd::kReturnControl);
    // After a kept item, return leads to the ready state with the blade still placed. Here the
    // blade is gone, so the window goes back to waiting with neither item nor materials.
    EXPECT_EQ(window->state, UIRefiningWnd::kWaiting);
    EXPECT_FALSE(window->HasItem());
    EXPECT_TRUE(window->materials.empty());
}

TEST_F(UIRefiningWndTest, ChecksBeforeAnyRequestGoesOut) {
    UIRefiningWnd* window = Ready(3);
    ASSERT_NE(window, nullptr);
    Click(*window, 4);
    EXPECT_EQ(window->extraChosen, 0);
    EXPECT_EQ(window->notice->current, "M2969") << "two pieces held, three asked";
    Click(*window, 0);
    // One florin less than the cost of 1000, so the check is tested right at its limit.
    GetGameState().m_identity.money = 999;
    window->SendMsg(nullptr, 6, UIRefiningWnd::kRefineControl);
    EXPECT_EQ(Sent(), Bytes{});
    EXPECT_EQ(window->notice->current, "M2968");
    EXPECT_EQ(window->notice->colourFlag, 1);
    // The money warning is a timed text. 3001 milliseconds later the notice's own frame step
    // brings back the hint that stood there before it.
    g_now += 3001;
    window->notice->OnProcess();
    EXPECT_EQ(window->notice->current, "M2988") << "the timed text gives the standing one back";

    // Five materials leave no column for the extra material.
    window->SetMaterialList(kBlade, {{984, 50, 1}, {985, 50, 1}, {986, 50, 1}, {987, 50, 1}, {988, 50, 1}}, 2);
    Click(*window, 4);
    EXPECT_EQ(window->extraChosen, 0);
    EXPECT_EQ(window->selection, -1) << "a fifth material the bag lacks";
}

TEST_F(UIRefiningWndTest, TakingTheItemOutResetsInAnyState) {
    UIRefiningWnd* window = Ready();
    ASSERT_NE(window, nullptr);
    Click(*window, 0);
    window->SendMsg(nullptr, 6, UIRefiningWnd::kRefineControl);
    window->SetState(UIRefiningWnd::kProcess, UIRefiningWnd::kSuccess);
    // The double click lands on the placed item while the animation is still running. It must drop
    // both the item and the pending request, not wait for the result.
    window->OnLBtnDblClk(130, 220);
    EXPECT_EQ(window->state, UIRefiningWnd::kWaiting);
    EXPECT_EQ(window->requestPending, 0);
    EXPECT_FALSE(window->HasItem());
    window->SendMsg(nullptr, 6, UIRefiningWnd::kTitleCloseControl);
    // Nothing was read from the queue before this point, so both packets appear in the order they
    // were sent: the nine bytes of the refine request, with no extra material, then the two bytes
    // of the close request.
    EXPECT_EQ(Sent(), (Bytes{0xA3, 0x0A, kBlade, 0, 0xD8, 0x03, 0, 0, 0, 0xA4, 0x0A}));
    mgr().DeleteRemovedWindows();
    EXPECT_EQ(mgr().GetWindow(UIRefiningWnd::kWindowId), nullptr);
}

}  // namespace refine_test
