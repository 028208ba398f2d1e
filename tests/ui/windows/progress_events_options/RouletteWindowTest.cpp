// The roulette board and its icon: the row arrow's offset, where the Start
// and Receive-prize buttons stand, which slot a point hits, and the requests
// the buttons send (byte for byte, to a test server), refused while they
// would make no sense; and the balloon that names the prize under the cursor.
#include "app/CModeMgr.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "support/FakeBalloonHost.h"
#include "support/StandInGameMode.h"
#include "support/TestServer.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"
#include "ui/windows/progress_events_options/roulette/UIOpenRoulletteWnd.h"
#include "ui/windows/progress_events_options/roulette/UIRoulletteWnd.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace roulette_window_test {

using Bytes = std::vector<uint8_t>;

// Runs the roulette windows against a local test server. The roulette manager is one shared object
// that the windows read, so the tests write its fields directly and then ask the board for its
// answer. It is set back to a fresh value before and after each test, or a stage or balance would
// carry over into the next one.
class RouletteWindowTest : public UITest {
protected:
    // Sent after the windows' own packets: everything before it has arrived.
    static constexpr uint16_t kMarker = 0x0838;

    void SetUp() override {
        UITest::SetUp();
        RegisterProgressWindows();
        UIWindowMgr::GetInstance().SetScreenSize(1024, 768);
        Roulette() = CRoulletteMgr{};
        // The server has to be up before the connection is made, because its port is known only
        // from the running server.
        ASSERT_TRUE(server.Start());
        // Remembers whether this call created the sequence; TearDown destroys it only then and
        // otherwise leaves the existing one alone.
        ownSequence = CPacketIdSequence::CreateInstance();
        ASSERT_TRUE(CTalConnection::GetInstance().Connect({"127.0.0.1", server.Port(), ""}));
    }
    // The client lets go first and drops its buffered bytes, so that nothing half sent reaches the
    // next test's server. The windows go before the roulette state they read is reset.
    void TearDown() override {
        CTalConnection::GetInstance().Disconnect();
        CTalConnection::GetInstance().ClearBuffers();
        if (ownSequence) CPacketIdSequence::DestroyInstance();
        server.Stop();
        UIWindowMgr::ResetInstance();
        Roulette() = CRoulletteMgr{};
        UITest::TearDown();
    }
    static CRoulletteMgr& Roulette() { return CRoulletteMgr::GetInstance(); }
    UIRoulletteWnd* Board() {
        return dynamic_cast<UIRoulletteWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIRoulletteWnd::kWindowId));
    }

    // What the windows sent since the last call, in order.
    std::vector<Bytes> Sent() {
        // The marker goes out low byte first, as 38 08, and the count below puts the two bytes
        // together the same way.
        const uint8_t marker[2] = {static_cast<uint8_t>(kMarker), static_cast<uint8_t>(kMarker >> 8)};
        CTalConnection& connection = CTalConnection::GetInstance();
        connection.Send(2, marker);
        // The server's list keeps growing over the test, so old markers stay in it. The second
        // call must therefore wait for two markers; waiting for just one would end at once, on the
        // marker of the first call.
        const size_t want = ++markers;
        EXPECT_TRUE(server.DriveUntil(
            [&] {
                size_t seen = 0;
                for (const Bytes& p : server.Received())
                    if (p.size() == 2 && (p[0] | p[1] << 8) == kMarker) ++seen;
                return seen >= want;
            },
            [&] { connection.Poll(); }));
        std::vector<Bytes> all = server.Received();
        // Takes only what arrived after the previous call: if that call ended with 2 packets in
        // the list, this slice starts at index 2.
        std::vector<Bytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(consumed), all.end());
        consumed = all.size();
        // The marker was sent last, so it ends the slice; it is dropped to leave only the windows'
        // own packets.
        fresh.pop_back();
        return fresh;
    }

    tal::test::TestServer server;
    bool ownSequence = false;
    size_t consumed = 0;
    size_t markers = 0;
};

TEST_F(RouletteWindowTest, TheArrowPointsAtTheRowTheBalancesReach) {
    UIRoulletteWnd* board = Board();
    ASSERT_NE(board, nullptr);
    // With no result shown the balances decide: 20 in the first gives 4, 20 in the second gives 2,
    // and 1 in the third gives 0 even beside a first balance of 20. Once a result is shown they no
    // longer count: a second balance of 50 at stage 5 gives 1, as stage 3 does, and staying on the
    // row turns that 1 into 0.
    const struct {
        std::array<int32_t, 3> balances;
        bool shown, stay;
        int stage, offset;
    } cases[] = {
        {{9, 9, 0}, false, false, 0, 0},   {{1, 20, 0}, false, false, 0, 2}, {{20, 0, 0}, false, false, 0, 4},
        {{20, 0, 1}, false, false, 0, 0},  {{0, 0, 0}, true, false, 3, 1},   {{0, 0, 0}, true, true, 3, 0},
        {{0, 0, 0}, true, false, 6, 0},    {{0, 50, 0}, true, false, 5, 1},
    };
    for (const auto& c : cases) {
        Roulette().displayValues = c.balances;
        Roulette().resultShown = c.shown;
        Roulette().stayOnRow = c.stay;
        Roulette().stage = c.stage;
        EXPECT_EQ(board->GetArrowRowOffset(), c.offset)
            << c.balances[0] << "/" << c.balances[1] << "/" << c.balances[2] << " shown " << c.shown;
    }
}

