// The pet and monster information windows: the intimacy and hunger texts,
// the monster's texts and value boxes, the feed question's hold on the pet
// window, and both windows drawn on the real device.
#include "SampleInterface.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/CompanionControls.h"
#include "ui/windows/common/UIMonsterInfoWnd.h"
#include "ui/windows/common/UINormalMB.h"
#include "ui/windows/common/UIPetInfoWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace companion_windows_test {

// Only numbers listed here carry sample text, so a window that shows another message has nothing
// from this table to draw. The elements run from 414 and the sizes from 443 in code order, which
// lets a text be checked by adding the code to the first number.
std::string CompanionMessages() {
    const std::map<int, std::string> texts = {
        {406, "Monster Information"}, {407, "Name"}, {408, "Level"}, {409, "HP"}, {270, "Def"},
        {410, "Size"}, {411, "Race"}, {412, "M.Def"}, {413, "Elem"}, {414, "Neutral"}, {415, "Water"},
        {416, "Earth"}, {417, "Fire"}, {418, "Wind"}, {419, "Poison"}, {420, "Holy"}, {421, "Shadow"},
        {422, "Ghost"}, {423, "Undead"}, {443, "Small"}, {444, "Medium"}, {445, "Large"},
        {584, "Pet Information"}, {585, "Hunger"}, {586, "Trust"}, {597, "Accessory"}, {598, "Worn"},
        {600, "None"}, {601, "Feed your pet?"}, {669, "Content"}, {672, "Shy"}, {673, "Cordial"}};
    return tal::test::MessageTableText(texts);
}

// Rows sit on both sides of each band edge, since the percentage restarts with every band: 100 is
// the full end of message 672, and 101 is the empty start of 673. Values outside 0 to 1000 give
// message 676 and an empty gauge. Job 4050 splits the low end further: 21 reads 5 percent, one
// step into the twenty values up to 40, yet 20 still reads 20 as it does for other jobs. Jobs 4052
// and 4053 keep the ordinary bands.
TEST(PetIntimacyTest, TextAndGaugeFollowTheBands) {
    const struct {
        int value, job, message, percent;
    } cases[] = {
        {100, 0, 672, 100},   {101, 0, 673, 0},     {900, 0, 674, 100},   {901, 0, 675, 0},
        {0, 0, 672, 0},       {1000, 0, 675, 100},  {500, 0, 669, 50},    {-1, 0, 676, 0},
        {1001, 0, 676, 0},    {20, 4050, 1022, 20}, {21, 4050, 1021, 5},  {40, 4050, 1021, 100},
        {41, 4050, 672, 1},   {20, 4053, 672, 20},  {100, 4052, 672, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " job " << c.job);
        const UIPetInfoWnd::Intimacy got = UIPetInfoWnd::IntimacyOf(c.value, c.job);
        EXPECT_EQ(got.message, c.message);
        EXPECT_EQ(got.percent, c.percent);
    }
}

// Hunger is tested at the last value of one band and the first of the next, so moving a limit by
// one fails a row. The fixture's hunger of 60 lies between 26 and 75 and so reads as message 669.
TEST(CompanionTextsTest, HungerIntimacyAndTitleMessages) {
    const std::pair<int, int> hunger[] = {{0, 667}, {10, 667}, {11, 668}, {25, 668}, {26, 669}, {75, 669},
                                          {76, 670}, {90, 670}, {91, 671}, {100, 671}, {101, 676}, {-1, 676}};
    for (const auto& [value, message] : hunger) EXPECT_EQ(tal::ui::PetHungerMessage(value), message) << value;
    // The homunculus has its own limits and must not share the pet's: its lowest band ends at 3,
    // and 910 still gives 674 where a pet has already changed to 675 at 901.
    const std::pair<int, int> homun[] = {{3, 1022}, {4, 1021}, {10, 1021}, {11, 672}, {250, 673},
                                         {751, 674}, {910, 674}, {911, 675}, {1001, 676}};
    for (const auto& [value, message] : homun) EXPECT_EQ(tal::ui::HomunIntimacyMessage(value), message) << value;
    // Titles can't be computed from one base number: class 6047 is 20 after 6027, but its message
    // is 184 after.
    EXPECT_EQ(tal::ui::MercenaryTitleMessage(6027), 1183);
    EXPECT_EQ(tal::ui::MercenaryTitleMessage(6047), 1367);
    // The closing tag alone is enough to count as a link, while the bare word without its brackets
    // is not.
    EXPECT_TRUE(tal::ui::NameHasItemLink("a</ITEML>"));
    EXPECT_FALSE(tal::ui::NameHasItemLink("ITEML"));
}

