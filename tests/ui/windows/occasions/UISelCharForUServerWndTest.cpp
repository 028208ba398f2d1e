// The character choice for server integration: the window's width and
// places by the number of characters, the limit of nine ticks, the 0x028C
// bytes, a list longer than the window holds, and the drawn window.
#include "CharacterSprites.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "network/GamePackets.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "ui/windows/occasions/UISelCharForUServerWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace selchar_test {

using Record = std::array<uint8_t, 155>;

// Derives the record's telling values from the slot, so a test can work out what a figure should
// show. Slot 7 gives id 150107, name Elswythe7 (7 % 6 is 1), level 17 and 307 hit points.
Record MakeRecord(int slot) {
    static const char* const kNames[] = {"Brannoc", "Elswythe", "Ferrowin", "Gildrie", "Ilvane", "Joriel"};
    tal::net::CharacterRecord r;
    r.charId = 150100 + slot;
    r.name = std::string(kNames[slot % 6]) + std::to_string(slot);
    r.slot = static_cast<uint8_t>(slot);
    r.baseLevel = static_cast<int16_t>(10 + slot);
    r.hp = 300 + slot;
    r.hairStyle = 2;  // the sample set's female head
    r.hairColour = static_cast<int16_t>(slot % 3);
    // Even slots get a head item and odd ones none, so a row of figures shows both kinds side by
    // side.
    r.headTop = slot % 2 == 0 ? 5 : 0;
    r.stats = {5, 6, 7, 8, 9, 4};
    Record bytes{};
    tal::net::WriteCharacterRecord(r, bytes.data());
    return bytes;
}

// The login mode as the window asks it: records by slot number (message 8).
class RecordsMode : public CMode {
public:
    // The records are borrowed, not copied. The vector must outlive the mode, and a test may
    // change it inside its body and have the window see the change.
    RecordsMode(std::function<void()> body, std::function<void()> frame, const std::vector<Record>* records)
        : body_(std::move(body)), frame_(std::move(frame)), records_(records) {}
    // The body runs once, then the manager is told to quit; without that the manager's Run would
    // have no reason to return to the test.
    int Run() override {
        body_();
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override { frame_(); }
    // For message 8, a is the slot and b the address of a pointer to fill in. A null b just asks
    // whether the slot has a record. The result is 1 when found and 0 otherwise, as for any other
    // message.
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        if (msg != 8) return 0;
        // The slot is matched by byte 118 of the record, not by its place in the vector. With
        // slots 2 to 4 erased, slot 5 lies at index 2 and is still found as 5.
        for (const Record& r : *records_)
            if (r[118] == a) {
                // Hands out the address of the stored bytes themselves, which stays good only
                // until the vector is changed.
                if (b) *reinterpret_cast<const uint8_t**>(b) = r.data();
                return 1;
            }
        return 0;
    }

private:
    std::function<void()> body_;
    std::function<void()> frame_;
    const std::vector<Record>* records_;
};