TEST_F(RouletteWindowTest, TheButtonsStandWhereAPlayCanBeMade) {
    UIRoulletteWnd* board = Board();
    ASSERT_NE(board, nullptr);
    // A position of -100 means the button is parked outside the board. The fourth case has no
    // balance at all and still offers Start, because a shown win at stage 2 can be played on; at
    // stage 6 even a balance of 5 does not bring Start back.
    const struct {
        std::array<int32_t, 3> balances;
        int stage;
        bool spinning, shown;
        int startX, prizeX;
    } cases[] = {
        {{9, 9, 0}, 0, false, false, -100, -100},  // nothing to play with
        {{20, 0, 0}, 0, false, false, 339, -100},
        {{0, 0, 1}, 0, true, false, -100, -100},   // a spin runs
        {{0, 0, 0}, 2, false, true, 339, 203},     // a win climbs on
        {{0, 0, 5}, 6, false, true, -100, 203},    // the top row: only the prize
    };
    for (const auto& c : cases) {
        // Parks the button first, so a case that expects 339 cannot pass on the position left by
        // the case before it.
        board->startButton->Move(-100, -100);
        Roulette().displayValues = c.balances;
        Roulette().stage = c.stage;
        Roulette().spinning = c.spinning;
        Roulette().resultShown = c.shown;
        board->UpdateButtons();
        EXPECT_EQ(board->startButton->x, c.startX) << "stage " << c.stage;
        EXPECT_EQ(board->prizeButton->x, c.prizeX) << "stage " << c.stage;
        // The height matters only where the button is on the board; for a parked one just x is
        // checked.
        if (c.startX > 0) EXPECT_EQ(board->startButton->y, 398);
    }
}

TEST_F(RouletteWindowTest, ASlotIsHitUpToTwentySevenPixelsLeftOfItsRightEdge) {
    UIRoulletteWnd* board = Board();
    ASSERT_NE(board, nullptr);
    Roulette().AddPrize(0, 0, 701, 5);
    Roulette().AddPrize(2, 3, 702, 2);
    Roulette().AddPrize(6, 2, 703, 1);
    // Each row lies 40 pixels above the one below and starts one slot of 36 pixels further right.
    // Row 2, column 3 thus has its right edge at (2 + 3) * 36 + 185 = 365 and its top at 344 - 2 *
    // 40 = 264. A slot takes 27 pixels to the left and 26 down: x 158 still hits, x 157 does not.
    const struct {
        int x, y;
        int itemId, row, column;
    } cases[] = {
        {185, 344, 701, 0, 0},       {185 - 27, 370, 701, 0, 0}, {185 - 28, 344, 0, 0, 0},
        {(2 + 3) * 36 + 185, 264, 702, 2, 3}, {(6 + 2) * 36 + 185 - 10, 104 + 26, 703, 6, 2},
        {(6 + 2) * 36 + 185, 104 + 27, 0, 0, 0},  // between two rows
        {221, 344, 0, 0, 1},          // a slot without a prize
    };
    for (const auto& c : cases) {
        const ItemInfo item = board->GetPrizeAt(c.x, c.y);
        EXPECT_EQ(item.GetItemId(), c.itemId) << c.x << ", " << c.y;
        // Item id 0 alone cannot tell a miss from an empty slot. The hit fields can: 221, 344
        // leaves column 1, while a miss puts both back to 0, even right after the hit on row 6.
        EXPECT_EQ(board->hitRow, c.row) << c.x << ", " << c.y;
        EXPECT_EQ(board->hitColumn, c.column) << c.x << ", " << c.y;
    }
}