// Gives each test a fresh sample interface on disk and a pet in the global game state. Tests
// change that state directly and then ask the window manager for a window, so the state has to be
// right before MakeWindow is called.
class CompanionWindowsTest : public tal::test::UIHarnessTest {
protected:
    CompanionWindowsTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before anything is built on a harness that did not start.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt", CompanionMessages());
        LoadMsgStringTable(1);
        // Resources and bitmaps kept from an earlier test are dropped once the new files are
        // written, so that windows load this directory's images and not the older ones.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        PetRecord& pet = GetGameState().m_pet;
        // Any class but -1 will do for a pet to exist; with -1 the factory returns no window.
        pet.classId = 1302;
        pet.level = 12;
        pet.hunger = 60;
        // An intimacy of 250 falls in the band of message 673, which the table above gives as
        // "Cordial".
        pet.intimacy = 250;
        pet.accessoryId = 0;
        pet.nameFlag = 1;
        // The whole array is cleared first, so no bytes of a longer earlier name remain behind the
        // copied one and its terminator.
        pet.name.fill(0);
        std::strcpy(pet.name.data(), "Pipkin");
    }
    void TearDown() override {
        // Windows are destroyed first, while the game state, message table, bitmaps and control
        // kit they were built with are still in place.
        UIWindowMgr::ResetInstance();
        GetGameState().m_pet = PetRecord{};
        // The -1 values are set by hand because absence of a pet is marked by the class -1, and
        // later tests must start without one.
        GetGameState().m_pet.id = -1;
        GetGameState().m_pet.classId = -1;
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // A 0x018C record.
    static std::vector<uint8_t> Probe(int16_t classId, int16_t element, int16_t race, int16_t size) {
        // Bytes that are not set below stay zero. The arguments come as element, race, size, but
        // the record stores size at 6, race at 14 and element at 18.
        std::vector<uint8_t> p(UIMonsterInfoWnd::kRecordSize, 0);
        // Writes the low byte first whatever the host's byte order: 0x018C becomes 8C 01.
        auto put16 = [&](size_t at, int16_t v) {
            p[at] = static_cast<uint8_t>(v & 0xFF);
            p[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
        };
        put16(0, static_cast<int16_t>(0x018C));
        put16(2, classId);
        put16(4, 7);
        put16(6, size);
        p[8] = 0x2C, p[9] = 0x01;  // HP 300
        put16(12, 14);
        put16(14, race);
        put16(16, 9);
        put16(18, element);
        // The nine resistances fall by ten from 100, so each differs from its neighbours and an
        // index shifted by one shows. The last is 100 - 80 = 20.
        for (int k = 0; k < 9; ++k) p[static_cast<size_t>(20 + k)] = static_cast<uint8_t>(100 - 10 * k);
        return p;
    }

    tal::test::TempDir dir{true};
};

TEST_F(CompanionWindowsTest, MonsterTextsFollowTheRecord) {
    // The units digit picks the name: 23 gives 3, and 414 + 3 is message 417, "Fire". Codes under
    // 20, such as 15, and negative ones give an empty text and not a wrong name.
    EXPECT_EQ(UIMonsterInfoWnd::ElementText(23), "Fire");
    EXPECT_EQ(UIMonsterInfoWnd::ElementText(20), "Neutral");
    EXPECT_EQ(UIMonsterInfoWnd::ElementText(15), "");
    EXPECT_EQ(UIMonsterInfoWnd::ElementText(-3), "");
    // Nine is the last race and two the last size (443 + 2 = 445, "Large"); the next code of each
    // must yield an empty text.
    EXPECT_EQ(UIMonsterInfoWnd::RaceText(10), "");
    EXPECT_EQ(UIMonsterInfoWnd::RaceText(9), "Dragon");
    EXPECT_EQ(UIMonsterInfoWnd::SizeText(3), "");
    EXPECT_EQ(UIMonsterInfoWnd::SizeText(2), "Large");
}

TEST_F(CompanionWindowsTest, EachProbeIsANewWindowAndANullRecordChangesNothing) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* first = dynamic_cast<UIMonsterInfoWnd*>(windows.MakeWindow(UIMonsterInfoWnd::kWindowId));
    auto* second = dynamic_cast<UIMonsterInfoWnd*>(windows.MakeWindow(UIMonsterInfoWnd::kWindowId));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(second->y, 0);
    // The message carries only the address of these bytes, so the vector has to live at least
    // until SendMsg returns.
    const std::vector<uint8_t> probe = Probe(1301, 23, 2, 1);
    first->SendMsg(nullptr, UIMonsterInfoWnd::kMsgFill, reinterpret_cast<intptr_t>(probe.data()));
    // A zero parameter is a null record. The window must ignore it and keep its initial values,
    // seen below as class 0.
    second->SendMsg(nullptr, UIMonsterInfoWnd::kMsgFill, 0);
    EXPECT_EQ(first->ReadValues().element, 23);
    EXPECT_EQ(first->ReadValues().hp, 300);
    EXPECT_EQ(first->ReadValues().resist[8], 20);
    EXPECT_EQ(second->ReadValues().classId, 0);
    EXPECT_EQ(first->defaultControlId, UIMonsterInfoWnd::kOkId);
    // OK closes only the window pressed.
    first->SendMsg(nullptr, 6, UIMonsterInfoWnd::kOkId);
    // The same command with an id other than OK must leave the second window open.
    second->SendMsg(nullptr, 6, 170);
    // Closing only queues a window, and this call deletes it. From here on the first pointer
    // dangles, so the count below compares against the second one only.
    windows.DeleteRemovedWindows();
    size_t left = 0;
    for (UIWindow* w : windows.Windows()) left += dynamic_cast<UIMonsterInfoWnd*>(w) == second ? 1 : 0;
    EXPECT_EQ(left, 1u);
}

