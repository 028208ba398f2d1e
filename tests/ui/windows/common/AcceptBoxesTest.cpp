// The accept boxes: what each shows when it opens, what its two buttons ask
// of the game mode, and their replay records.
#include "TradeTestSupport.h"
#include "app/ClientInfo.h"
#include "foundation/MessageFormat.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/controls/UITextViewer.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChooseSellBuyWnd.h"
#include "ui/windows/common/UIExchangeAcceptWnd.h"
#include "ui/windows/common/UIStarPlaceAcceptWnd.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <set>

namespace accept_test {

using trade_test::ModeMsg;

// Opens the accept boxes through the window manager, presses their buttons with message 6, and
// compares the texts shown and the messages put to the game mode with tables of expected values.
// OpenBox makes a box and gives it its opening message, and InGame collects what the box sends
// while a test body runs. The record tests save a box with GetStateData and play the bytes back
// with message 123. Text passes a C string as a bare pointer inside an intptr_t, so the string
// must live until the message has been handled.
intptr_t Text(const char* text) { return reinterpret_cast<intptr_t>(text); }

// Messages and window classes are set up before a test makes its first box, because the boxes take
// their texts from MsgStr and MakeWindow works by registered id.
class AcceptBoxesTest : public UITest {
protected:
    tal::test::TempDir dir{true};
    void SetUp() override {
        UITest::SetUp();
        trade_test::LoadNumberedMessages(dir);
        RegisterTradeWindows();
    }
    void TearDown() override {
        // Window classes stay registered between tests, so a null factory is put in the place of
        // these ids.
        for (int id : {25, 31, 32, 35, 70, 72, 104, 105, 109, 110, 119, 138, 163})
            UIWindowMgr::RegisterWindowClass(id, nullptr);
        // The service type is global and TradeRequestSecondLine sets it to 6 and 12; it goes back
        // to 0 for the next test.
        GetClientInfo().serviceType = 0;
        UITest::TearDown();
    }
    // Gives null both when the window is absent and when the id belongs to a window of another
    // type.
    static UIExchangeAcceptWnd* Box(int id) { return dynamic_cast<UIExchangeAcceptWnd*>(mgr().GetWindow(id)); }
    // What a, b and c carry depends on the opening message: the name comes first with message 50,
    // second with 56 and third with 95. If the window can't be made or has another type, nothing
    // is sent and null comes back.
    static UIExchangeAcceptWnd* OpenBox(int id, int message, intptr_t a, intptr_t b = 0, intptr_t c = 0) {
        auto* box = dynamic_cast<UIExchangeAcceptWnd*>(mgr().MakeWindow(id));
        if (box) box->SendMsg(nullptr, message, a, b, c);
        return box;
    }
    // Runs the body under RunAsGameMode and returns the messages caught there. The texts caught
    // alongside are dropped.
    std::vector<ModeMsg> InGame(const std::function<void()>& body) {
        std::vector<ModeMsg> sent;
        std::vector<std::string> texts;
        trade_test::RunAsGameMode(body, sent, texts);
        return sent;
    }
};

// One row of the table below: how to open the box, the text it must show, and what each button
// must send. An empty list means that the button sends nothing.
struct AnswerCase {
    int id;
    int openMessage;
    intptr_t a, b, c;
    std::string shown;
    std::vector<ModeMsg> ok, cancel;
};

TEST_F(AcceptBoxesTest, EachBoxShowsItsTextAndAnswers) {
    const std::string named = "Corvane";
    // The first number of an answer is the game mode's message. Box 109, opened with 905 and 906,
    // answers {175, 905, 906, 1} for ok and the same with 0 for cancel. Box 119 picks its text by
    // its first argument: 10 gives message 1263 and -3 gives 1028.
    const AnswerCase cases[] = {
        {32, 50, Text("Corvane"), 0, 0, "(Corvane)" + MsgStr(93), {{50, 3, 0, 0}}, {{50, 4, 0, 0}}},
        {35, 56, 900, Text("Corvane"), 0, "(Corvane)" + MsgStr(94), {{60, 900, 1, 0}}, {{60, 900, 0, 0}}},
        {70, 73, 901, Text("Corvane"), 0, "(Corvane)" + MsgStr(377), {{114, 901, 1, 0}}, {{114, 901, 0, 0}}},
        {72, 74, 902, Text("Corvane"), 0, "(Corvane)" + MsgStr(393), {{120, 902, 1, 0}}, {{120, 902, 0, 0}}},
        {104, 90, 903, Text("Corvane"), 0, "(Corvane)" + MsgStr(737), {{167, 903, 1, 0}}, {{167, 903, 0, 0}}},
        {105, 91, 904, Text("Corvane"), 0, "(Corvane)" + MsgStr(794), {}, {{173, 904, 0, 0}}},
        {110, 91, 0, 0, 0, MsgStr(2965), {{173, 0, 1, 0}}, {{173, 0, 0, 0}}},
        {109, 95, 905, 906, Text("Corvane"), tal::FormatMessageText(MsgStr(818), {named}),
         {{175, 905, 906, 1}}, {{175, 905, 906, 0}}},
        {119, 91, 10, 0, 0, MsgStr(1263), {{190, 10, 0, 0}}, {}},
        {119, 91, -3, 0, 0, MsgStr(1028), {{190, -3, 0, 0}}, {}},
        {163, 91, 0, 0, 0, MsgStr(1584), {{266, 0, 0, 0}}, {}},
    };
    for (const AnswerCase& c : cases) {
        // An answer closes the box, so ok and cancel are tried on separately opened boxes.
        for (bool ok : {true, false}) {
            SCOPED_TRACE("box " + std::to_string(c.id) + (ok ? " ok" : " cancel"));
            UIExchangeAcceptWnd* box = OpenBox(c.id, c.openMessage, c.a, c.b, c.c);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text, c.shown);
            const std::vector<ModeMsg> sent = InGame(
                [&] { box->SendMsg(nullptr, 6, ok ? UIChooseSellBuyWnd::kOkId : UIChooseSellBuyWnd::kCancelId); });
            EXPECT_EQ(sent, ok ? c.ok : c.cancel);
            EXPECT_EQ(Box(c.id), nullptr) << "every answer closes the box";
            // The answered box is cleared out first. Ok on box 105 leaves box 110 open with the
            // second question, so that one is deleted too, before the next row tests box 110
            // itself.
            mgr().DeleteRemovedWindows();
            mgr().DeleteWindow(110);
            mgr().DeleteRemovedWindows();
        }
    }
}

