// The exchange window: the money field while typing, the ok press and its
// money request, the locks and the buttons, drops, the partner line and the
// replay records.
#include "TradeTestSupport.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIExchangeWnd.h"
#include "ui/windows/common/WindowStateRecords.h"

namespace exchange_test {

using trade_test::ModeMsg;

// Answers its questions from a script and notes their texts.
class ScriptedExchange : public UIExchangeWnd {
public:
    // Records the question and returns at once, so a test never waits for a dialog. The text and
    // the kind are kept together because the tests compare both.
    int Ask(const std::string& text, int kind) override {
        asked.push_back({text, kind});
        return answer;
    }
    std::vector<std::pair<std::string, int>> asked;
    // The tests use 172 to accept and 173 to decline. The default 0 serves cases where no question
    // should come, or where its answer makes no difference.
    int answer = 0;
};

// The count window: what it is asked.
std::vector<std::pair<int, intptr_t>> g_countAsked;
// Stands in for the count window under id 15. Its calls go to a global list because the window
// manager creates the object and the test holds no pointer to it beforehand.
class CountWnd : public UIFrameWnd {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a = 0, intptr_t = 0, intptr_t = 0, intptr_t = 0) override {
        g_countAsked.push_back({msg, a});
        // 77 is an arbitrary mark. Drop returning it proves that the count window's own answer is
        // handed back to the caller.
        return 77;
    }
};

// Builds a drag with just the three fields the drop tests vary. With an inventory source, an
// amountFlag of 3 leads to the count question and 1 does not.
UIDragRecord Drag(int kind, int index, int amountFlag) {
    UIDragRecord drag;
    drag.sourceKind = kind, drag.itemIndex = index, drag.amountFlag = amountFlag;
    return drag;
}

// Fixture for the window's logic without golden pictures. Open makes the scripted window, Type
// feeds its money field, and InGame collects the messages that reach the game mode.
class UIExchangeWndTest : public UITest {
protected:
    tal::test::TempDir dir{true};
    void SetUp() override {
        UITest::SetUp();
        trade_test::LoadNumberedMessages(dir);
        RegisterTradeWindows();
        // This must follow RegisterTradeWindows: both use the same window id, and the scripted
        // class has to be the one that remains, or the cast in Open yields null.
        UIWindowMgr::RegisterWindowClass(UIExchangeWnd::kWindowId, [] { return new ScriptedExchange; });
        UIWindowMgr::RegisterWindowClass(15, [] { return new CountWnd; });
        // The list is global and outlives each test, so calls left from an earlier one would break
        // the comparison in the drop test.
        g_countAsked.clear();
    }
    void TearDown() override {
        // Window classes are registered globally. Clearing these ids keeps the scripted windows
        // out of tests that run later in the same process.
        for (int id : {15, 25, 31, 32, 35, 70, 72, 104, 105, 109, 110, 119, 138, 163})
            UIWindowMgr::RegisterWindowClass(id, nullptr);
        CGameState& state = GetGameState();
        state.ClearExchangeOffer();
        state.ClearPartnerExchangeOffer();
        // The purse and the service type are global too, and individual tests change them, so they
        // return to 0 here.
        state.m_identity.money = 0;
        GetClientInfo().serviceType = 0;
        UITest::TearDown();
    }
    // While the window is still open, a second call returns that same window with its fields as
    // they were. A test that wants a fresh one must delete the old one first.
    ScriptedExchange* Open() { return dynamic_cast<ScriptedExchange*>(mgr().MakeWindow(UIExchangeWnd::kWindowId)); }
    // Runs the body as the game mode; answers what the mode was asked.
    std::vector<ModeMsg> InGame(const std::function<void()>& body) {
        // The message list is new for each call, while texts is a member and keeps collecting over
        // the whole test.
        std::vector<ModeMsg> sent;
        trade_test::RunAsGameMode(body, sent, texts);
        return sent;
    }
    // SetText alone checks nothing. The window examines the field in OnProcess, so both steps are
    // needed to imitate typing.
    static void Type(UIExchangeWnd& w, const std::string& text) {
        w.moneyEdit->SetText(text.c_str());
        w.OnProcess();
    }
    std::vector<std::string> texts;
};

