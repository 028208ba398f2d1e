// The compose window with a confirmed recipient, a body, two attachments and
// money typed in, drawn on the real device with the sample data's pictures.
#include "SampleInterface.h"
#include "SampleMailComposeAssets.h"
#include "gamestate/CGameState.h"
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
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/UITadexComposeWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace mail_compose_draw_test {

// Draws the mail compose window once and compares the picture with a stored one. The fixture
// writes sample pictures, message texts and two item icons to a temporary folder, registers the
// items in the global tables and clears the caches so that drawing reads these files. The test
// then puts the attachments into the game state, fills in the window and checks the last frame.
// Whatever can change the picture has to be fixed here.
struct ComposeDrawItem {
    int32_t id;
    const char* icon;
    const char* name;
    uint32_t face;
};
constexpr ComposeDrawItem kComposeDrawItems[] = {
    {11701, "fernleaf_tonic", "Fernleaf Tonic", 0x40A060},
    {7411, "duskmote_pebble", "Duskmote Pebble", 0x6A5A8A},
};

// A 24 x 24 round icon in its colour.
std::vector<uint8_t> ComposeDrawIcon(uint32_t face) {
    // Pixels within 9 of the point 12, 13 take the item's colour and the others 0xFF00FF. At x 12
    // the disc begins at y 4, where the squared distance is exactly 81; y 3 gives 100 and lies
    // outside.
    std::vector<uint32_t> px(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            px[static_cast<size_t>(y * 24 + x)] =
                0xFF000000 | ((x - 12) * (x - 12) + (y - 13) * (y - 13) <= 81 ? face : 0xFF00FF);
    return tal::test::WriteBmp24(24, 24, px);
}

class MailComposeDrawTest : public tal::test::UIHarnessTest {
protected:
    MailComposeDrawTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterMailComposeWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleMailComposeAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {{3544, "Send"}, {3545, "Check"}, {3035, "Weight"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        // Must come after the table has been written, as it reads the texts the window will show.
        LoadMsgStringTable(0);
        const std::string icons = std::string("data/texture/") + tal::test::kUiDiskFolder + "item/";
        for (const ComposeDrawItem& item : kComposeDrawItems) {
            dir.Write(icons + item.icon + ".bmp", ComposeDrawIcon(item.face));
            // Indexing creates the item's entry if it is missing, so TearDown erases both ids to
            // keep them out of later tests.
            ItemTables().items[item.id].identifiedResName = item.icon;
            ItemTables().items[item.id].identifiedName = item.name;
        }
        // Pictures loaded by an earlier test may still be cached under the same names; dropping
        // them makes the window load the files just written.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        // The attachments live in the global game state and would otherwise turn up in the next
        // test that opens a compose window.
        for (ItemInfo& r : GetGameState().m_mailAttachments.items) r.Clear();
        GetGameState().m_mailAttachments.word = 0;
        GetGameState().m_identity = IdentityState{};
        for (const ComposeDrawItem& item : kComposeDrawItems) ItemTables().items.erase(item.id);
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    // A member rather than a local of SetUp, so the files remain until the fixture is destroyed,
    // after TearDown.
    tal::test::TempDir dir{true};
};

TEST_F(MailComposeDrawTest, ALetterWithTwoAttachmentsAndMoneyMatchesItsGolden) {
    CGameState& state = GetGameState();
    state.m_identity.money = 12345;
    state.m_mailAttachments.word = 20;
    // The attachments get indices 2 and 3, with counts 4 and 1, so the picture covers both a stack
    // and a single item.
    int32_t index = 2;
    for (const auto& [id, count] : {std::pair{11701, 4}, std::pair{7411, 1}}) {
        ItemInfo item;
        item.SetItemId(id);
        item.index = index++;
        item.count = count;
        item.identified = 1;
        state.AddReservedItemNoMerge(item);
    }
    Play([&] {
        auto* compose =
            dynamic_cast<UITadexComposeWnd*>(UIWindowMgr::GetInstance().MakeWindow(UITadexComposeWnd::kWindowId));
        ASSERT_NE(compose, nullptr);
        // Sets the recipient directly, so the window shows a confirmed name without a lookup by
        // the Check button.
        compose->SetRecipientInfo(150001, 7, 42, "Corvin Dale");
        compose->titleEdit->SetText("Spare tonics");
        compose->bodyEdit->SetText("Four tonics for the ferry ride, and a pebble for luck.");
        compose->moneyEdit->SetText("1,500");
        compose->Move(20, 40);
        // No caret: its blink would make the frame depend on the clock.
        UIWindowMgr::GetInstance().SetFocus(nullptr);
        // Two frames pass before the one that is kept for the comparison.
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "mail_compose", 8, 600));
}

}  // namespace mail_compose_draw_test
