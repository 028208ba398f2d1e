// The NPC windows on their own: their places and buttons, the records they
// hand to a replay and how they come back from them (also from damaged
// records), and their look in golden frames.
#include "SampleInterface.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/RecordingGameMode.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UITagTextViewer.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChooseWarpWnd.h"
#include "ui/windows/common/UIChooseWnd.h"
#include "ui/windows/common/UISayDialogWnd.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace npc_windows_test {

// The tests talk to the windows through numbered messages, as the game does, and then look at the
// windows' public members. Each test gets its own directory of sample images and empty bitmap
// caches, so no picture from another test can reach a golden frame.
class NpcWindowsTest : public tal::test::UIHarnessTest {
protected:
    NpcWindowsTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        // Must follow the writes above: anything loaded earlier would hide the files just written.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // The windows go first, while the bitmaps, resources and controls they were built with
        // still exist.
        UIWindowMgr::ResetInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // Returns null when the id gives a window of another type, so a wrong registration shows at
    // the assert that follows.
    template <class T>
    static T* Make(int id) {
        return dynamic_cast<T*>(Mgr().MakeWindow(id));
    }
    static int Send(UIWindow* w, int msg, intptr_t a = 0, intptr_t b = 0) { return w->SendMsg(nullptr, msg, a, b); }
    // The pointer need only be valid during the call. One test passes the text of a temporary
    // string, so a window has to keep its own copy.
    static int Text(UIWindow* w, int msg, const char* text, intptr_t b = 0) {
        return w->SendMsg(nullptr, msg, reinterpret_cast<intptr_t>(text), b);
    }
    // Message 123 with the bytes.
    static void Restore(UIWindow* w, const std::vector<uint8_t>& bytes) {
        // The size travels with the pointer because a record holds binary data with no end mark,
        // and an empty vector may hand over a null pointer with size 0.
        w->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(bytes.data()), static_cast<intptr_t>(bytes.size()));
    }

    tal::test::TempDir dir{true};
};

TEST_F(NpcWindowsTest, PlacesAndPromptButtons) {
    Play([&] {
        auto* say = Make<UISayDialogWnd>(16);
        ASSERT_NE(say, nullptr);
        EXPECT_EQ(std::pair(say->x, say->y), std::pair(200, 100));
        EXPECT_EQ(std::pair(say->viewer->x, say->viewer->y), std::pair(10, 10));
        // The viewer keeps 10 free at both sides and 40 of the height in all: 280 by 180 gives 260
        // by 140.
        EXPECT_EQ(std::pair(say->viewer->width, say->viewer->height), std::pair(260, 140));
        EXPECT_EQ(say->defaultControlId, 551);
        // Two buttons stand right to left, 4 apart, 24 above the bottom.
        Send(say, 25);
        // Message 85 adds a button from an id and a bitmap name; message 86 below takes one away
        // by its id.
        say->SendMsg(nullptr, 85, 186, reinterpret_cast<intptr_t>("btn_close"));
        ASSERT_EQ(say->buttons.size(), 2u);
        EXPECT_EQ(say->buttons[0]->width, 42);
        // The first button ends 4 from the right edge: 280 - 4 - 42 puts it at 234, and 180 - 24
        // puts it at 156. The second lies a further 46 to the left, its width of 42 and the gap of
        // 4, at 188.
        EXPECT_EQ(std::pair(say->buttons[0]->x, say->buttons[0]->y), std::pair(280 - 4 - 42, 180 - 24));
        EXPECT_EQ(say->buttons[1]->x, 280 - 4 - 46 - 42);
        Send(say, 86, 203);
        ASSERT_EQ(say->buttons.size(), 1u);
        // Button 203 came from message 25, so the one left is the button added by message 85.
        EXPECT_EQ(say->buttons[0]->windowId, 186);

        auto* menu = Make<UIChooseWnd>(17);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(std::pair(menu->x, menu->y), std::pair(200, 300));
        EXPECT_EQ(std::pair(menu->list->x, menu->list->y), std::pair(12, 26));
        EXPECT_EQ(std::pair(menu->list->width, menu->list->height), std::pair(256, 65));
        auto* warp = Make<UIChooseWarpWnd>(39);
        ASSERT_NE(warp, nullptr);
        EXPECT_EQ(std::pair(warp->x, warp->y), std::pair(200, 300));
    });
}

TEST_F(NpcWindowsTest, ALayoutRecordOffTheScreenIsReset) {
    Play([&] {
        auto* say = Make<UISayDialogWnd>(16);
        ASSERT_NE(say, nullptr);
        struct Case {
            UIWndInfo record;
            int x, y;
        };
        // The first record fits and is taken over. The second would reach to 500 + 280 = 780 on a
        // screen 640 wide. The third lies on the screen, but its width of 300 is not the window's
        // 280. Both of the latter put the window back at 200, 100.
        const Case cases[] = {{{30, 40, 280, 180}, 30, 40}, {{500, 40, 280, 180}, 200, 100}, {{30, 40, 300, 180}, 200, 100}};
        for (const Case& c : cases) {
            UIWndInfo record = c.record;
            Send(say, 34, reinterpret_cast<intptr_t>(&record));
            EXPECT_EQ(std::pair(say->x, say->y), std::pair(c.x, c.y)) << c.record.x;
            // The window keeps the address of the record it was given, and this one lives for a
            // single pass of the loop, so the pointer is cleared before the record goes.
            say->layout = nullptr;
        }
    });
}

