// The manager's message entry (chat lines, whisper windows) and the number texts.
#include "UITestSupport.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/WhisperWindowAccess.h"

#include <thread>

namespace {

// Stands in for the whisper window of the common windows: keeps what the
// manager hands it.
class PartnerWnd : public UIPlaceholderWnd, public tal::ui::WhisperWindowAccess {
public:
    PartnerWnd() : UIPlaceholderWnd("UIWhisperWnd") {}
    // Receives the three texts the manager derives from message 14: the partner's name, the
    // finished title and the code. The whisper cascade test reads them back to check how the
    // message's arguments were mapped.
    void SetPartner(const std::string& name, const std::string& newTitle, const std::string& newCode) override {
        partner = name;
        title = newTitle;
        code = newCode;
    }
    const std::string& PartnerName() const override { return partner; }
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        // Message 48 is what SaveWhisperLog sends, so its first argument is kept for that test.
        // The message still goes on to the base class, which leaves the placeholder's own handling
        // in place.
        if (msg == 48) saved.push_back(static_cast<int>(a));
        return UIPlaceholderWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::string partner, title, code;
    std::vector<int> saved;
};

class UIWindowMgrMessagesTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The factory is registered on the class, not on one manager object, so it must be in
        // place before a test sends message 14, and TearDown has to take it out again or it would
        // carry over into other tests.
        UIWindowMgr::RegisterWhisperWindowClass([] { return new PartnerWnd; });
    }
    void TearDown() override {
        UIWindowMgr::RegisterWhisperWindowClass(nullptr);
        UITest::TearDown();
    }
};

TEST_F(UIWindowMgrMessagesTest, LinesWaitForTheChatWindowCutToLinesOfTheirColour) {
    // 121 characters with one space in the middle. That is too long for one chat line, so it is
    // cut at the space, which belongs to neither piece: 60 a's and 60 b's.
    const std::string longLine = std::string(60, 'a') + " " + std::string(60, 'b');
    mgr().SendMsg(1, "Resource File Loading fail", 255);
    mgr().SendMsg(1, longLine, 0x00FFFF);
    mgr().SendMsg(19, "white", 0);
    mgr().SendMsg(1, "No Msg", 0);  // not filtered while the lines wait
    // Message 2 adds no line. The five waiting lines are one from the first message, two from the
    // long one, one from message 19 and one from "No Msg".
    mgr().SendMsg(2, "other message");
    const auto lines = mgr().PendingChatLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].colour, 255u);
    EXPECT_EQ(lines[1].text, std::string(60, 'a'));
    EXPECT_EQ(lines[2].text, std::string(60, 'b'));
    EXPECT_EQ(lines[2].colour, 0x00FFFFu) << "each piece keeps the line's colour";
    EXPECT_EQ(lines[3].colour, 0xFFFFFFu) << "colour 0 is white";
    EXPECT_EQ(lines[4].text, "No Msg");

    // The chat window takes them over when it is made.
    auto* chat = dynamic_cast<UIPlaceholderWnd*>(mgr().MakeWindow(1));
    ASSERT_NE(chat, nullptr);
    // Making the window moves the lines rather than copying them: the queue is empty afterwards
    // and the window holds all five in their old order.
    EXPECT_TRUE(mgr().PendingChatLines().empty());
    ASSERT_EQ(chat->Lines().size(), 5u);
    EXPECT_EQ(chat->Lines()[0], "Resource File Loading fail");
    // From here on the filter applies, and it compares case exactly: "No Msg" and "NO MSG" are
    // dropped, "no msg" is appended, so the count goes from 5 to 6. The "No Msg" among the first
    // five was queued before the window existed.
    mgr().SendMsg(1, "No Msg", 0);
    mgr().SendMsg(1, "NO MSG", 0);
    mgr().SendMsg(1, "no msg", 0);
    ASSERT_EQ(chat->Lines().size(), 6u) << "the two exact texts are dropped while a chat window exists";
    EXPECT_EQ(chat->Lines().back(), "no msg");
    EXPECT_EQ(mgr().SendMsg(15, {}, 3), 0) << "cursor messages change nothing";
}

TEST_F(UIWindowMgrMessagesTest, LinesFromAnotherThreadReachTheChatAtTheNextInputPass) {
    auto* chat = dynamic_cast<UIPlaceholderWnd*>(mgr().MakeWindow(1));
    ASSERT_NE(chat, nullptr);
    std::thread loader([] { UIWindowMgr::GetInstance().SendMsg(1, "Resource File Loading fail", 255); });
    // Joining first means the line has been handed over for certain. An empty chat below therefore
    // shows that delivery is deferred, not that the thread was slow.
    loader.join();
    EXPECT_TRUE(chat->Lines().empty()) << "windows are touched on the main thread only";
    // The input pass on the main thread is what moves the handed-over line into the chat window.
    MouseFrame(790, 590);
    ASSERT_EQ(chat->Lines().size(), 1u);
    EXPECT_EQ(chat->Lines()[0], "Resource File Loading fail");
}

