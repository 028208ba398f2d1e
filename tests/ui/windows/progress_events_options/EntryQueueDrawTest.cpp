// The entry-queue window with the second queue chosen and the stand-by
// window beside it, on the real device, from the sample pictures.
#include "SampleBookingScripts.h"
#include "SampleEntryQueueAssets.h"
#include "SampleInterface.h"
#include "contents/entryqueue/CEntryQueueMgr.h"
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
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueListBox.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueStandByWnd.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace entry_queue_draw_test {

// Renders the entry-queue list and the stand-by window side by side from sample pictures and
// compares the frame with a stored one. SetUp writes the files, empties the picture caches,
// creates the queue manager and puts two queues straight into its map, where the list window finds
// them when it is made. The test then picks the second queue, gives the stand-by window its
// figures by hand and draws. TearDown removes the windows before the manager whose queues they
// show.
class EntryQueueDrawTest : public tal::test::UIHarnessTest {
protected:
    EntryQueueDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // The base SetUp may have failed on the device, and its assertion does not end this
        // function.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterProgressWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleBookingAssets(files);
        tal::tools::AddSampleEntryQueueAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText({{1539, "Battlegrounds"}, {2149, "Queues"}, {2139, "Name :"},
                                               {2140, "Goal :"}, {2141, "Sides :"}, {2142, "Entry :"},
                                               {2143, "Win :"}, {2144, "Draw :"}, {2145, "Loss :"},
                                               {2150, "%d VS %d"}, {2153, "Base LV %d ~ %d"}, {2135, "Waiting"},
                                               {2136, "Battleground: %s"}, {2137, "Players needed: %d"},
                                               {2138, "Your place: %d"}}));
        LoadMsgStringTable(1);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
        // The sample list's two queues, as its Lua data gives them.
        auto add = [](int32_t id, const char* name, const char* display, int a, uint8_t rule, int c, int d,
                      const char* goal, const char* win, const char* draw, const char* loss, const char* picture) {
            auto r = std::make_unique<EntryQueueInfo>();
            r->id = id;
            SetEntryQueueText(r->name, name);
            SetEntryQueueText(r->displayName, display);
            // Both sides get the same size, so the text %d VS %d reads 3 VS 3 for the second
            // queue.
            r->teamSize = r->opponentSize = a;
            r->levelRule = rule;
            r->baseLevel = c;
            r->baseLevelMax = d;
            SetEntryQueueText(r->objective, goal);
            SetEntryQueueText(r->winReward, win);
            SetEntryQueueText(r->drawReward, draw);
            SetEntryQueueText(r->lossReward, loss);
            SetEntryQueueText(r->imageFile, picture);
            // The key repeats the record's own id. emplace keeps a record that is already there,
            // so a repeated id would be dropped without a word.
            CEntryQueueMgr::GetMap().emplace(static_cast<uint32_t>(id), std::move(r));
        };
        // Rule 2 uses the lower level alone, which is why the upper one can be 0 here; rule 3 in
        // the next queue needs both, 20 and 60.
        add(1, "cinder_vale01", "Cinder Vale", 5, 2, 30, 0, "Hold both beacons until the horn", "Three ember marks",
            "One ember mark", "No mark", "bg_cinder_vale.bmp");
        add(2, "mirewood_ring", "Mirewood Ring", 3, 3, 20, 60, "Stand last in the ring", "Two reed tokens",
            "One reed token", "No token", "bg_mirewood_ring.bmp");
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        CEntryQueueMgr::DestroyInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(EntryQueueDrawTest, TheListAndTheStandByWindowMatchTheirGolden) {
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* list = dynamic_cast<UIEntryQueueWnd*>(windows.MakeWindow(UIEntryQueueWnd::kWindowId));
        ASSERT_NE(list, nullptr);
        // The list is 350 wide and so ends at 390, which leaves a gap of 30 before the stand-by
        // window at 420; neither covers the other in the picture.
        list->Move(40, 60);
        // The field moves the highlight in the list itself, and the message below makes the window
        // change the details. Setting one without the other could draw a highlighted row beside
        // another queue's details.
        list->list->selectedRow = 1;
        list->SendMsg(list->list, UIEntryQueueListBox::kMsgRowChosen, UIEntryQueueWnd::kListId, 1);
        auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(windows.MakeWindow(UIEntryQueueStandByWnd::kWindowId));
        ASSERT_NE(standBy, nullptr);
        standBy->Move(420, 60);
        // Fills the three lines in this order: the queue's name, 6 players needed, and place 1.
        // The name is the internal one, unlike the display name in the list.
        standBy->SetInfo("mirewood_ring", 6, 1);
        Frames(2);
        // The lambda's assertions return from the lambda alone, so after a failed one the
        // comparison below still runs, on whatever frame was drawn last.
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "entry_queue", 8, 600));
}

}  // namespace entry_queue_draw_test