class UISelCharForUServerWndTest : public tal::test::UIHarnessTest {
protected:
    UISelCharForUServerWndTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::test::WriteChromeFixtures(dir);
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        dir.Write(ui + "login_interface/selCharForIntergration.bmp", tal::test::TileBmp(540, 400, 0x5A6E82));
        dir.Write(ui + "login_interface/selCharForIntergration2.bmp", tal::test::TileBmp(783, 400, 0x6E5A82));
        dir.Write(ui + "checkbox_1.bmp", tal::test::TileBmp(12, 12, 0x30C040));
        dir.Write(ui + "checkbox_0.bmp", tal::test::TileBmp(12, 12, 0xE0E0E0));
        for (const char* state : {"", "_a", "_b"})
            dir.Write(ui + "btn_ok" + state + ".bmp", tal::test::TileBmp(42, 20, 0xC08040));
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        RegisterOccasionWindows();
        // Answers any message box from within the frame loop: it notes the text and sets the
        // result. Boxes open inside a click or a message, and the tests check boxes right after
        // that call, so the answer has to come while the call is still running.
        beforeFrame = [this] {
            if (auto* box = dynamic_cast<UIMessageBox*>(UIWindowMgr::GetInstance().GetModal())) {
                boxes.push_back(box->Text());
                UIWindowMgr::GetInstance().SetModalResult(answer);
            }
        };
    }
    void TearDown() override {
        // The hook captures this and is dropped first, so no frame run during the rest of the
        // teardown can answer boxes any more.
        beforeFrame = nullptr;
        // The game state is global and outlives the fixture; a count left here would reach the
        // next test.
        GetGameState().m_looks.characterCount = 0;
        GetGameState().CloseLuaMgr();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    // Makes records for slots 0 to count - 1 and runs body inside a RecordsMode. Records and count
    // are set before the mode starts, because the window reads them when body opens it. The
    // manager is replaced afterwards, since its factory refers to the arguments of this call.
    void WithRecords(int count, const std::function<void()>& body) {
        records.clear();
        for (int s = 0; s < count; ++s) records.push_back(MakeRecord(s));
        GetGameState().m_looks.characterCount = count;
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new RecordsMode(body, [this] { Frame(); }, &records); });
        GetModeMgr().Run(0, "");
        GetModeMgr() = CModeMgr();
    }
    // Needs a running RecordsMode, which supplies the characters, so call it inside the body of
    // WithRecords. Null means no window of this class was made, and the tests assert on it first.
    static UISelCharForUServerWnd* Open() {
        return dynamic_cast<UISelCharForUServerWnd*>(
            UIWindowMgr::GetInstance().MakeWindow(UISelCharForUServerWnd::kWindowId));
    }

    tal::test::TempDir dir{true};
    std::vector<Record> records;
    std::vector<std::string> boxes;
    // The result the hook gives each box: 172 accepts the question and 173 declines it. The hook
    // reads it when a box appears, so a test sets it beforehand.
    int answer = 172;
};

TEST_F(UISelCharForUServerWndTest, TwelveCharactersFitSixColumnsThirteenNeedNine) {
    struct Case {
        int count, width, columns;
    };
    // Two rows of six hold 12, so the thirteenth character switches to nine columns and the wider
    // window. Centred on 1024 by 768, the x is 242 for width 540 and 120 for 783 (the half is cut
    // off); y is 184 for both.
    for (const Case& c : {Case{12, 540, 6}, Case{13, 783, 9}}) {
        WithRecords(c.count, [&] {
            UISelCharForUServerWnd* w = Open();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(std::pair(w->width, w->height), std::pair(c.width, 400)) << c.count;
            EXPECT_EQ(std::pair(w->x, w->y), std::pair((1024 - c.width) / 2, (768 - 400) / 2)) << c.count;
            EXPECT_EQ(w->columns, c.columns);
            if (c.columns == 6) {
                // Slot 7: second row, second column.
                EXPECT_EQ(std::pair(w->checkBoxes[7]->x, w->checkBoxes[7]->y), std::pair(144, 226));
                EXPECT_EQ(std::pair(w->views[7].x, w->views[7].y), std::pair(149, 340));
            }
            // The OK button is tied to the bottom right corner, so it moves with the width: x is
            // 494 in the narrow window and 737 in the wide one.
            EXPECT_EQ(std::pair(w->okButton->x, w->okButton->y), std::pair(c.width - 46, 400 - 24));
            UIWindowMgr::GetInstance().DeleteWindow(UISelCharForUServerWnd::kWindowId);
            Frame();
        });
    }
}

// Slots 0, 1 and 5 with a count of 3: slot 5 is never looked at, slot 2 stays empty.
TEST_F(UISelCharForUServerWndTest, OnlyTheCountedSlotsAreShown) {
    WithRecords(6, [&] {
        // Removes slots 2, 3 and 4 and leaves 0, 1 and 5. The count set by WithRecords is still 6,
        // so it is lowered to 3 as well, before Open reads it.
        records.erase(records.begin() + 2, records.begin() + 5);
        GetGameState().m_looks.characterCount = 3;
        UISelCharForUServerWnd* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->count, 3);
        EXPECT_EQ(w->empty[0], 0);
        EXPECT_EQ(w->empty[2], 1);
        // Two kinds of absence: an empty slot within the count has a check box, parked off the
        // window at -100, while a slot beyond the count has none and its pointer is null.
        EXPECT_EQ(std::pair(w->checkBoxes[2]->x, w->checkBoxes[2]->y), std::pair(-100, -100));
        EXPECT_EQ(w->checkBoxes[5], nullptr);
    });
}

