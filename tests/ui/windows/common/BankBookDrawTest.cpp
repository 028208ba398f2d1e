// The bank with its figures and a refusal, and a page of the sample book,
// drawn on the real device with the sample data's pictures and sprites.
#include "SampleBookAssets.h"
#include "SampleInterface.h"
#include "gamestate/CGameState.h"
#include "platform/Registry.h"
#include "resource/CResMgr.h"
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIBank_NewWnd.h"
#include "ui/windows/common/UIBookWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bank_book_draw_test {

// Draws the bank and the book at 1024 by 768 and compares the last frame with a stored golden
// picture. SetUp fills a temporary folder with sample pictures, message texts and one item, then
// makes the global tables and caches read from it. Each test opens its window inside Play, brings
// it into the wanted state and runs a few frames. TearDown drops the windows first and then the
// shared state and caches behind them.
class BankBookDrawTest : public tal::test::UIHarnessTest {
protected:
    BankBookDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp ends that function alone, so it is checked here before
        // anything is built on it.
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // The registry is read again now that the configuration folder points into the temporary
        // one.
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleBankBookAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {
            {2771, "Bank"}, {2772, "In the bank"}, {2773, "On hand"}, {2785, "Not that much on hand."}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        dir.Write("System/iteminfo_true.lub",
                  "AddItem(7110, 'Book', 'ra', 'Almanac of the Reed Marsh', 'ra', 0, 0) "
                  "function main() return true, 'good' end");
        // An item manager left from before would keep its old items, so it is destroyed and made
        // again after the item file is written.
        CItemInfoMgr::DestroyInstance();
        if (CItemInfoMgr::CreateInstance()) CItemInfoMgr::GetInstance()->Load();
        LoadItemTables();
        // Resources and bitmaps cached earlier would be used in place of the files just written.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GetGameState().m_identity = IdentityState{};
        CItemInfoMgr::DestroyInstance();
        LoadItemTables();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(BankBookDrawTest, TheBankWithARefusalMatchesItsGolden) {
    IdentityState& who = GetGameState().m_identity;
    // This balance is beyond 32 bits, so the picture also covers a figure that needs the 64-bit
    // field.
    who.bankBalance = 9'876'543'210;
    who.money = 12'345;
    Play([&] {
        auto* bank = dynamic_cast<UIBank_NewWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIBank_NewWnd::kWindowId));
        ASSERT_NE(bank, nullptr);
        // 20000 is more than the 12345 on hand, so the deposit is refused and the refusal appears
        // in the window.
        bank->amountEdit->SetText("20000");
        bank->SendMsg(nullptr, 6, UIBank_NewWnd::kDepositId);
        // The press empties the box, so a new amount is entered for the picture.
        bank->amountEdit->SetText("1500");
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_bank", 8, 600));
}

TEST_F(BankBookDrawTest, APageOfTheSampleBookMatchesItsGolden) {
    Play([&] {
        auto* book = dynamic_cast<UIBookWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIBookWnd::kWindowId));
        ASSERT_NE(book, nullptr);
        // The book takes its item id as decimal text, and this string keeps the pointer valid
        // during the call.
        const std::string id = std::to_string(tal::tools::kSampleBookItem);
        book->SendMsg(nullptr, UIBookWnd::kMsgOpen, reinterpret_cast<intptr_t>(id.c_str()), UIBookWnd::kReadMode, 1);
        EXPECT_EQ(book->pageCount, 2);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_book", 8, 600));
}

}  // namespace bank_book_draw_test