TEST_F(AcceptBoxesTest, AdoptionAsksTwiceAndOtherControlsAreIgnored) {
    UIExchangeAcceptWnd* first = OpenBox(105, 91, 904, Text("Mirelda"));
    const std::vector<ModeMsg> sent = InGame([&] {
        // 215 is neither ok nor cancel. It must send nothing and leave the box open, since the ok
        // that follows still has to bring up box 110.
        first->SendMsg(nullptr, 6, 215);
        first->SendMsg(nullptr, 6, UIChooseSellBuyWnd::kOkId);
    });
    EXPECT_TRUE(sent.empty()) << "ok on the first box only asks again";
    UIExchangeAcceptWnd* second = Box(110);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text, MsgStr(2965));
}

TEST_F(AcceptBoxesTest, TradeRequestSecondLine) {
    // Service 6 leaves out the PN part of the line, and service 12 writes Nv. where the others
    // write Lv.
    const struct {
        uint32_t number;
        int level, service;
        std::vector<std::string> texts;
    } cases[] = {
        {0, 50, 0, {}},
        {1234, 0, 0, {}},
        {1234, 100, 0, {}},
        {1234, 50, 0, {"PN : " + UIExchangeAcceptWnd::LetterCode(1234) + "     Lv.50"}},
        {1234, 50, 6, {"     Lv.50"}},
        {1234, 99, 12, {"PN : " + UIExchangeAcceptWnd::LetterCode(1234) + "     Nv.99"}},
    };
    for (const auto& c : cases) {
        GetClientInfo().serviceType = c.service;
        UIExchangeAcceptWnd* box = OpenBox(32, 50, Text("Tamsin"), c.number, c.level);
        std::string expected = "(Tamsin)" + MsgStr(93);
        // The text field holds the first line alone; the second line is looked for among the
        // viewer's rows.
        EXPECT_EQ(box->text, expected);
        const std::string second = c.texts.empty() ? "" : c.texts[0];
        const int rows = box->viewer->GetRowCount();
        bool found = false;
        for (const std::string& row : box->viewer->rows) found = found || (!second.empty() && row == second);
        EXPECT_EQ(found, !second.empty()) << c.number << " level " << c.level << " rows " << rows;
    }
    const std::string code = UIExchangeAcceptWnd::LetterCode(1234);
    EXPECT_EQ(code.size(), 4u);
    // A set drops repeated letters, so a size of 4 shows that 1, 2, 3 and 4 map to different ones.
    EXPECT_EQ(std::set<char>(code.begin(), code.end()).size(), 4u) << "four different digits, four letters";
    EXPECT_EQ(UIExchangeAcceptWnd::LetterCode(1000000001).size(), 8u) << "the top place gives no letter";
    EXPECT_EQ(UIExchangeAcceptWnd::LetterCode(0), "");
}

