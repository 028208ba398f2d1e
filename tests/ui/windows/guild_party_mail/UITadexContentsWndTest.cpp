// A mail's contents: which buttons it offers for the open type, the
// no-reply flag and marker, attachments and money; a take button is
// pressed once until the reply arrives.
#include "gamestate/CGameState.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexContentsWnd.h"
#include "ui/windows/guild_party_mail/mail/UITadexEditCtrl3.h"

#include <gtest/gtest.h>

#include <string>

namespace tadex_contents_test {

// The contents window is opened by number alone and finds its mail through CTadexSystemMgr, so
// Show stores a mail there, marks it as the current one and then makes the window.
class UITadexContentsWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        ASSERT_TRUE(CTadexSystemMgr::CreateInstance());
        CTagMgr::CreateInstance();
        RegisterMailWindows();
    }
    void TearDown() override {
        // The windows are destroyed while both managers still exist, because closing a contents
        // window also resets the current mail in the mail manager.
        UIWindowMgr::ResetInstance();
        UIWindowMgr::RegisterWindowClass(263, nullptr);
        UIWindowMgr::RegisterWindowClass(265, nullptr);
        CTadexSystemMgr::DestroyInstance();
        CTagMgr::DestroyInstance();
        GetGameState().ClearReservedItemCounts();
    }
    static UITadexContentsWnd* Show(int type, uint8_t flags, const std::string& title, uint8_t attachments,
                                    int64_t money) {
        CTadexSystemMgr& mail = *CTadexSystemMgr::GetInstance();
        CTadexSystemMgr::lcMail record;
        // The name is filled up with zero bytes to 24 characters, 10 + 14. The later comparison
        // with plain "Orwen Vale" succeeds only if the window drops the padding, since std::string
        // counts zero bytes as part of its length.
        record.sender = std::string("Orwen Vale") + std::string(14, '\0');
        record.title = title;
        record.body = "Three crates at the east pier.";
        record.flags = flags;
        record.attachmentCount = attachments;
        record.money = money;
        // The same id 42 is used each time, so the earlier mail is removed first.
        mail.ClearAll();
        mail.Insert(type, 42, record);
        // The current type and id must be set before the window is made, as MakeWindow is told
        // nothing about the mail.
        mail.currentOpenType = static_cast<uint8_t>(type);
        mail.currentMailId = 42;
        // An earlier contents window is deleted and then really removed, so that MakeWindow builds
        // a new one from the new mail. A pointer from a previous Show must not be used after this.
        UIWindowMgr::GetInstance().DeleteWindow(265);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        return dynamic_cast<UITadexContentsWnd*>(UIWindowMgr::GetInstance().MakeWindow(265));
    }
};

// The two ways to forbid a reply look different: flag 8 leaves the reply button out, while the
// <NR> marker keeps it but disables it. Sent and returned mails have no reply button. The item and
// money buttons depend on what is attached, in those types too.
TEST_F(UITadexContentsWndTest, ButtonsFollowTheMail) {
    const struct {
        const char* what;
        int type;
        uint8_t flags;
        const char* title;
        uint8_t attachments;
        int64_t money;
        bool items, florin, reply, replyEnabled;
    } cases[] = {
        {"received with both", 0, 6, "Crates", 2, 900, true, true, true, true},
        {"received, nothing attached", 0, 0, "Crates", 0, 0, false, false, true, true},
        {"no reply flag", 0, 0 | 8, "Crates", 0, 0, false, false, false, false},
        {"no reply marker", 0, 0, "<NR>Crates", 0, 0, false, false, true, false},
        {"sent", 1, 0, "Crates", 1, 0, true, false, false, false},
        {"returned", 2, 0, "Crates", 0, 5, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UITadexContentsWnd* contents = Show(c.type, c.flags, c.title, c.attachments, c.money);
        ASSERT_NE(contents, nullptr);
        EXPECT_EQ(contents->itemsButton != nullptr, c.items);
        EXPECT_EQ(contents->moneyButton != nullptr, c.florin);
        ASSERT_EQ(contents->replyButton != nullptr, c.reply);
        // Rows without a reply button skip this check, so their replyEnabled value has no effect.
        if (contents->replyButton) EXPECT_EQ(!contents->replyButton->disabled, c.replyEnabled);
        EXPECT_EQ(contents->title, "Crates") << "shown without its marker";
        EXPECT_EQ(contents->sender, "Orwen Vale");
        ASSERT_NE(contents->bodyEdit, nullptr);
        EXPECT_EQ(contents->bodyEdit->windowId, 489);
        EXPECT_EQ(contents->bodyEdit->disabled, 1) << "read only";
    }
}

// The two take buttons are disabled separately, each by its own press, and the test then plays the
// replies by calling the window's methods.
TEST_F(UITadexContentsWndTest, ATakeButtonIsPressedOnceUntilItsReply) {
    UITadexContentsWnd* contents = Show(0, 6, "Crates", 1, 900);
    ASSERT_NE(contents, nullptr);
    ItemInfo item;
    item.SetItemId(7811);
    item.count = 4;
    // The attachment count in the mail gives the window its button, but the item itself comes from
    // the game state. Message 23 then makes the window pick it up.
    GetGameState().AddMailItem(item);
    contents->SendMsg(nullptr, 23);
    ASSERT_EQ(contents->attachments.size(), 1u);
    contents->SendMsg(nullptr, 6, UITadexContentsWnd::kItemsId);
    EXPECT_TRUE(contents->itemsButton->disabled) << "a second press sends nothing";
    contents->SendMsg(nullptr, 6, UITadexContentsWnd::kMoneyId);
    EXPECT_TRUE(contents->moneyButton->disabled);
    contents->SetItemsButtonDisabled(0);  // a failed reply gives the button back
    EXPECT_FALSE(contents->itemsButton->disabled);
    // Once the money is taken the amount drops to 0 and the button is hidden, but the button
    // object stays and can still be read.
    contents->OnMoneyTaken();
    EXPECT_EQ(contents->money, 0);
    EXPECT_EQ(contents->moneyButton->shown, 0);

    // Closing forgets the current mail; the window manager gives the items back.
    contents->SendMsg(nullptr, 6, UITadexContentsWnd::kCloseId);
    // Removal is completed here, so contents must not be used from this line on.
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    EXPECT_EQ(CTadexSystemMgr::GetInstance()->currentMailId, 0);
    EXPECT_EQ(GetGameState().CountReservedItems(), 0);
}

}  // namespace tadex_contents_test