TEST_F(UISelCharForUServerWndTest, ATenthTickIsRefusedAndAnotherTakesItsPlaceAfterAnUntick) {
    WithRecords(12, [&] {
        UISelCharForUServerWnd* w = Open();
        ASSERT_NE(w, nullptr);
        // Slots 0 to 8 fill the limit of nine. The tenth click, on slot 9, brings up the one box
        // and leaves that check box at state 0.
        for (int s = 0; s < 10; ++s) w->checkBoxes[static_cast<size_t>(s)]->OnLBtnDown(1, 1);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(w->ticked, 9);
        EXPECT_EQ(w->checkBoxes[9]->state, 0);
        // Unticking slot 0 brings the count down to 8, so slot 9 now fits as the ninth and no
        // second box appears.
        w->checkBoxes[0]->OnLBtnDown(1, 1);
        w->checkBoxes[9]->OnLBtnDown(1, 1);
        EXPECT_EQ(w->ticked, 9);
        EXPECT_EQ(w->checkBoxes[9]->state, 1);
        EXPECT_EQ(boxes.size(), 1u);
    });
}

TEST_F(UISelCharForUServerWndTest, OkAsksThenKeepsTheTickedOrNamesTheEmptyChoice) {
    struct Case {
        std::vector<int> ticks;
        int answer;
        size_t boxes;
        bool closes;
    };
    // With ticks there is one box, the question: 172 closes the window and 173 leaves it open.
    // With nothing ticked, accepting the question leads to a second box and the window stays.
    const Case cases[] = {{{1, 4}, 172, 1, true}, {{1, 4}, 173, 1, false}, {{}, 172, 2, false}};
    for (const Case& c : cases) {
        // Set before the window exists, because the hook uses both as soon as a box comes up.
        boxes.clear();
        answer = c.answer;
        WithRecords(6, [&] {
            UISelCharForUServerWnd* w = Open();
            ASSERT_NE(w, nullptr);
            for (int s : c.ticks) w->checkBoxes[static_cast<size_t>(s)]->OnLBtnDown(1, 1);
            w->SendMsg(nullptr, 0);  // Enter is OK
            Frame();
            EXPECT_EQ(boxes.size(), c.boxes);
            EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(UISelCharForUServerWnd::kWindowId) == nullptr, c.closes);
        });
    }
}

// The balloon follows the pointer over a figure and goes between the rows.
TEST_F(UISelCharForUServerWndTest, TheBalloonShowsTheFigureUnderThePointer) {
    WithRecords(8, [&] {
        UISelCharForUServerWnd* w = Open();
        ASSERT_NE(w, nullptr);
        // Columns are 81 wide from x 27, so x 118 is in the second column, and y 270 is in the
        // second row, which starts at 250. In six columns that is 6 + 1, slot 7.
        w->OnMouseMove(27 + 81 + 10, 250 + 20);  // second row, second column: slot 7
        auto* balloon = dynamic_cast<UICharInfoBalloonText*>(w->balloon.Get());
        ASSERT_NE(balloon, nullptr);
        ASSERT_GE(balloon->lines.size(), 4u);
        EXPECT_EQ(balloon->lines[0], "Name");
        EXPECT_EQ(balloon->lines[1], "Elswythe7");
        EXPECT_EQ(balloon->lines[5], "17") << "the level";
        w->OnMouseMove(27 + 81 + 10, 230);  // between the rows
        EXPECT_FALSE(w->balloon) << "gone";
        // x 442 is the sixth column, so this is slot 11. Only slots 0 to 7 have records, and an
        // empty place must not bring the balloon back.
        w->OnMouseMove(27 + 81 * 5 + 10, 250 + 20);  // slot 11: no record
        EXPECT_FALSE(w->balloon);
        Frame();
    });
}

// A new job without a costume never wears the plain palette 0.
TEST_F(UISelCharForUServerWndTest, NewJobsWithoutACostumeWearPaletteOne) {
    WithRecords(2, [&] {
        // The records are changed in place before Open, so the window reads the new bytes. The job
        // is stored low byte first: 0xA1 + 0x0F * 256 is 4001.
        for (Record& r : records) {
            r[64] = 0xA1;  // job 4001
            r[65] = 0x0F;
            r[86] = 0;     // clothes colour 0
        }
        UISelCharForUServerWnd* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->views[0].job, 4001);
        EXPECT_EQ(w->views[0].bodyPalette, 1);
    });
}

