// The booking list drawn on the real device from the sample pictures: four
// advertisements, one selected, and the "more" row.
#include "SampleBookingScripts.h"
#include "SampleInterface.h"
#include "contents/partybooking/CPartyBookingList.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingWindows.h"
#include "ui/windows/booking/UISeekPartyListWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <memory>
#include <vector>

namespace booking_draw_test {

// Prepares what the list needs to be drawn: controls, window registration, sample pictures on
// disk, Lua scripts and a fresh board. The order in SetUp follows from that, since each step uses
// what the earlier ones put in place.
class UISeekPartyListWndDrawTest : public tal::test::UIHarnessTest {
protected:
    UISeekPartyListWndDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterBookingWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleBookingAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        // Pictures cached by an earlier test are dropped now that this test's files are written,
        // so the frame is drawn from the sample pictures.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        CGameState& state = GetGameState();
        state.m_clientTables.external.baseLevel = 99;
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        // Both scripts must have run before LoadMapList, which reads the maps through this Lua
        // state.
        for (const char* script : {tal::tools::kSampleBookingConfig, tal::tools::kSampleBookingFunctions})
            ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), script), 0);
        CPartyBookingList& board = CPartyBookingList::GetInstance();
        // The board is a single shared object, so it is overwritten with a new one to lose the
        // rows and filters of other tests.
        board = CPartyBookingList();
        board.LoadMapList(*state.m_luaMgr);
    }
    void TearDown() override {
        // The windows go first, while the board, the Lua state, the bitmaps and the control kit
        // they may use still exist.
        UIWindowMgr::ResetInstance();
        CPartyBookingList::GetInstance() = CPartyBookingList();
        GetGameState().CloseLuaMgr();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    tal::test::TempDir dir{true};
};

TEST_F(UISeekPartyListWndDrawTest, TheListWithRowsMatchesItsGolden) {
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    struct Advert {
        int32_t id;
        const char* name;
        int16_t level;
        int8_t region;
        uint8_t map;
        std::array<int16_t, 6> jobs;
    };
    // The rows differ in what is hard to draw: the third has a long leader name, and the job lists
    // hold one, two or three entries.
    const Advert adverts[] = {
        {3, "Mirelda", 30, 1, 0, {1, 11, -1, -1, -1, -1}},
        {5, "Tovan", 12, 2, 1, {5, 6, 7, -1, -1, -1}},
        {8, "Sefa Lowbridge of the Marsh", 55, 2, 2, {3, 27, 31, -1, -1, -1}},
        {9, "Orin", 80, 1, 1, {2, -1, -1, -1, -1, -1}},
    };
    std::vector<PartyBookingEntry> entries;
    for (const Advert& a : adverts) {
        PartyBookingEntry entry;
        entry.id = a.id;
        entry.leaderName = a.name;
        entry.registeredAt = 0;
        entry.level = a.level;
        entry.region = a.region;
        entry.mapIndex = a.map;
        entry.jobs = a.jobs;
        entries.push_back(entry);
    }
    board.AddEntries(entries, 1);
    // The registration times as the server's clock put them, whatever the local zone.
    const char* times[] = {" 09 : 05 ", " 09 : 41 ", " 10 : 12 ", " 10 : 30 "};
    int k = 0;
    // k moves on only for advertisements, so the four texts meet the four rows. Counting the more
    // row would read past the end of the array.
    for (auto& [id, row] : board.shownRows)
        if (!row.isMoreRow) row.timeText = times[k++];
    Play([&] {
        auto* list = dynamic_cast<UISeekPartyListWnd*>(UIWindowMgr::GetInstance().MakeWindow(169));
        // A failure here leaves only the lambda; the comparison after Play still runs on whatever
        // frame there is.
        ASSERT_NE(list, nullptr);
        list->Move(40, 40);
        // Rows count from 0, so this selects the second one. The field is written directly, and
        // the Invalidate below asks for the redraw that shows it.
        list->selected = 1;
        list->Invalidate();
        Frames(2);
        // This last frame is the one kept in lastFrame, after two frames that let the window
        // settle.
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "booking_list", 8, 600));
}

}  // namespace booking_draw_test