TEST_F(RouletteWindowTest, TheButtonsSendTheirRequestsOnlyWhenThePlayAllowsThem) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The icon asks for the board only while the board is closed.
    auto* icon = dynamic_cast<UIOpenRoulletteWnd*>(windows.MakeWindow(UIOpenRoulletteWnd::kWindowId));
    ASSERT_NE(icon, nullptr);
    // Message 6 is a button press and carries the button's id. The request is 0x0A19, low byte
    // first.
    icon->SendMsg(nullptr, 6, UIOpenRoulletteWnd::kIconId);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x19, 0x0A}}));

    UIRoulletteWnd* board = Board();
    ASSERT_NE(board, nullptr);
    icon->SendMsg(nullptr, 6, UIOpenRoulletteWnd::kIconId);
    // Start once; again only after the spin is over. The prize needs a result.
    board->SendMsg(nullptr, 6, UIRoulletteWnd::kStartId);
    board->SendMsg(nullptr, 6, UIRoulletteWnd::kStartId);
    board->SendMsg(nullptr, 6, UIRoulletteWnd::kPrizeId);
    // Four presses lie behind this one packet: the icon with the board open, the second Start and
    // the prize without a result must all have sent nothing.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x1F, 0x0A}}));

    // Plays the server's answer by hand: the stage and the result go straight into the manager,
    // then the spin starts, so the outcome is fixed.
    Roulette().stage = 1;
    Roulette().SetResult(2, false, false);
    Roulette().StartSpin(CRoulletteMgr::CellX(8), CRoulletteMgr::RowY(1), 192, 144);
    // The wheel turns: the board stays open and says why.
    board->SendMsg(nullptr, 6, UIRoulletteWnd::kCloseId);
    EXPECT_EQ(windows.GetWindow(UIRoulletteWnd::kWindowId), board);
    ASSERT_FALSE(windows.PendingChatLines().empty());
    EXPECT_EQ(windows.PendingChatLines().back().colour, 0x6464FFu);
    while (Roulette().spinning) Roulette().Advance(Roulette().lastStepTime + Roulette().stepInterval);
    EXPECT_TRUE(Roulette().spinReady);

    board->SendMsg(nullptr, 6, UIRoulletteWnd::kPrizeId);
    board->SendMsg(nullptr, 6, UIRoulletteWnd::kStartId);
    board->SendMsg(nullptr, 6, UIRoulletteWnd::kCloseId);
    // With the spin over, each press sends its request, in the order pressed: prize 0x0A21 with
    // one more byte of 0, start 0x0A1F, close 0x0A1D.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x21, 0x0A, 0x00}, {0x1F, 0x0A}, {0x1D, 0x0A}}));
    EXPECT_EQ(windows.GetWindow(UIRoulletteWnd::kWindowId), nullptr);
    EXPECT_EQ(Roulette().stage, 0) << "closing puts the row back";
}

TEST_F(RouletteWindowTest, TheBalloonNamesThePrizeUnderTheCursorAtItsOwnPoint) {
    tal::test::FakeBalloonHost balloons;
    balloons.screenWidth = 1024;
    balloons.screenHeight = 768;
    UIRoulletteWnd* board = Board();
    ASSERT_NE(board, nullptr);
    // The table gives window points but the balloon is placed in screen points, so the board's
    // corner is added in the checks.
    const int left = board->x, top = board->y;
    Roulette().AddPrize(2, 3, 702, 2);
    Roulette().AddPrize(4, 1, 704, 3);
    Roulette().stage = 4;

    using Point = std::optional<std::pair<int, int>>;
    // Slot 2, 3 has its corner at 365, 264, and its balloon stands 30 left of and 14 above that,
    // at 335, 250, wherever in the slot the cursor is. The last two cases share one cursor point,
    // so only the selection can make the difference.
    const struct Case {
        const char* what;
        int x, y;
        bool resultShown;
        uint32_t selected;  // 0: none
        Point balloon;      // window point; none: no balloon
    } cases[] = {
        {"a prize slot", (2 + 3) * 36 + 185 - 5, 344 - 80 + 5, false, 0, std::pair{(2 + 3) * 36 + 155, 330 - 80}},
        {"a slot without a prize", 185, 344, false, 0, std::nullopt},
        {"the result while shown", 200, 150, true, 0, std::pair{186, 130}},
        {"the result before it is shown", 200, 150, false, 0, std::nullopt},
        {"the selected prize", 70, 140, false, 702, std::pair{57, 121}},
        {"no selected prize", 70, 140, true, 0, std::nullopt},
    };
    GetModeMgr() = CModeMgr();
    GetModeMgr().SetModeFactory([&](int) -> CMode* {
        return new tal::test::StandInGameMode(
            [&] {
                for (const Case& c : cases) {
                    SCOPED_TRACE(c.what);
                    // Clears the balloon of the previous case, which would otherwise be found by a
                    // case that expects none.
                    GetModeMgr().GetCurMode()->HideBalloonText();
                    Roulette().SetResult(1, c.resultShown, false);
                    // The table's 0 for no selection is turned into UINT32_MAX, the value that
                    // selects no prize here.
                    Roulette().SelectPrize(c.selected ? c.selected : UINT32_MAX);
                    board->OnMouseHover(c.x, c.y);
                    const tal::test::FakeBalloonHost::Balloon* shown = balloons.Only();
                    ASSERT_EQ(shown != nullptr, c.balloon.has_value());
                    if (!shown) continue;
                    EXPECT_EQ(shown->x, left + c.balloon->first);
                    EXPECT_EQ(shown->y, top + c.balloon->second);
                    EXPECT_FALSE(shown->look.text.empty());
                }
            },
            [] {});
    });
    GetModeMgr().Run(1, "mossgate");
    // Drops the factory before the test returns, since it refers to the board, the balloons and
    // the table by reference.
    GetModeMgr() = CModeMgr();
}

}  // namespace roulette_window_test