// Colours are passed with red in the low byte but read back with red in the high one, so 0x0000FF
// returns as 0xFF0000. The frame covers x 120 to 189, making the box 70 wide, and x 190 must still
// show the background.
TEST_F(CompanionWindowsTest, ValueBoxIsFramedInTheLabelColour) {
    UIMonsterInfoWnd info;
    info.Create(200, 60);
    info.ClearDC(0x808080);
    info.DrawValueBox(120, 20, "W", 25, 0x0000FF, 0xFFFFFF);
    EXPECT_EQ(tal::test::Rgb(info, 120, 20), 0xFF0000u);
    EXPECT_EQ(tal::test::Rgb(info, 189, 35), 0xFF0000u);
    EXPECT_EQ(tal::test::Rgb(info, 190, 35), 0x808080u);
    EXPECT_EQ(tal::test::Rgb(info, 121, 21), 0xFFFFFFu);
}

TEST_F(CompanionWindowsTest, NoPetNoWindow) {
    GetGameState().m_pet.classId = -1;
    EXPECT_EQ(UIWindowMgr::GetInstance().MakeWindow(UIPetInfoWnd::kWindowId), nullptr);
}

TEST_F(CompanionWindowsTest, TheOpenFeedQuestionHoldsThePetWindow) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* pet = dynamic_cast<UIPetInfoWnd*>(windows.MakeWindow(UIPetInfoWnd::kWindowId));
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->intimacyText, "Cordial");
    // Opens the feed question, after which the pet window holds a handle to it in feedBox.
    pet->SendMsg(nullptr, 39, UIPetInfoWnd::kFeedEntry, 0);
    auto* box = dynamic_cast<UINormalMB*>(pet->feedBox.Get());
    ASSERT_NE(box, nullptr);
    pet->SendMsg(pet, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(windows.GetWindow(UIPetInfoWnd::kWindowId), pet) << "the close button waits for the answer";
    // Answering empties the handle at once, without waiting for queued windows to be deleted, and
    // the same close command that was ignored above now works.
    box->SendMsg(nullptr, 6, UINormalMB::kNo);
    EXPECT_FALSE(pet->feedBox);
    pet->SendMsg(pet, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(windows.GetWindow(UIPetInfoWnd::kWindowId), nullptr);
}

TEST_F(CompanionWindowsTest, ThePetWindowMatchesItsGolden) {
    Play([&] {
        auto* pet = UIWindowMgr::GetInstance().MakeWindow(UIPetInfoWnd::kWindowId);
        ASSERT_NE(pet, nullptr);
        pet->Move(40, 40);
        // Two frames run before the last one, whose picture is left in lastFrame for the
        // comparison.
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_pet_info", 8, 600));
}

TEST_F(CompanionWindowsTest, TheMonsterWindowMatchesItsGolden) {
    // Built outside the callback, so that it outlives everything Play runs.
    const std::vector<uint8_t> probe = Probe(1301, 23, 2, 1);
    Play([&] {
        UIWindow* info = UIWindowMgr::GetInstance().MakeWindow(UIMonsterInfoWnd::kWindowId);
        ASSERT_NE(info, nullptr);
        info->SendMsg(nullptr, UIMonsterInfoWnd::kMsgFill, reinterpret_cast<intptr_t>(probe.data()));
        info->Move(40, 40);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_monster_info", 8, 600));
}

}  // namespace companion_windows_test