TEST_F(NpcWindowsTest, RecordsRoundTripThroughMessage123) {
    Play([&] {
        auto* say = Make<UISayDialogWnd>(16);
        ASSERT_NE(say, nullptr);
        Text(say, 26, "First line.");
        Text(say, 26, "^FF0000Second^000000 line.");
        say->clearOnNextText = 1;
        // Taken before the window is deleted; the bytes are a copy of their own and all that the
        // new window gets.
        const std::vector<uint8_t> sayBytes = say->GetStateData();
        Mgr().DeleteWindow(16);
        Frame();
        auto* again = Make<UISayDialogWnd>(16);
        ASSERT_NE(again, nullptr);
        Restore(again, sayBytes);
        EXPECT_EQ(again->viewer->texts, (std::vector<std::string>{"First line.", "^FF0000Second^000000 line."}));
        EXPECT_EQ(again->clearOnNextText, 1);
        // Saving the restored window must give the same bytes, which also covers state the
        // separate checks do not look at.
        EXPECT_EQ(again->GetStateData(), sayBytes);
        Text(again, 26, "After playback.");
        EXPECT_EQ(again->viewer->texts, std::vector<std::string>{"After playback."}) << "the recorded flag clears";

        auto* menu = Make<UIChooseWnd>(17);
        for (const char* item : {"North road", "South road", "Stay"}) Text(menu, 27, item);
        const std::vector<uint8_t> menuBytes = menu->GetStateData();
        Mgr().DeleteWindow(17);
        // Gives the dialog a prompt button, so that the check after the menu's restore has
        // something to see disappear.
        Send(again, 25);
        Frame();
        menu = Make<UIChooseWnd>(17);
        Restore(menu, menuBytes);
        EXPECT_EQ(menu->list->rows, (std::vector<std::string>{"North road", "South road", "Stay"}));
        EXPECT_EQ(menu->itemIndexes, (std::vector<int32_t>{0, 1, 2}));
        EXPECT_TRUE(again->buttons.empty()) << "the restored menu takes the prompt away";

        auto* warp = Make<UIChooseWarpWnd>(39);
        for (const char* place : {"lanternfield.gat", "Random", "cancel"}) Text(warp, 27, place);
        const std::vector<uint8_t> warpBytes = warp->GetStateData();
        Mgr().DeleteWindow(39);
        Frame();
        warp = Make<UIChooseWarpWnd>(39);
        Restore(warp, warpBytes);
        EXPECT_EQ(warp->destinations, (std::vector<std::string>{"lanternfield.gat", "Random", "cancel"}));
        EXPECT_EQ(warp->GetStateData(), warpBytes);
    });
}

// A record that is damaged or cut short ends the restore without an error, and whole records
// before it are kept. Each case uses a new window, so no destination is left over from the case
// before.
TEST_F(NpcWindowsTest, DamagedRecordsRestoreOnlyWhatIsWhole) {
    Play([&] {
        tal::ui::WindowStateWriter good(21950);
        good.Text(21953, "first.gat");
        good.Text(21953, std::string(400, 'x'));
        const std::vector<uint8_t> whole = good.Finish();
        std::vector<uint8_t> lying = whole;
        // The header is a two-byte id and a four-byte length, low byte first, after the six bytes
        // of the begin record. Setting the lowest and highest length bytes turns 9 into
        // 0x7F0000FF, far beyond the data that follows.
        lying[6 + 2] = 0xFF, lying[6 + 5] = 0x7F;  // the first record claims 2 GB
        std::vector<uint8_t> otherBegin = whole;
        // Changes the low byte of the begin id, so 21950 (0x55BE) becomes 21761 (0x5501) and the
        // whole data is refused.
        otherBegin[0] = 0x01;
        struct Case {
            const char* name;
            std::vector<uint8_t> bytes;
            std::vector<std::string> destinations;
        };
        // The cut case keeps 31 bytes: 6 for the begin, 15 for "first.gat" with its header, and 10
        // that hold the second header and only 4 of its 400 characters.
        const Case cases[] = {
            {"whole; a long text is cut to 259 bytes", whole, {"first.gat", std::string(259, 'x')}},
            {"a length past the end", lying, {}},
            {"another window's begin", otherBegin, {}},
            {"cut inside the second record", std::vector<uint8_t>(whole.begin(), whole.begin() + 6 + 15 + 10), {"first.gat"}},
            {"empty", {}, {}},
        };
        for (const Case& c : cases) {
            auto* warp = Make<UIChooseWarpWnd>(39);
            ASSERT_NE(warp, nullptr);
            Restore(warp, c.bytes);
            EXPECT_EQ(warp->destinations, c.destinations) << c.name;
            Mgr().DeleteWindow(39);
            Frame();
        }
        auto* say = Make<UISayDialogWnd>(16);
        tal::ui::WindowStateWriter wide(22500);
        wide.U16(22504, 1);  // the flag in the wrong width is ignored
        Restore(say, wide.Finish());
        EXPECT_EQ(say->clearOnNextText, 0);
    });
}

