// The refine window at the end of a successful refine, drawn on the real
// device with the sample data's pictures: the success background, the
// refined item's name, "return" and "again" with the next try's chance and
// cost.
#include "SampleInterface.h"
#include "SampleRefineAssets.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/refine/UIRefiningWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace refine_draw_test {

// Builds a whole client setting in a temporary directory, plays the refining window through one
// successful refine and compares the last frame with a stored image. SetUp writes pictures and
// texts, empties the caches and puts two items in the global game state; the test then drives the
// window by direct calls and messages instead of real input. Game state, window manager and caches
// are shared by the whole process, so TearDown has to put them back.
class RefineDrawTest : public tal::test::UIHarnessTest {
protected:
    RefineDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // looked for here before the rest relies on the harness.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterItemFamilyWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleRefineAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        // The 3285 entry is a printf format: 60 comes out as "60%", the doubled sign giving one.
        const std::map<int, std::string> texts = {{2966, "Refine"}, {2971, "Refined!"}, {2973, "Return"},
                                                  {3241, "Again"}, {3285, "%d%%"}, {218, "Close"},
                                                  {498, "The refine took."}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        // Both caches are emptied once the files are written, so pictures kept from an earlier
        // test can't stand in for the ones in this directory.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        CGameState& state = GetGameState();
        savedIdentity = state.m_identity;
        state.ClearInventoryAndEquip();
        state.m_identity.money = 50000;
        // Index 5 is the weapon-to-be, already at refine 7, and is the index the test hands to
        // SetMaterialList. Index 6 holds four of 984, the first material in that list.
        for (const auto& [index, id, count] : {std::tuple{5, 1201, 1}, std::tuple{6, 984, 4}}) {
            ItemInfo item;
            item.index = index;
            item.SetItemId(id);
            item.count = count;
            item.identified = 1;
            item.type = index == 5 ? 4 : 3;
            item.refine = index == 5 ? 7 : 0;
            state.AddInventoryItem(item, false);
        }
    }
    void TearDown() override {
        GetGameState().ClearInventoryAndEquip();
        // Puts back the identity copied in SetUp before the money was set to 50000, so later tests
        // don't inherit that sum.
        GetGameState().m_identity = savedIdentity;
        // The windows go before the bitmaps and resources they draw with are released.
        UIWindowMgr::ResetInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
    IdentityState savedIdentity;
};

TEST_F(RefineDrawTest, TheResultStateMatchesItsGolden) {
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // The cast gives null for a window of another class as well as for none. An ASSERT inside
        // this lambda leaves only the lambda, so the image comparison after Play still runs.
        auto* window = dynamic_cast<UIRefiningWnd*>(windows.MakeWindow(UIRefiningWnd::kWindowId));
        ASSERT_NE(window, nullptr);
        window->SetMaterialList(5, {{984, 70, 12000}, {985, 100, 30000}}, 0);
        window->OnLBtnUp(31, 80);
        window->SendMsg(nullptr, 6, UIRefiningWnd::kRefineControl);
        // Enters the process state with success as its outcome, so the result is fixed here and
        // not left to a reply or to chance.
        window->SetState(UIRefiningWnd::kProcess, UIRefiningWnd::kSuccess);
        // Differs from the first list in one number, 60 instead of 70 for 984, so an image still
        // showing 70 was drawn from the list before the refine.
        window->SetMaterialList(5, {{984, 60, 12000}, {985, 100, 30000}}, 0);
        // Each step as if its frame delay had passed, on the real clock.
        for (int i = 0; i < 16; ++i) {
            // Moving lastStep 101 back before each call spares the real waiting: 16 steps stand
            // for 16 x 101 = 1616 ticks.
            window->lastStep = tal::platform::TimeGetTime() - 101;
            window->OnProcess();
        }
        // Proves that 16 steps were enough to leave the process state; otherwise the image would
        // show a half-finished animation.
        ASSERT_EQ(window->state, UIRefiningWnd::kSuccess);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_refine", 8, 600));
}

}  // namespace refine_draw_test