// Each case first types 500, so that a refused text has a known good value to fall back to. Since
// OnProcess skips a text of unchanged length, the typed text of a new case must not be three
// characters long.
TEST_F(UIExchangeWndTest, MoneyFieldWhileTyping) {
    const std::string bad = MsgStr(602), billion = MsgStr(2467);
    const struct Case {
        const char* what;
        const char* typed;
        int answer;
        const char* shown;
        std::vector<std::pair<std::string, int>> asked;
    } cases[] = {
        {"separators are added", "1234", 0, "1,234", {}},
        {"separators kept", "1,234", 0, "1,234", {}},
        {"blank ends are digits", "7 ", 0, "7", {}},
        {"zero", "0", 0, "0", {}},
        {"letters bring the last text back", "12ab", 0, "500", {{bad, 0}}},
        {"over a billion, yes", "1500000000", 172, "1,000,000,000", {{billion, 2}}},
        {"over a billion, no", "1500000000", 173, "500", {{billion, 2}}},
        {"beyond 64 bits asks too", "99999999999999999999", 173, "500", {{billion, 2}}},
        {"exactly a billion asks nothing", "1000000000", 0, "1,000,000,000", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedExchange* w = Open();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->moneyEdit, nullptr);
        EXPECT_EQ(w->moneyEdit->GetText(), "0") << "the field starts at 0";
        Type(*w, "500");
        ASSERT_EQ(w->moneyEdit->GetText(), "500");
        w->answer = c.answer;
        Type(*w, c.typed);
        EXPECT_EQ(w->moneyEdit->GetText(), c.shown);
        EXPECT_EQ(w->asked, c.asked);
        // The stored length counts the separators: 1,234 gives 5, not 4. It is the length of the
        // corrected text, so the correction itself is not taken for new typing on the next pass.
        EXPECT_EQ(w->moneyTextLength, static_cast<int>(std::string(c.shown).size()));
        // A second pass without typing must not ask again, otherwise the billion question would
        // return on every pass.
        w->OnProcess();
        EXPECT_EQ(w->asked.size(), c.asked.size()) << "an unchanged length is left alone";
        // The window is removed and then really destroyed, so the next case opens a new one whose
        // field starts at 0 again.
        mgr().DeleteWindow(UIExchangeWnd::kWindowId);
        mgr().DeleteRemovedWindows();
    }
}

