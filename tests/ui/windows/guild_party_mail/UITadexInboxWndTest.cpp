// The mailbox's behaviour on the mail manager: pages, mails whose time ran
// out, who may be answered by a click on the sender, deleting all of a tab,
// the requests it builds, and what it refuses while a mail is open.
#include "app/CModeMgr.h"
#include "foundation/ByteWriter.h"
#include "platform/LocalTime.h"
#include "support/RecordingGameMode.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexInboxWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tadex_inbox_test {

// Feeds the inbox window messages as a user's clicks would and checks the rows and page it ends up
// with, the mail manager's lists, and the game-mode messages it sent. Each test fills the manager
// through Add before it opens window 263, so the first draw finds the mails. The clock stands
// still at kNow, which makes a mail's expiry depend only on the time given to Add. Open marks the
// list as received, and ShownIds draws before it reads the rows, because drawing fills them.
constexpr int64_t kNow = 1900000000;
int64_t FixedNow() { return kNow; }

// One recorded game-mode message, compared by value. The name is held as a copied string because
// message 268 passes a pointer, whose address no expected entry could state.
struct Asked {
    int msg;
    intptr_t a, b;
    std::string name;  // message 268's name
    bool operator==(const Asked&) const = default;
};

class UITadexInboxWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        tal::platform::SetTimeSource(FixedNow);
        ASSERT_TRUE(CTadexSystemMgr::CreateInstance());
        CTagMgr::CreateInstance();
        RegisterMailWindows();
    }
    void TearDown() override {
        // The windows go before the mail and tag managers, so no window outlives the shared
        // objects it was opened on.
        UIWindowMgr::ResetInstance();
        // A null factory undoes the registration of the two window ids used here, so it does not
        // carry over into later tests.
        UIWindowMgr::RegisterWindowClass(263, nullptr);
        UIWindowMgr::RegisterWindowClass(265, nullptr);
        CTadexSystemMgr::DestroyInstance();
        CTagMgr::DestroyInstance();
        tal::platform::SetTimeSource(nullptr);
    }
    static CTadexSystemMgr& Mail() { return *CTadexSystemMgr::GetInstance(); }
    // The time left is in the units of kNow and counted from it. The default of 86400 keeps a mail
    // alive through the test, while 0 or less makes it expired from the start.
    static void Add(int type, int64_t id, uint8_t flags = 0, const std::string& title = "Tide tables",
                    int64_t left = 86400) {
        CTadexSystemMgr::lcMail mail;
        // The 11 characters of the name are followed by 13 zero bytes, 24 in all. The answer test
        // expects the name without this padding.
        mail.sender = std::string("Tamsin Reed") + std::string(13, '\0');
        mail.title = title;
        mail.flags = flags;
        mail.expiryTime = kNow + left;
        Mail().Insert(type, id, mail);
    }
    static UITadexInboxWnd* Open() {
        auto* inbox = dynamic_cast<UITadexInboxWnd*>(UIWindowMgr::GetInstance().MakeWindow(263));
        // Clicks are ignored while this is 0, so it is set here to let the other tests click at
        // once. The last test makes the window without Open to see the waiting state.
        Mail().listReceived = 1;
        return inbox;
    }
    static std::vector<int64_t> ShownIds(UITadexInboxWnd& inbox) {
        inbox.OnDraw();
        std::vector<int64_t> ids;
        for (const auto& row : inbox.Rows())
            if (row.filled) ids.push_back(row.mail.mailId);
        return ids;
    }
    // The body runs with a game mode that records what it is asked.
    std::vector<Asked> InGameMode(const std::function<void()>& body) {
        std::vector<Asked> asked;
        tal::test::RunInGameMode(body, [&](int msg, intptr_t a, intptr_t b) {
            // For message 268 the text is copied while the call is still running, and a null
            // pointer gives an empty name. Its b is recorded as 0, and its a is cleared on the
            // next line, so an expected entry needs only the name.
            asked.push_back({msg, a, msg == 268 ? 0 : b, msg == 268 && a ? reinterpret_cast<const char*>(a) : ""});
            if (msg == 268) asked.back().a = 0;
            return 0;
        });
        return asked;
    }
};