TEST_F(AcceptBoxesTest, GuildNameIsMaskedBeforeItShows) {
    // The mask keeps the length: the five letters of "gloom" become five asterisks, and the name
    // stays 13 characters long.
    CMannerFilter::GetInstance().AddWord("gloom");
    UIExchangeAcceptWnd* box = OpenBox(70, 73, 5, Text("thegloomguild"));
    EXPECT_EQ(box->shownName, "the*****guild");
    EXPECT_EQ(box->text, "(the*****guild)" + MsgStr(377));
    // The filter is one shared instance, so the word would go on masking names in later tests.
    CMannerFilter::GetInstance().ClearWords();
}

TEST_F(AcceptBoxesTest, ShopBoxAsksOnceAndHides) {
    auto* box = dynamic_cast<UIChooseSellBuyWnd*>(mgr().MakeWindow(25));
    ASSERT_NE(box, nullptr);
    // The number given here comes back as the first argument of both answers, 38 for buy and 37
    // for sell.
    box->SendMsg(nullptr, 28, 4400);
    EXPECT_EQ(box->text, MsgStr(92));
    // Both presses fall into one capture. Buy hides the box, and a hidden box doesn't answer, so
    // the sell press leaves no message.
    const std::vector<ModeMsg> buy = InGame([&] {
        box->SendMsg(nullptr, 6, UIChooseSellBuyWnd::kBuyId);
        box->SendMsg(nullptr, 6, UIChooseSellBuyWnd::kSellId);
    });
    EXPECT_EQ(buy, (std::vector<ModeMsg>{{38, 4400, 0, 0}})) << "hidden after the first: a second is impossible";
    EXPECT_EQ(box->shown, 0);
    EXPECT_NE(mgr().GetWindow(25), nullptr) << "hidden, not deleted";
    // Shown again without a new opening message, the box still knows 4400 and answers once more.
    box->SetShow(1);
    const std::vector<ModeMsg> sell = InGame([&] { box->SendMsg(nullptr, 6, UIChooseSellBuyWnd::kSellId); });
    EXPECT_EQ(sell, (std::vector<ModeMsg>{{37, 4400, 0, 0}}));
    box->SetShow(1);
    const std::vector<ModeMsg> cancel = InGame([&] { box->SendMsg(nullptr, 6, UIChooseSellBuyWnd::kCancelId); });
    // The list must hold something before its first entry is read. Unlike buy and sell, cancel
    // also removes the window.
    ASSERT_FALSE(cancel.empty());
    EXPECT_EQ(cancel[0], (ModeMsg{40, 0, 0, 0})) << "the NPC windows close";
    EXPECT_EQ(mgr().GetWindow(25), nullptr);
}