TEST_F(NpcWindowsTest, SayAndMenuMatchTheirGoldens) {
    Play([&] {
        auto* say = Make<UISayDialogWnd>(16);
        ASSERT_NE(say, nullptr);
        Text(say, 26, "[Quillon the Keeper]");
        Text(say, 26, "Welcome, traveller. The lanterns burn late tonight.");
        Send(say, 25);
        auto* menu = Make<UIChooseWnd>(17);
        ASSERT_NE(menu, nullptr);
        for (const char* item : {"Count the lanterns", "Send me elsewhere", "Farewell"}) Text(menu, 27, item);
        menu->list->selectedRow = 1;
        // The selection was written straight into the list, past any message handling, so the
        // window has to be told to draw itself again.
        menu->Invalidate();
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "npc_say_and_menu", 8, 600));
}

// The login mode's terms window: its own size, two buttons and request
// number; both buttons answer at once, with their ids.
TEST_F(NpcWindowsTest, TheTermsWindowAnswersWithItsRequestNumber) {
    // Collects the message number and the pressed button's id. It is declared outside the mode so
    // that it can be compared once the mode has ended.
    std::vector<std::pair<int, intptr_t>> told;
    tal::test::RunInGameMode(
        [&] {
            auto* say = Make<UISayDialogWnd>(16);
            ASSERT_NE(say, nullptr);
            say->Resize(400, 300);
            // The margins of the normal size hold here too: 400 - 20 and 300 - 40.
            EXPECT_EQ(std::pair(say->viewer->width, say->viewer->height), std::pair(380, 260));
            EXPECT_EQ(say->viewer->wrapWidth, 400 - 65) << "the text fills the wider window";
            say->SendMsg(nullptr, 85, 186, reinterpret_cast<intptr_t>("btn_disagree"));
            say->SendMsg(nullptr, 85, 203, reinterpret_cast<intptr_t>("btn_agree"));
            Text(say, 26, "Terms of play.");
            // Sets the number under which the window's answers are sent; it has to arrive before
            // the buttons are pressed.
            Send(say, 80, 10018);
            Send(say, 6, 186);
            Send(say, 6, 203);
            // 551 is the dialog's default control, not one of the two buttons, and it must send
            // nothing: the list below has exactly two entries.
            Send(say, 6, 551);
        },
        [&](int msg, intptr_t a, intptr_t b) {
            told.push_back({msg, b});
            EXPECT_EQ(a, 0) << "no NPC";
            return 0;
        });
    EXPECT_EQ(told, (std::vector<std::pair<int, intptr_t>>{{10018, 186}, {10018, 203}}));
}

// While a mail is being written the NPC windows take nothing, the server's
// texts included.
TEST_F(NpcWindowsTest, AnOpenMailComposerHoldsTheConversationBack) {
    Play([&] {
        auto* say = Make<UISayDialogWnd>(16);
        auto* menu = Make<UIChooseWnd>(17);
        ASSERT_NE(say, nullptr);
        ASSERT_NE(menu, nullptr);
        // Made after the other two, because the block applies to texts that arrive while this
        // window exists.
        ASSERT_NE(Mgr().MakeWindow(264), nullptr);
        Text(say, 26, "Refused.");
        Text(menu, 27, "Refused");
        EXPECT_TRUE(say->viewer->texts.empty());
        EXPECT_TRUE(menu->list->rows.empty());
        // Once the composer is gone texts are accepted again, but those refused before are lost,
        // not delivered late: the viewer ends with "Taken." alone.
        Mgr().DeleteWindow(264);
        Frame();
        Text(say, 26, "Taken.");
        EXPECT_EQ(say->viewer->texts, std::vector<std::string>{"Taken."});
    });
}

// The answer is one byte and 255 is the cancel: a menu offers its first 254
// items, each answerable as itself.
TEST_F(NpcWindowsTest, AMenuOffersOnlyTheItemsItsAnswerCanName) {
    Play([&] {
        auto* menu = Make<UIChooseWnd>(17);
        ASSERT_NE(menu, nullptr);
        // Of the 300 items the last 46 are dropped. An answer is the item's index plus 1, so the
        // item at index 253 answers 254, and one more would collide with the cancel.
        for (int i = 1; i <= 300; ++i) Text(menu, 27, ("Row " + std::to_string(i)).c_str());
        ASSERT_EQ(menu->list->rows.size(), 254u);
        EXPECT_EQ(menu->list->rows.back(), "Row 254");
        EXPECT_EQ(menu->itemIndexes.back() + 1, 254) << "the last answer below the cancel";
    });
}

}  // namespace npc_windows_test