TEST(SelCharKeepRequest, AccountCountAndNineIdsAtMost) {
    // The request is always 46 bytes when there is a choice: 2 for the opcode, 4 for the account,
    // 4 for the count and nine ids of 4. Numbers go low byte first, so 2000001 (0x1E8481) becomes
    // 81 84 1E 00.
    const std::vector<uint8_t> two = UISelCharForUServerWnd::BuildKeepRequest(2000001, {150101, 150104});
    std::vector<uint8_t> want = {0x8C, 0x02, 0x81, 0x84, 0x1E, 0x00, 2, 0, 0, 0,
                                 0x55, 0x4A, 0x02, 0x00, 0x58, 0x4A, 0x02, 0x00};
    // Seven of the nine id places are unused here and must be zero; the request does not shrink
    // with the choice.
    want.resize(46, 0);
    EXPECT_EQ(two, want);
    std::vector<int32_t> eleven;
    // Two ids more than fit. The ninth is 100 + 8 = 108 and starts at byte 10 + 8 * 4 = 42. An
    // empty choice gives no bytes at all, not a request with count 0.
    for (int i = 0; i < 11; ++i) eleven.push_back(100 + i);
    const std::vector<uint8_t> capped = UISelCharForUServerWnd::BuildKeepRequest(7, eleven);
    ASSERT_EQ(capped.size(), 46u);
    EXPECT_EQ(capped[6], 9) << "the count says nine";
    EXPECT_EQ(capped[42], 108) << "the ninth id is the last";
    EXPECT_TRUE(UISelCharForUServerWnd::BuildKeepRequest(7, {}).empty());
}

TEST(SelCharSlots, MoreThanEighteenAreCutToEighteen) {
    // The count is held within 0 to 18, which is two rows of nine, so a negative one becomes 0 and
    // does not reach the code that fills the slots.
    const std::pair<int, int> cases[] = {{0, 0}, {12, 12}, {18, 18}, {19, 18}, {4000, 18}, {-3, 0}};
    for (const auto& [received, held] : cases) EXPECT_EQ(UISelCharForUServerWnd::SlotCount(received), held) << received;
    EXPECT_EQ(UISelCharForUServerWnd::ColumnsFor(12), 6);
    EXPECT_EQ(UISelCharForUServerWnd::ColumnsFor(13), 9);
}

TEST_F(UISelCharForUServerWndTest, TwentyCharactersOpenWithEighteen) {
    WithRecords(20, [&] {
        UISelCharForUServerWnd* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->count, 18);
        EXPECT_EQ(w->width, 783);
        EXPECT_EQ(w->empty[17], 0);
        // Ninth column, second row: slot 17, the last one held. This step has no check of its own;
        // the pointer move and the frame after it just have to get through at the upper edge of
        // the slots.
        w->OnMouseMove(27 + 81 * 8 + 5, 260);  // the last figure of the second row
        Frame();
    });
}

TEST_F(UISelCharForUServerWndTest, ThirteenFiguresWithTicksMatchTheGolden) {
    for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
    // The script has to run before the two job name tables are built. The Lua manager belongs to
    // the global game state, and TearDown closes it.
    CGameState& game = GetGameState();
    game.m_luaMgr = std::make_unique<CLuaMgr>();
    game.m_luaMgr->Init();
    ASSERT_EQ(luaL_dostring(game.m_luaMgr->GetState(), tal::tools::CharacterScript()), 0);
    game.BuildJobNameTableKR();
    game.BuildJobNameTable();
    WithRecords(13, [&] {
        UISelCharForUServerWnd* w = Open();
        ASSERT_NE(w, nullptr);
        // Four ticks in both rows, well under the limit of nine, so no box gets into the picture.
        for (int s : {0, 3, 9, 12}) w->checkBoxes[static_cast<size_t>(s)]->OnLBtnDown(1, 1);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "selchar_userver", 8, 600));
}

}  // namespace selchar_test