TEST_F(UITadexInboxWndTest, PagesTurnOnlyWhereMailsRemain) {
    // Eight mails at six rows a page give a full page 0 and a page 1 with ids 7 and 8. A further
    // step forward would start at the thirteenth mail, so it is refused.
    for (int64_t id = 1; id <= 8; ++id) Add(0, id);
    UITadexInboxWnd* inbox = Open();
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(ShownIds(*inbox), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    inbox->SendMsg(nullptr, 6, UITadexInboxWnd::kPrevId);
    EXPECT_EQ(inbox->page, 0u) << "page 0 stays";
    inbox->SendMsg(nullptr, 6, UITadexInboxWnd::kNextId);
    EXPECT_EQ(ShownIds(*inbox), (std::vector<int64_t>{7, 8}));
    // Page 1 fills rows 0 and 1, so index 2 is the first empty row.
    EXPECT_TRUE(inbox->checkBoxes[2]->hidden) << "an empty row hides its controls";
    inbox->SendMsg(nullptr, 6, UITadexInboxWnd::kNextId);
    EXPECT_EQ(inbox->page, 1u) << "the last page stays";
    inbox->SendMsg(nullptr, 6, UITadexInboxWnd::kPrevId);
    EXPECT_EQ(inbox->page, 0u);

    // A mail whose time ran out leaves its list while drawn; the next moves up.
    Mail().Find(0, 3)->expiryTime = kNow;
    // An expiry equal to the present second already counts as run out. The same draw that drops
    // mail 3 also pulls mail 7 up from the next page, so no gap is shown.
    EXPECT_EQ(ShownIds(*inbox), (std::vector<int64_t>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(Mail().Find(0, 3), nullptr);
    EXPECT_EQ(inbox->expired, 0);
}

TEST_F(UITadexInboxWndTest, OnlyAReceivedMailThatAllowsItCanBeAnsweredFromItsSender) {
    // 2147483653 does not fit a signed 32-bit integer, so an id narrowed anywhere on its way to
    // message 194 would no longer match.
    const int64_t highId = (int64_t{1} << 31) + 5;
    const struct {
        const char* what;
        int type;
        uint8_t flags;
        const char* title;
        bool answers;
    } cases[] = {
        {"received", 0, 0, "Tide tables", true},
        {"no reply flag", 0, 8, "Tide tables", false},
        {"no reply marker", 0, 0, "<NR>Tide tables", false},
        {"sent", 1, 0, "Tide tables", false},
        {"returned", 2, 0, "Tide tables", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mail().ClearAll();
        Add(c.type, highId, c.flags, c.title);
        // The open tab must be the list just filled, or row 0 would be empty and neither click
        // would find a mail.
        Mail().currentOpenType = static_cast<uint8_t>(c.type);
        const std::vector<Asked> asked = InGameMode([&] {
            UITadexInboxWnd* inbox = Open();
            ASSERT_NE(inbox, nullptr);
            inbox->OnDraw();
            inbox->SendMsg(nullptr, 98, UITadexInboxWnd::kSenderId, 0);
            inbox->SendMsg(nullptr, 98, UITadexInboxWnd::kTitleId, 0);
            UIWindowMgr::GetInstance().DeleteWindow(263);
        });
        std::vector<Asked> expected;
        if (c.answers) expected.push_back({268, 0, 0, "Tamsin Reed"});
        // A click on the title asks for the mail in every case, with its id and type. Only the
        // click on the sender depends on the flags, the title and the tab.
        expected.push_back({194, static_cast<intptr_t>(highId), c.type, ""});
        EXPECT_EQ(asked, expected);
    }
}

TEST_F(UITadexInboxWndTest, DeletingAllKeepsMailsWithSomethingLeftToTake) {
    Add(0, 1);
    Add(0, 2, CTadexSystemMgr::kItemsLeft);
    Add(0, 3, CTadexSystemMgr::kMoneyLeft);
    Add(0, 4);
    Add(1, 5);
    const std::vector<Asked> asked = InGameMode([&] {
        UITadexInboxWnd* inbox = Open();
        ASSERT_NE(inbox, nullptr);
        // Mails 1 and 4 are asked away with message 196. Mails 2 and 3 still hold items or money,
        // and mail 5 lies in another list, so it waits for its own call below.
        inbox->DeleteMails();
        EXPECT_FALSE(inbox->DeleteMail(0, 2)) << "items still in it";
        EXPECT_FALSE(inbox->DeleteMail(0, 99)) << "not in the list";
        EXPECT_TRUE(inbox->DeleteMail(1, 5));
        UIWindowMgr::GetInstance().DeleteWindow(263);
    });
    EXPECT_EQ(asked, (std::vector<Asked>{{196, 1, 0, ""}, {196, 4, 0, ""}, {196, 5, 1, ""}}));
}

TEST_F(UITadexInboxWndTest, TheRequestsItBuilds) {
    Add(0, 9);
    Add(0, (int64_t{1} << 40) + 1);
    Add(1, 4);
    Add(2, 7);
    tal::ByteWriter open;
    open.U16(0x0AC0);
    // Each list sends one id. The type 0 list holds 9 and 2^40 + 1 and sends the larger.
    for (int64_t id : {(int64_t{1} << 40) + 1, int64_t{7}, int64_t{4}}) open.I64(id);
    EXPECT_EQ(UITadexInboxWnd::BuildListRequest(0x0AC0), open.Bytes()) << "open types 0, 2, 1";
    Mail().ClearList(2);
    // Two bytes of message code and eight of the first id put the second id, that of type 2, at
    // offset 10.
    EXPECT_EQ(UITadexInboxWnd::BuildListRequest(0x0AC1)[10], 0) << "an empty list sends 0";
    tal::ByteWriter take;
    take.U16(0x09F3);
    take.I64((int64_t{1} << 31) + 5);
    take.U8(2);
    EXPECT_EQ(UITadexInboxWnd::BuildTakeRequest(0x09F3, (int64_t{1} << 31) + 5, 2), take.Bytes());
}

TEST_F(UITadexInboxWndTest, ClicksWaitForTheListAndForAnOpenMail) {
    Add(0, 1);
    Add(0, 2);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* inbox = dynamic_cast<UITadexInboxWnd*>(windows.MakeWindow(263));
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(Mail().listReceived, 0);
    inbox->SendMsg(nullptr, 6, UITadexInboxWnd::kRefreshId);
    EXPECT_FALSE(inbox->refreshButton->disabled) << "only the close button works while waiting";

    Mail().listReceived = 1;
    Mail().currentMailId = 1;
    ASSERT_NE(windows.MakeWindow(265), nullptr);
    inbox->SendMsg(nullptr, 6, UITadexInboxWnd::kCloseId);
    // Closing a window only marks it for removal, so the marked ones are flushed before asking
    // whether the inbox is still there.
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(263), inbox) << "a mail being read keeps the inbox open";
    windows.DeleteWindow(265);
    windows.DeleteRemovedWindows();
    inbox->SendMsg(nullptr, 6, UITadexInboxWnd::kRefreshId);
    EXPECT_TRUE(inbox->refreshButton->disabled);
    // The refresh button stays disabled after its click until message 23 reaches the window.
    inbox->SendMsg(nullptr, 23);
    EXPECT_FALSE(inbox->refreshButton->disabled);
    inbox->SendMsg(nullptr, 6, UITadexInboxWnd::kCloseId);
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(263), nullptr);
}

}  // namespace tadex_inbox_test