// The offer is what is already offered plus the smaller of purse and amount, held between 0 and
// 2147483647. With a purse of -20 and an amount of 1000 the smaller is -20, and 0 - 20 is raised
// to 0. Two times 2000000000 makes 4000000000, which is cut to the top.
TEST_F(UIExchangeWndTest, MoneyToOfferStaysWithinBounds) {
    constexpr int64_t kTop = 2147483647;
    const struct {
        int64_t offered, florin, amount, expected;
    } cases[] = {
        {0, 5000, 1234, 1234},
        {0, 500, 1234, 500},            // no more than the florin held
        {100, 5000, 0, 100},            // 0 still asks, with what is offered
        {0, -20, 1000, 0},              // a negative purse offers nothing
        {2000000000, 2000000000, kTop, kTop},  // would wrap in 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIExchangeWnd::MoneyToOffer(c.offered, c.florin, c.amount), c.expected)
            << c.offered << " + min(" << c.florin << ", " << c.amount << ")";
    int64_t amount = -1;
    const struct {
        const char* text;
        bool ok;
        int64_t amount;
    } texts[] = {{"1,234", true, 1234}, {"", true, 0},          {"3000000000", true, kTop},
                 {"-5", false, 0},      {"1.5", false, 0},      {"99999999999999999999999", true, kTop}};
    // An empty text counts as 0 and separators are skipped. A number too large is cut to
    // 2147483647 even when it exceeds 64 bits, while a sign or a decimal point is refused.
    for (const auto& t : texts) {
        amount = 0;
        EXPECT_EQ(UIExchangeWnd::ParseMoneyText(t.text, amount), t.ok) << t.text;
        // The amount is compared only for accepted texts, so the test promises nothing about its
        // value after a refusal.
        if (t.ok) EXPECT_EQ(amount, t.amount) << t.text;
    }
}

// One ok press sends two messages in a fixed order: 51 with the total money, then 52. Here the
// total is 2000000000 + 1500 = 2000001500, still below the 32-bit top.
TEST_F(UIExchangeWndTest, OkSendsTheMoneyThenLocksOnce) {
    GetGameState().m_identity.money = 2000000000;
    GetGameState().m_exchangeMoney.own = 2000000000;
    ScriptedExchange* w = nullptr;
    const std::vector<ModeMsg> sent = InGame([&] {
        w = Open();
        Type(*w, "1,500");
        w->SendMsg(nullptr, 6, UIExchangeWnd::kOkId);
        w->SendMsg(nullptr, 6, UIExchangeWnd::kOkId);
    });
    EXPECT_EQ(sent, (std::vector<ModeMsg>{{51, 0, 2000001500, 0}, {52, 0, 0, 0}}))
        << "counted in 64 bits, capped at the 32-bit top; the second press is ignored";
    EXPECT_EQ(w->okPressed, 1);
    EXPECT_NE(w->moneyEdit, nullptr) << "the field goes only when the server confirms the lock";

    GetGameState().m_exchangeMoney.own = 0;
    GetGameState().m_identity.money = 10;
    const std::vector<ModeMsg> refused = InGame([&] {
        w = Open();
        // The window from the first half is still open with its ok press recorded. Without this
        // reset the press below would be ignored before the money text was ever looked at.
        w->okPressed = 0;
        // OnProcess is left out on purpose: it would put the last good text back, and the ok press
        // would never meet the bad one.
        w->moneyEdit->SetText("1x");
        w->SendMsg(nullptr, 6, UIExchangeWnd::kOkId);
    });
    EXPECT_TRUE(refused.empty()) << "a bad money text sends nothing";
    ASSERT_EQ(w->asked.size(), 1u);
    EXPECT_EQ(w->asked[0].first, MsgStr(602));
    // A refused press must not count as the one allowed press, so the player can correct the text
    // and try again.
    EXPECT_EQ(w->okPressed, 0);
}

TEST_F(UIExchangeWndTest, LocksPlaceTheButtonsAndExchangeGoesOnce) {
    ScriptedExchange* w = Open();
    // A button is hidden by moving it 120 pixels down rather than by removing it. From height - 23
    // that gives height + 97, which is below the window's lower edge.
    const int bottom = w->height - 23;
    const auto places = [&] {
        return std::vector<int>{w->okButton->y, w->exchangeButton->y, w->cancelButton->y};
    };
    EXPECT_EQ(places(), (std::vector<int>{bottom, bottom + 120, bottom}));
    w->SendMsg(nullptr, UIExchangeWnd::kPartnerLocked);
    EXPECT_NE(w->moneyEdit, nullptr) << "the partner's lock leaves my field";
    EXPECT_EQ(places(), (std::vector<int>{bottom, bottom + 120, bottom}));
    // The pointer is kept because my lock sets moneyEdit to null while the control itself lives on
    // as a child, and its new place is checked through this copy.
    UIEditCtrl* field = w->moneyEdit;
    w->SendMsg(nullptr, UIExchangeWnd::kOwnLocked);
    EXPECT_EQ(w->moneyEdit, nullptr);
    EXPECT_EQ(field->x, 129);
    EXPECT_EQ(field->y, 500) << "moved out of the window, still a child";
    EXPECT_EQ(places(), (std::vector<int>{bottom + 120, bottom, bottom})) << "both locked: exchange shows";

    // Both exchange and cancel are pressed twice but may be sent only once each, and the unknown
    // id 999 sends nothing. That leaves 68, 54 and 53, in the order of the presses.
    std::vector<ModeMsg> sent = InGame([&] {
        w->SendMsg(nullptr, 6, UIExchangeWnd::kScreenshotId, 1);
        w->SendMsg(nullptr, 6, UIExchangeWnd::kExchangeId);
        w->SendMsg(nullptr, 6, UIExchangeWnd::kExchangeId);
        w->SendMsg(nullptr, 6, UIExchangeWnd::kCancelId);
        w->SendMsg(nullptr, 6, UIExchangeWnd::kCancelId);
        w->SendMsg(nullptr, 6, 999);
    });
    EXPECT_EQ(sent, (std::vector<ModeMsg>{{68, 0, 0, 0}, {54, 0, 0, 0}, {53, 0, 0, 0}}));
    ASSERT_EQ(texts.size(), 1u) << "a screenshot with the partner in its caption";
    EXPECT_EQ(places(), (std::vector<int>{bottom + 120, bottom + 120, bottom})) << "exchange hidden after its press";
}

// Only an inventory stack dropped before my lock reaches the count window, which is asked once
// with message 13 and the value 5. The other drops leave its list unchanged.
TEST_F(UIExchangeWndTest, DropsOfferOrAskACountOrOnlyEndTheDrag) {
    std::vector<intptr_t> selfMessages;
    ScriptedExchange* w = nullptr;
    const std::vector<ModeMsg> sent = InGame([&] {
        w = Open();
        EXPECT_EQ(w->Drop(1, 1, Drag(UIDragRecord::kInventory, 12, 3)), 77) << "a stack asks its count";
        EXPECT_EQ(w->Drop(1, 1, Drag(6, 12, 1)), 0) << "not from the inventory";
        w->DragAndDrop(1, 1, nullptr);
        w->SendMsg(nullptr, UIExchangeWnd::kOwnLocked);
        w->Drop(1, 1, Drag(UIDragRecord::kInventory, 12, 1));
    });
    EXPECT_EQ(g_countAsked, (std::vector<std::pair<int, intptr_t>>{{13, 5}}));
    ASSERT_NE(mgr().GetWindow(15), nullptr);
    EXPECT_TRUE(mgr().GetWindow(15)->shown);
    EXPECT_EQ(sent, (std::vector<ModeMsg>{{18, 0, 0, 0}, {18, 0, 0, 0}, {18, 0, 0, 0}}))
        << "a drop after my lock only ends the drag";
}

TEST_F(UIExchangeWndTest, PanesFollowTheGameState) {
    CGameState& state = GetGameState();
    ScriptedExchange* w = Open();
    ItemInfo mine;
    mine.index = 7, mine.count = 3;
    mine.SetItemId(512);
    state.m_itemLists.inventory = {mine};
    ItemInfo offered = mine;
    // The offered count differs from the 3 held, so the pane check shows that the row takes its
    // count from the offer and not from the inventory.
    offered.count = 2;
    state.AddExchangeItem(offered);
    ItemInfo theirs;
    theirs.index = -1, theirs.count = 5;
    theirs.SetItemId(613);
    state.AddPartnerExchangeItem(theirs);
    w->SendMsg(nullptr, UIExchangeWnd::kRebuildPanes);
    ASSERT_EQ(w->myItems.size(), 1u);
    EXPECT_EQ(w->myItems[0].count, 2);
    ASSERT_EQ(w->partnerItems.size(), 1u);
    bool isMine = false;
    // EntryAt returns a pointer into the window's own list, so comparing addresses proves which
    // entry was hit. At y 25 the pointer is in the first row; x 300 lies in the partner's pane and
    // x 100 in mine.
    EXPECT_EQ(w->EntryAt(300, 25, isMine), &w->partnerItems[0]);
    EXPECT_FALSE(isMine);
    EXPECT_EQ(w->EntryAt(100, 55, isMine), nullptr) << "below my one row";
    EXPECT_EQ(w->EntryAt(2, 25, isMine), nullptr) << "outside the panes";
    // TearDown of this fixture clears the two offers but not the inventory, so the test empties it
    // itself.
    state.m_itemLists.inventory.clear();
}

// A hidden entry takes no row: the balloon and the right click name the item
// drawn in the row under the pointer.
TEST_F(UIExchangeWndTest, RowsUnderThePointerSkipHiddenEntries) {
    ScriptedExchange* w = Open();
    ItemInfo hidden, shown;
    hidden.index = -1, hidden.count = 1, hidden.damaged = 1;
    hidden.SetItemId(9100);
    shown.index = -1, shown.count = 4;
    shown.SetItemId(613);
    // The list is filled directly, without the game state. A rebuild message after this would
    // replace these two entries.
    w->partnerItems = {hidden, shown};
    bool isMine = true;
    EXPECT_EQ(w->EntryAt(300, 25, isMine), &w->partnerItems[1]) << "the first row shows the second entry";
    EXPECT_EQ(w->EntryAt(300, 25 + UIExchangeWnd::kRowHeight, isMine), nullptr) << "nothing is drawn in the second";
}

// Number 0 gives the name alone. Any other number here adds the level, and the digit code in
// brackets follows only when the service type is not 6.
TEST_F(UIExchangeWndTest, PartnerLine) {
    ScriptedExchange* w = Open();
    const struct {
        uint32_t number;
        int service;
        std::string line;
    } cases[] = {
        {0, 0, "Brannoc"},
        {1234, 6, "Brannoc  Lv50"},
        {1234, 0, "Brannoc  Lv50 (" + CGameState::NumberToDigitCode(1234) + ")"},
    };
    for (const auto& c : cases) {
        GetClientInfo().serviceType = c.service;
        w->SendMsg(nullptr, UIExchangeWnd::kSetPartner, reinterpret_cast<intptr_t>("Brannoc"), c.number, 50);
        EXPECT_EQ(w->PartnerLine(), c.line);
    }
}

// The state is saved from one window and replayed into a new one. The replay must restore the
// locks and presses without sending their messages again.
TEST_F(UIExchangeWndTest, RecordsRoundTrip) {
    ScriptedExchange* w = Open();
    w->SendMsg(nullptr, UIExchangeWnd::kSetPartner, reinterpret_cast<intptr_t>("Ysolde"), 4321, 77);
    w->SendMsg(nullptr, UIExchangeWnd::kOwnLocked);
    w->SendMsg(nullptr, UIExchangeWnd::kPartnerLocked);
    w->okPressed = 1;
    const std::vector<uint8_t> bytes = w->GetStateData();
    std::vector<uint16_t> tags;
    // Each record starts with a 6-byte header: the tag in bytes 0 and 1 and the payload length in
    // bytes 2 and 3, low byte first. A payload of 4 bytes moves the position on by 10. The loop
    // stops when no whole header is left.
    for (size_t at = 0; at + 6 <= bytes.size();) {
        tags.push_back(static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8));
        at += 6 + (bytes[at + 2] | bytes[at + 3] << 8);
    }
    EXPECT_EQ(tags, (std::vector<uint16_t>{20600, 20603, 20604, 20602, 20605, 20606, 20607, 20608, 20609, 20601}))
        << "number and level come before the name";
    const std::string line = w->PartnerLine();

    // The old window must be gone before Open, or the replay would land in a window that already
    // holds these values and prove nothing.
    mgr().DeleteWindow(UIExchangeWnd::kWindowId);
    mgr().DeleteRemovedWindows();
    ScriptedExchange* again = Open();
    std::vector<ModeMsg> sent = InGame([&] {
        // Message 123 takes the address and the size of the saved records, so the byte vector has
        // to live until the call returns.
        again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(bytes.data()), static_cast<intptr_t>(bytes.size()));
    });
    EXPECT_TRUE(sent.empty()) << "nothing is asked of the server again";
    EXPECT_EQ(again->PartnerLine(), line) << "the level is shown again";
    EXPECT_EQ(again->partnerNumber, 4321u);
    EXPECT_EQ(again->partnerLevel, 77);
    EXPECT_EQ(std::vector<int>({again->ownSideLocked, again->partnerLocked, again->okPressed, again->exchangePressed,
                                again->cancelPressed}),
              (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(again->moneyEdit, nullptr);
    EXPECT_EQ(again->exchangeButton->y, again->height - 23) << "the locked sides' button places";
    // Saving again gives the same bytes, which also covers fields not compared one by one above.
    EXPECT_EQ(again->GetStateData(), bytes);

    // A record that claims more than is there applies nothing past it.
    std::vector<uint8_t> cut = bytes;
    // The 6 steps over the first header and the 2 reaches a length byte in the header after it,
    // given that the first record carries no payload. 0xFF then claims 255 bytes or more.
    cut[6 + 2] = 0xFF;
    ScriptedExchange* third = Open();
    third->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(cut.data()), static_cast<intptr_t>(cut.size()));
    EXPECT_EQ(third->partnerName, "Ysolde") << "the same window, nothing changed";
}

}  // namespace exchange_test