TEST_F(UIWindowMgrMessagesTest, WaitingLinesAreBoundedKeepingTheNewest) {
    for (size_t i = 0; i < UIWindowMgr::kMaxPendingChatLines + 50; ++i)
        mgr().SendMsg(1, "line " + std::to_string(i), 0);
    const auto lines = mgr().PendingChatLines();
    ASSERT_EQ(lines.size(), UIWindowMgr::kMaxPendingChatLines);
    EXPECT_EQ(lines.back().text, "line " + std::to_string(UIWindowMgr::kMaxPendingChatLines + 49));
    EXPECT_EQ(lines.front().text, "line 50");
}

TEST_F(UIWindowMgrMessagesTest, LineCuttingKeepsDoubleByteCharactersWhole) {
    // In code page 949 the byte B0 leads a two-byte character, so B0 A1 must stay together.
    // Without the code page set, the cutter could not tell the pair from two single bytes.
    SetServiceCodePage(949);
    // 93 single bytes, then a two-byte character: it would end at byte 95.
    const std::string text = std::string(93, 'x') + "\xB0\xA1" + "yz";
    // At width 94 the lead byte would still fit as byte 94 but its trail byte would not. The whole
    // pair moves to the next line, and the first line ends one byte short of the width.
    const auto lines = tal::SplitTextToLines(text, 94);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(93, 'x'));
    EXPECT_EQ(lines[1], "\xB0\xA1yz");
    EXPECT_EQ(tal::SplitTextToLines("one\ntwo", 94), (std::vector<std::string>{"one", "two"}));
}

