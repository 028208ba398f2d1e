// The mailbox's search tab with mails of the three kinds (received unread
// with items and florin, read, returned; a deleted one is purged when the
// box opens) beside a mail's contents with two attachments and florin,
// drawn on the real device with the sample pictures.
#include "SampleInterface.h"
#include "SampleMailAssets.h"
#include "gamestate/CGameState.h"
#include "platform/LocalTime.h"
#include "resource/CResMgr.h"
#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/ImageWriters.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexContentsWnd.h"
#include "ui/windows/guild_party_mail/mail/UITadexInboxWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace mail_draw_test {

// Draws the mailbox beside an opened mail and compares the picture with a stored one. The clock is
// pinned to this value, because expiry times are stored as moments and shown as time left, so a
// running clock would change the picture. The fixture provides files, texts, items and the mail
// manager; the test fills the manager with mails, opens both windows and lets them read from it.
constexpr int64_t kNow = 1900000000;
// A plain function, because SetTimeSource takes a pointer to one; TearDown passes nullptr to take
// it out again.
int64_t FixedNow() { return kNow; }

struct DrawItem {
    int32_t id;
    const char* icon;
    const char* name;
    uint32_t face;
};
constexpr DrawItem kDrawItems[] = {
    {7811, "tidewort_bundle", "Tidewort Bundle", 0x40A060},
    {7812, "cinder_slate", "Cinder Slate", 0x6A5A8A},
};

// A disc of radius 8 around the point 12, 13 in the item's colour, with 0xFF00FF around it. The
// lowest squared distance left out is 65, as at 1, 8 from the centre.
std::vector<uint8_t> DrawIcon(uint32_t face) {
    std::vector<uint32_t> px(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool body = (x - 12) * (x - 12) + (y - 13) * (y - 13) <= 64;
            px[static_cast<size_t>(y * 24 + x)] = 0xFF000000 | (body ? face : 0xFF00FF);
        }
    return tal::test::WriteBmp24(24, 24, px);
}

// Builds a mail that expires left seconds after the pinned time. The sender is filled with zero
// bytes to 24, so Tamsin Reed, 11 letters, gets 13 of them. A sender must not exceed 24 bytes, or
// the subtraction wraps round to a huge length.
CTadexSystemMgr::lcMail Mail(const char* sender, const char* title, uint8_t read, uint8_t flags, int64_t left) {
    CTadexSystemMgr::lcMail mail;
    mail.sender = std::string(sender) + std::string(24 - std::string(sender).size(), '\0');
    mail.title = title;
    mail.read = read;
    mail.flags = flags;
    mail.expiryTime = kNow + left;
    return mail;
}

class MailDrawTest : public tal::test::UIHarnessTest {
protected:
    MailDrawTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        // Set before any window or mail exists, so that nothing reads the real time.
        tal::platform::SetTimeSource(FixedNow);
        tal::ui::InstallControlKit();
        RegisterMailWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleMailAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {
            {2727, "Mail"},        {2850, "%d min"},     {2851, "%d h"},        {2852, "%d days"},
            {2853, "Returned"},    {2907, "(deleted)"},  {3034, " mails"},      {3192, "Title"},
            {3193, "Sender"},      {3542, "Delete"},     {3543, "Reply"},       {3546, "Sent"},
            {3547, "Received"},    {3548, "Returned"},   {3549, "Found"},       {3589, "Delete all"},
            {3592, "Take all"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        const std::string icons = std::string("data/texture/") + tal::test::kUiDiskFolder + "item/";
        for (const DrawItem& item : kDrawItems) {
            dir.Write(icons + item.icon + ".bmp", DrawIcon(item.face));
            ItemTables().items[item.id].identifiedResName = item.icon;
            ItemTables().items[item.id].identifiedName = item.name;
        }
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        // Creation fails if a manager is left over, which would bring foreign mails into the
        // picture; TearDown destroys this one.
        ASSERT_TRUE(CTadexSystemMgr::CreateInstance());
    }
    void TearDown() override {
        // The windows show mails held by the manager, so they are destroyed before it.
        UIWindowMgr::ResetInstance();
        CTadexSystemMgr::DestroyInstance();
        GetGameState().ClearReservedItemCounts();
        for (const DrawItem& item : kDrawItems) ItemTables().items.erase(item.id);
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        tal::platform::SetTimeSource(nullptr);
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(MailDrawTest, TheInboxAndAMailsContentsMatchTheirGolden) {
    CTadexSystemMgr& mail = *CTadexSystemMgr::GetInstance();
    // 2147483653, just above the largest signed 32-bit number. An id cut to 32 bits on its way
    // would no longer find this mail.
    const int64_t highId = (int64_t{1} << 31) + 5;
    mail.Insert(0, 11, Mail("Tamsin Reed", "Harbour dues", 1, 0, 3 * 86400 + 60));
    // The one mail here with flags set and not yet read: it stands for a letter carrying items and
    // florin.
    mail.Insert(0, highId, Mail("Orwen Vale", "Lantern oil for the pier", 0, 6, 5 * 3600 + 30));
    mail.Insert(0, 12, Mail("Brisk Hollow", "Old ledger", 1, 0, 40 * 60));
    CTadexSystemMgr::lcMail gone = Mail("Tamsin Reed", "Gone", 1, 0, 86400);
    gone.deleted = 1;
    mail.Insert(0, 13, gone);
    // The first argument is the kind of mail: the received ones above go in under 0, the returned
    // one under 2.
    mail.Insert(2, 21, Mail("Quill Marsh", "Back to you", 0, 0, 2 * 86400));
    mail.shownMailCount = 5;

    // Insert has already stored the mail, so its contents are filled in through the stored entry
    // that Find returns.
    CTadexSystemMgr::lcMail& oil = *mail.Find(0, highId);
    oil.body = "The pier lamps are dim.\r\nHere is oil and coin for the keepers.";
    oil.money = 125000;
    // Has to agree with the two items added in the loop below, which get counts 3 and 10.
    oil.attachmentCount = 2;
    // These two name the mail that the contents window shows, so they are set before it is made.
    mail.currentMailId = highId;
    mail.currentOpenType = 0;
    for (int i = 0; i < 2; ++i) {
        ItemInfo item;
        item.SetItemId(kDrawItems[i].id);
        item.count = 3 + 7 * i;
        item.identified = 1;
        GetGameState().AddMailItem(item);
    }

    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        UIWindow* inbox = windows.MakeWindow(UITadexInboxWnd::kWindowId);
        ASSERT_NE(inbox, nullptr);
        // No mail list arrives in this test, so it is marked as received by hand before message 23
        // reaches the box.
        mail.listReceived = 1;
        inbox->SendMsg(nullptr, 23);
        // An empty search finds every mail: the returned one shows beside the received ones.
        inbox->SendMsg(nullptr, 6, UITadexInboxWnd::kSearchId);
        // Five mails were inserted, four under 0 and one under 2; without the deleted one, four
        // remain.
        ASSERT_EQ(dynamic_cast<UITadexInboxWnd*>(inbox)->SearchResults().size(), 4u);
        inbox->Move(20, 40);
        UIWindow* contents = windows.MakeWindow(UITadexContentsWnd::kWindowId);
        ASSERT_NE(contents, nullptr);
        contents->SendMsg(nullptr, 23);
        // Same height as the mailbox but 340 pixels further right, so both windows fit into the
        // one compared picture.
        contents->Move(360, 40);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "mail", 8, 600));
}

}  // namespace mail_draw_test