TEST_F(AcceptBoxesTest, RestoringBoxesShowTheSameFirstText) {
    // beginTag is the number that opens the box's record; the number that closes it is one higher,
    // so 21650 is paired with 21651.
    const struct {
        int id, openMessage;
        intptr_t a, b, c;
        uint16_t beginTag;
    } cases[] = {
        {32, 50, Text("Halvard"), 1234, 50, 21650},
        {35, 56, 7, Text("Emberwatch"), 0, 21750},
        {70, 73, 8, Text("Stonecrest"), 0, 21800},
        {105, 91, 9, Text("Halvard"), 0, 21500},
        {109, 95, 10, 11, Text("Halvard"), 21600},
        {119, 91, 10, 0, 0, 21700},
        {110, 91, 0, 0, 0, 21550},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("box " + std::to_string(c.id));
        UIExchangeAcceptWnd* box = OpenBox(c.id, c.openMessage, c.a, c.b, c.c);
        const std::string shown = box->text;
        const std::vector<uint8_t> bytes = box->GetStateData();
        // The opening and closing tags take six bytes each, so 12 is the smallest size that keeps
        // the reads below inside the record.
        ASSERT_GE(bytes.size(), 12u);
        // Tags are stored low byte first: 21650 is 0x5492, written as 0x92, 0x54.
        EXPECT_EQ(bytes[0] | bytes[1] << 8, c.beginTag);
        EXPECT_EQ(bytes[bytes.size() - 6] | bytes[bytes.size() - 5] << 8, c.beginTag + 1);
        mgr().DeleteWindow(c.id);
        mgr().DeleteRemovedWindows();
        auto* again = dynamic_cast<UIExchangeAcceptWnd*>(mgr().MakeWindow(c.id));
        // The new box gets the saved bytes in place of its opening message, so its text can come
        // from nowhere else.
        again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(bytes.data()), static_cast<intptr_t>(bytes.size()));
        if (c.id != 110) EXPECT_EQ(again->text, shown);
        if (c.id == 32) EXPECT_EQ(again->viewer->GetRowCount(), 1) << "no second line after playback";
        // Saving the restored box must give the same bytes, which also covers box 110, whose text
        // isn't compared above.
        EXPECT_EQ(again->GetStateData(), bytes);
        mgr().DeleteWindow(c.id);
        mgr().DeleteRemovedWindows();
    }
}

TEST_F(AcceptBoxesTest, GroupBoxesWriteTheTradeRecordAndIgnorePlayback) {
    const struct {
        int id, openMessage;
        intptr_t a, b;
        std::string record;
    } cases[] = {
        {72, 74, 1, Text("Stonecrest"), ""},  // another question: no name can be cut out
        {104, 90, 2, Text("Halvard"), ""},
        {138, 91, 12, 0x22, ""},
        {163, 91, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("box " + std::to_string(c.id));
        UIExchangeAcceptWnd* box = OpenBox(c.id, c.openMessage, c.a, c.b);
        const std::string shown = box->text;
        const std::vector<uint8_t> bytes = box->GetStateData();
        ASSERT_GE(bytes.size(), 18u);
        // These boxes save under the tag of box 32, the trade request. Six bytes on comes tag
        // 21652, followed by a 32-bit length.
        EXPECT_EQ(bytes[0] | bytes[1] << 8, 21650);
        EXPECT_EQ(bytes[6] | bytes[7] << 8, 21652);
        // The top byte is widened to unsigned before the shift, as shifting it into the sign bit
        // of an int would be wrong.
        const uint32_t length = bytes[8] | bytes[9] << 8 | bytes[10] << 16 | static_cast<uint32_t>(bytes[11]) << 24;
        // Read as unsigned, a length of -1 would be 4294967295 and fail this comparison.
        EXPECT_LE(length, shown.size()) << "never a negative length";
        // The bytes come from a plain base box, so a box that took them in would no longer show
        // its own text.
        std::vector<uint8_t> other = UIExchangeAcceptWnd().GetStateData();
        box->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(other.data()), static_cast<intptr_t>(other.size()));
        EXPECT_EQ(box->text, shown) << "playback is ignored";
        mgr().DeleteWindow(c.id);
        mgr().DeleteRemovedWindows();
    }
}

TEST_F(AcceptBoxesTest, TradeBoxLayoutRecordIsCheckedAndKept) {
    // Kept past the test: the box writes its place back into it when it closes.
    static UIWndInfo record;
    // The static record outlives one run of the test, so it is reset in case the test is repeated
    // in the same process.
    record = UIWndInfo{};
    // The right edge would be at 700 + 280 = 980. The box then moves both coordinates to 200,
    // though y would have fitted, and keeps the size.
    record.x = 700, record.y = 10, record.width = 280, record.height = 120;  // off an 800-wide screen
    auto* box = Box(32) ? Box(32) : dynamic_cast<UIExchangeAcceptWnd*>(mgr().MakeWindow(32));
    // Message 34 hands over a pointer. The box corrects the record in place and keeps the pointer,
    // which is how StoreInfo can write to it later.
    box->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&record));
    EXPECT_EQ(std::vector<int>({record.x, record.y, record.width, record.height}),
              (std::vector<int>{200, 200, 280, 120}));
    EXPECT_EQ(box->x, 200);
    box->Move(210, 220);
    box->StoreInfo();
    EXPECT_EQ(record.x, box->x);
    EXPECT_EQ(record.y, box->y);
}

}  // namespace accept_test