TEST_F(UIWindowMgrMessagesTest, LineCuttingAtTheWidth) {
    SetServiceCodePage(949);
    // Width counts bytes. Ten bytes at width 10 stay whole and an eleventh goes to a new line.
    // With a space in reach the cut falls there and the space is dropped: "abc def ghij" gives
    // "abc def" and "ghij". A trailing carriage return is removed, a trailing newline adds no
    // empty line, and empty text gives no lines at all. A pair that exactly fills the width stays,
    // as in the 3-byte case; otherwise it moves down whole.
    const struct {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {}},
        {"abcdefghij", 10, {"abcdefghij"}},
        {"abcdefghijk", 10, {"abcdefghij", "k"}},
        {"abc def ghij", 10, {"abc def", "ghij"}},
        {"line\r", 10, {"line"}},
        {"ab\ncd", 10, {"ab", "cd"}},
        {"ab\n", 10, {"ab"}},
        {"\xB0\xA1x", 3, {"\xB0\xA1x"}},
        {"x\xB0\xA1", 2, {"x", "\xB0\xA1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tal::SplitTextToLines(c.text, c.width), c.lines) << c.text;
}

TEST_F(UIWindowMgrMessagesTest, WhisperWindowsOpenOncePerNameAndCascade) {
    // Bound by reference, so the assignments here and further down change the record the manager
    // itself reads when it places a whisper window.
    UIWndInfo& record = mgr().GetWndInfo("WHISPERWNDINFO");
    record = {100, 100, 280, 120, 0, {}};
    // The message text is the partner's name. The first argument is an optional pointer to a text
    // shown in brackets in the title, the second a pointer to the code, and 0 means absent. The
    // result is 1 only when a window was opened.
    EXPECT_EQ(mgr().SendMsg(14, "Mirelda", 0, reinterpret_cast<intptr_t>("hello")), 1);
    EXPECT_EQ(mgr().SendMsg(14, "Mirelda"), 0) << "a second request for the name changes nothing";
    EXPECT_EQ(mgr().SendMsg(14, "Tarnwick", reinterpret_cast<intptr_t>("Guild")), 1);
    mgr().SendMsg(14, "Osric");
    mgr().SendMsg(14, "Bellamy");
    auto* first = dynamic_cast<PartnerWnd*>(mgr().GetWhisperWindow("Mirelda"));
    auto* second = dynamic_cast<PartnerWnd*>(mgr().GetWhisperWindow("Tarnwick"));
    auto* fourth = mgr().GetWhisperWindow("Bellamy");
    ASSERT_TRUE(first && second && fourth);
    EXPECT_EQ(first->windowId, 67);
    EXPECT_EQ(first->code, "hello");
    EXPECT_EQ(first->title, "Mirelda");
    EXPECT_EQ(second->title, "Tarnwick  (Guild)  *^_^*");
    EXPECT_EQ(std::make_pair(first->x, first->y), std::make_pair(100, 100)) << "the first at the saved place";
    // Each further window is shifted by 17 px both ways, so the fourth is at 100 + 3 * 17 = 151.
    EXPECT_EQ(std::make_pair(fourth->x, fourth->y), std::make_pair(151, 151)) << "the fourth 51 px on";

    // Near the screen's edge the cascade starts over at (step, step).
    mgr().RemoveAllWindows();
    record = {500, 460, 280, 120, 0, {}};
    mgr().SendMsg(14, "a");
    mgr().SendMsg(14, "b");
    // One step on from 500, 460 the second window would end at 797 by 597, only 3 px inside the
    // 800 by 600 screen, so it is put at 17, 17 instead.
    EXPECT_EQ(std::make_pair(mgr().GetWhisperWindow("b")->x, mgr().GetWhisperWindow("b")->y),
              std::make_pair(17, 17));
}

TEST_F(UIWindowMgrMessagesTest, WhisperWindowsFromManySendersAreBounded) {
    const size_t cap = UIWindowMgr::kMaxWhisperWindows;
    for (size_t i = 0; i < cap; ++i) EXPECT_EQ(mgr().SendMsg(14, "sender" + std::to_string(i)), 1);
    // A refusal at the bound returns 0, the same value as a request for a name that already has a
    // window.
    EXPECT_EQ(mgr().SendMsg(14, "one too many"), 0) << "no window past the bound";
    EXPECT_EQ(mgr().WhisperWindowCount(), cap);
    EXPECT_NE(mgr().GetWhisperWindow("sender0"), nullptr) << "the open conversations stay";
    MouseFrame(790, 590);
    EXPECT_EQ(mgr().WindowCount(), cap);
    // Closing one makes room again.
    mgr().RemoveWindow(mgr().GetWhisperWindow("sender3"));
    // RemoveWindow only queues the window. The input pass frees it, and with that the place for
    // the sender refused above.
    MouseFrame(790, 590);
    EXPECT_EQ(mgr().SendMsg(14, "one too many"), 1);
    mgr().SaveWhisperLog("sender10");
    // Exactly one message 48 arrived, with 0 as its first argument. The window is found by its
    // partner's name among all the open ones.
    EXPECT_EQ(dynamic_cast<PartnerWnd*>(mgr().GetWhisperWindow("sender10"))->saved, std::vector<int>{0});
}

TEST_F(UIWindowMgrMessagesTest, EnteringAMapKeepsTheChatAndWhisperWindowsOnly) {
    UIWindow* chat = mgr().MakeWindow(1);
    // A handle turns empty once its window is deleted, so the checks below can ask about the
    // window without touching freed memory.
    const UIWindowHandle inventory(mgr().MakeWindow(8));
    mgr().SendMsg(14, "Mirelda");
    const UIWindowHandle whisper(mgr().GetWhisperWindow("Mirelda"));
    mgr().RemoveWindowsKeepChat();
    // No input pass runs in between, so this removal deletes the windows at once instead of
    // queueing them as RemoveWindow does.
    EXPECT_FALSE(inventory);
    EXPECT_TRUE(whisper);
    EXPECT_EQ(mgr().GetWindow(1), chat);
    EXPECT_EQ(mgr().WindowCount(), 2u);
    EXPECT_EQ(mgr().SendMsg(14, "Mirelda"), 0) << "the kept whisper window is still known by its partner";
    mgr().RemoveAllWindows();
    EXPECT_FALSE(whisper);
    EXPECT_EQ(mgr().WhisperWindowCount(), 0u);
}

TEST(NumberTexts, IntToStrAndFormatNumber) {
    // A digit count above 0 pads with zeros or keeps only the last digits: 42 in 4 gives "0042",
    // 1234567 in 3 gives "567". The sign is lost that way, so -5 in 2 gives "05". With 0 digits
    // the number is written whole, sign included.
    struct Case {
        int value, digits;
        const char* expected;
    } toStr[] = {{42, 4, "0042"}, {1234567, 3, "567"}, {-5, 2, "05"}, {-5, 0, "-5"}, {0, 0, "0"}};
    for (const Case& c : toStr) EXPECT_EQ(UIWindowMgr::IntToStr(c.value, c.digits), c.expected) << c.value;
    // The plus sign is for positive values only, so 0 stays "0". The separators skip the sign:
    // -1000 becomes "-1,000". INT32_MIN is included because its magnitude, 2147483648, does not
    // fit an int and cannot be had by negating the value as an int.
    struct Format {
        int value;
        bool grouped, plus;
        const char* expected;
    } formats[] = {
        {1234567, true, false, "1,234,567"}, {999, true, false, "999"},    {123456, true, false, "123,456"},
        {-1000, true, false, "-1,000"},      {0, true, true, "0"},         {5, true, true, "+5"},
        {1234, false, true, "1234"},         {INT32_MIN, true, false, "-2,147,483,648"},
    };
    for (const Format& f : formats)
        EXPECT_EQ(UIWindowMgr::FormatNumber(f.value, f.grouped, f.plus), f.expected) << f.value;
    // The 64-bit form groups its digits even though the flag passed is false, so that flag is not
    // the grouping switch of FormatNumber.
    EXPECT_EQ(UIWindowMgr::FormatNumber64(-1234567, false), "-1,234,567");
    // The magnitude is one more than INT64_MAX, so plain negation in int64_t would overflow.
    EXPECT_EQ(UIWindowMgr::FormatNumber64(INT64_MIN, false), "-9,223,372,036,854,775,808");
}

}  // namespace
