// The homunculus and mercenary information windows: what they show of the
// game state, the factory's refusal without a companion, the delete and
// dismiss questions, the contract's time text and the homunculus golden.
#include "SampleInterface.h"
#include "SampleHomunAssets.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIHomunInfoWnd.h"
#include "ui/windows/common/UIMerInfoWnd.h"
#include "ui/windows/common/UINormalMB.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace homun_windows_test {

using H = HomunculusBlock;
using M = MercenaryBlock;

// Message 1260 is a time pattern and not a plain text, and it uses only conversions that
// ContractText accepts. Message 1183 is the title that belongs to the fixture's mercenary class,
// 6027.
std::string HomunMessages() {
    const std::map<int, std::string> texts = {
        {407, "Name"}, {408, "Level"}, {585, "Hunger"}, {586, "Trust"}, {601, "Feed it?"},
        {669, "Content"}, {672, "Shy"}, {673, "Cordial"}, {936, "Homunculus Information"}, {1019, "Exp"},
        {1183, "Sword Mercenary"}, {1184, "Contract"}, {1185, "Loyalty"}, {1186, "Summons"}, {1187, "Kills"},
        {1260, "%m/%d %H:%M"}, {3279, "Auto"},
        {3284, "Feed it before it starves."}};
    return tal::test::MessageTableText(texts);
}

// A shorter delay gives a higher figure: (2000 - 500) / 10 = 150 and (2000 - 1990) / 10 = 1, down
// to 0 at a delay of 2000.
TEST(HomunValuesTest, AttackSpeedIsTheDelayFromTwoSecondsInTenths) {
    EXPECT_EQ(UIHomunInfoWnd::AttackSpeedOf(500), 150);
    EXPECT_EQ(UIHomunInfoWnd::AttackSpeedOf(1990), 1);
    EXPECT_EQ(UIHomunInfoWnd::AttackSpeedOf(2000), 0);
}

TEST(HomunValuesTest, ContractTextTakesOnlyPlainConversions) {
    // Noon on day 400 after the epoch, in early February 1971. No time zone can shift it out of
    // that year, so the year check below holds wherever the test runs.
    const int32_t noon = 86400 * 400 + 12 * 3600;
    // A pattern is refused as a whole, with an empty text, if it has a modifier (%Ez), a width
    // (%5Y) or a lone percent sign at its end. A doubled percent sign is accepted as a literal
    // one.
    const struct {
        const char* pattern;
        bool shown;
    } cases[] = {
        {"%Y-%m-%d %H:%M", true}, {"until %d.%m. %%", true}, {"", false},
        {"%Ez", false},           {"%5Y", false},           {"ends %", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(!UIMerInfoWnd::ContractText(c.pattern, noon).empty(), c.shown);
    }
    const std::string text = UIMerInfoWnd::ContractText("%Y", noon);
    EXPECT_EQ(text.size(), 4u);
    EXPECT_EQ(text.substr(0, 2), "19");
}

// Fills a homunculus and a mercenary in the global game state before each test. The windows read
// that state when they are made and keep pointers into it, so it must stay in place for as long as
// they live.
class HomunWindowsTest : public tal::test::UIHarnessTest {
protected:
    HomunWindowsTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleHomunAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt", HomunMessages());
        LoadMsgStringTable(1);
        // Emptied after the sample files are written, so that nothing cached by an earlier test is
        // drawn in place of them.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        // Starts a session without companions, so it has to come before the values below, which it
        // would otherwise wipe.
        GetGameState().InitSession();
        HomunculusBlock& homun = GetGameState().m_companions.homun;
        std::strcpy(homun.name.data(), "Wistle");
        auto& v = homun.values;
        v[H::kNameFlag] = 1;
        // The seven status values run from 30 to 36 and are all different, so two that are drawn
        // in each other's place change the golden picture.
        for (size_t i = 0; i < 7; ++i) v[H::kFirstStatus + i] = static_cast<int32_t>(30 + i);
        // By the attack speed rule tested above, this delay comes to 150.
        v[H::kAttackDelay] = 500;
        v[H::kClassId] = 6003, v[H::kLevel] = 18;
        v[H::kHp] = 820, v[H::kMaxHp] = 1040, v[H::kSp] = 64, v[H::kMaxSp] = 90;
        v[H::kIntimacy] = 260, v[H::kExp] = 5400, v[H::kExpNext] = 9100, v[H::kHunger] = 42;
        GetGameState().m_autoFeed.homun = 1;
        MercenaryBlock& merc = GetGameState().m_companions.merc;
        std::strcpy(merc.name.data(), "Brenna Holt");
        merc.values[M::kClassId] = 6027, merc.values[M::kLevel] = 40;
        merc.values[M::kHp] = 2400, merc.values[M::kMaxHp] = 2800;
        merc.values[M::kSp] = 120, merc.values[M::kMaxSp] = 150;
        // The mercenary's values start at 50, so they can't be mistaken for the homunculus's 30 to
        // 36 when both windows are in one picture.
        for (size_t i = 0; i < 7; ++i) merc.values[M::kFirstStatus + i] = static_cast<int32_t>(50 + i);
        merc.values[M::kAttackDelay] = 620, merc.values[M::kLoyalty] = 25;
        merc.values[M::kSummonCount] = 3, merc.values[M::kKillCount] = 117;
        merc.values[M::kContractEnd] = 86400 * 400 + 12 * 3600;
    }
    void TearDown() override {
        // The windows have to go before InitSession resets the values, because their gauges point
        // straight at them.
        UIWindowMgr::ResetInstance();
        GetGameState().InitSession();
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // Asks for the instance on each call and keeps no reference, since TearDown resets it between
    // tests.
    static UIWindowMgr& mgr() { return UIWindowMgr::GetInstance(); }

    tal::test::TempDir dir{true};
};

TEST_F(HomunWindowsTest, NoCompanionNoWindow) {
    // Undoes the companions that SetUp filled in, leaving both blocks as a new session has them.
    GetGameState().InitSession();
    EXPECT_EQ(mgr().MakeWindow(UIHomunInfoWnd::kWindowId), nullptr);
    EXPECT_EQ(mgr().MakeWindow(UIMerInfoWnd::kWindowId), nullptr);
}

TEST_F(HomunWindowsTest, TheHomunculusWindowReadsTheGameState) {
    auto* w = dynamic_cast<UIHomunInfoWnd*>(mgr().MakeWindow(UIHomunInfoWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width, 280);
    EXPECT_EQ(w->height, 208);
    EXPECT_EQ(w->nameEdit->GetText(), "Wistle");
    EXPECT_EQ(w->autoFeedBox->windowId, UIHomunInfoWnd::kAutoFeedId);
    // A reference and not a copy, because the checks below compare addresses: a gauge has to point
    // at this very array to follow later changes without being told.
    const auto& v = GetGameState().m_companions.homun.values;
    // The gauges follow the game state's values themselves, not copies.
    EXPECT_EQ(w->hpGauge->cur, &v[H::kHp]);
    EXPECT_EQ(w->hpGauge->max, &v[H::kMaxHp]);
    EXPECT_EQ(w->spGauge->cur, &v[H::kSp]);
    EXPECT_EQ(w->expGauge->max, &v[H::kExpNext]);
    EXPECT_EQ(w->hungerGauge->cur, &v[H::kHunger]);
    // Hunger has no maximum among the values, so its gauge points at a fixed 100 and the number is
    // compared here, not the address.
    EXPECT_EQ(*w->hungerGauge->max, 100);
    // The two gauges differ on purpose: the warning is switched off for experience and stays on
    // for hunger.
    EXPECT_EQ(w->expGauge->noWarning, 1);
    EXPECT_EQ(w->hungerGauge->noWarning, 0);
    EXPECT_EQ(w->hpGauge->x, 117);
    EXPECT_EQ(w->hungerGauge->y, 145);
}

TEST_F(HomunWindowsTest, AnUnnamedHomunculusTakesItsClassName) {
    // An empty name is what makes the class name step in, so the one set by SetUp is cleared.
    GetGameState().m_companions.homun.name.fill(0);
    auto* w = dynamic_cast<UIHomunInfoWnd*>(mgr().MakeWindow(UIHomunInfoWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    const char* job = GetGameState().GetJobName(6003, -1);
    // The job name may be null for a class without one, and the name is then expected to stay
    // empty.
    EXPECT_EQ(GetGameState().m_companions.homun.NameText(), job ? job : "");
    EXPECT_EQ(w->nameEdit->GetText(), GetGameState().m_companions.homun.NameText());
}

TEST_F(HomunWindowsTest, TheOpenFeedQuestionHoldsTheWindow) {
    auto* w = dynamic_cast<UIHomunInfoWnd*>(mgr().MakeWindow(UIHomunInfoWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, UIHomunInfoWnd::kFeedId);
    auto* box = dynamic_cast<UINormalMB*>(w->feedBox.Get());
    ASSERT_NE(box, nullptr);
    // Pressing feed again while the question is open must neither replace it nor open a second
    // one, so the handle still has to name the same box.
    w->SendMsg(nullptr, 6, UIHomunInfoWnd::kFeedId);
    EXPECT_EQ(w->feedBox.Get(), box) << "one question at a time";
    w->SendMsg(w, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(mgr().GetWindow(UIHomunInfoWnd::kWindowId), w) << "the close button waits for the answer";
    box->SendMsg(nullptr, 6, UINormalMB::kNo);
    EXPECT_FALSE(w->feedBox);
    // The answered box is queued but not yet deleted, which is why its pointer may still be used
    // here.
    EXPECT_TRUE(mgr().IsRemovalQueued(box));
    w->SendMsg(w, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(mgr().GetWindow(UIHomunInfoWnd::kWindowId), nullptr);
    mgr().DeleteRemovedWindows();  // the box is deleted once, by its own queueing
}

TEST_F(HomunWindowsTest, DeletingAndDismissingFollowTheAnswer) {
    // The refusal comes first and has to leave everything untouched; the same steps with a yes
    // then have to clear it.
    for (const int answer : {UINormalMB::kNo, UINormalMB::kYes}) {
        SCOPED_TRACE(answer);
        auto& homun = GetGameState().m_companions.homun.values;
        auto& merc = GetGameState().m_companions.merc.values;
        // A nonzero mark, so that clearing to 0 can be told from a value that was never set. It is
        // written again for each answer.
        homun[H::kClearedFirst] = 9;
        merc[M::kClearedFirst] = 9;
        GetGameState().m_companions.homunSeen = 1;
        // The questions run their own modal loop and would wait for a click. Setting the result
        // before every frame ends each of them with the chosen answer, first the homunculus's and
        // then the mercenary's.
        beforeFrame = [&] { mgr().SetModalResult(answer); };
        Play([&] {
            UIWindow* h = mgr().MakeWindow(UIHomunInfoWnd::kWindowId);
            UIWindow* m = mgr().MakeWindow(UIMerInfoWnd::kWindowId);
            ASSERT_NE(h, nullptr);
            ASSERT_NE(m, nullptr);
            h->SendMsg(nullptr, 6, UIHomunInfoWnd::kDeleteId);
            m->SendMsg(nullptr, 6, UIMerInfoWnd::kDismissId);
        });
        beforeFrame = nullptr;
        const bool yes = answer == UINormalMB::kYes;
        // A yes closes the window, clears the block's values and resets homunSeen; after a no the
        // window, the 9 and the 1 all remain.
        EXPECT_EQ(mgr().GetWindow(UIHomunInfoWnd::kWindowId) == nullptr, yes);
        EXPECT_EQ(mgr().GetWindow(UIMerInfoWnd::kWindowId) == nullptr, yes);
        EXPECT_EQ(homun[H::kClearedFirst], yes ? 0 : 9);
        EXPECT_EQ(merc[M::kClearedFirst], yes ? 0 : 9);
        EXPECT_EQ(GetGameState().m_companions.homunSeen, yes ? 0 : 1);
        // After a no both windows are still open, and they are deleted so that the next pass makes
        // its own.
        mgr().DeleteWindow(UIHomunInfoWnd::kWindowId);
        mgr().DeleteWindow(UIMerInfoWnd::kWindowId);
    }
}

// Like the homunculus's, these gauges must hold the addresses of the game state's values, this
// time in the mercenary block.
TEST_F(HomunWindowsTest, TheMercenaryWindowBindsItsGauges) {
    auto* w = dynamic_cast<UIMerInfoWnd*>(mgr().MakeWindow(UIMerInfoWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->height, 180);
    const auto& v = GetGameState().m_companions.merc.values;
    EXPECT_EQ(w->hpGauge->cur, &v[M::kHp]);
    EXPECT_EQ(w->spGauge->max, &v[M::kMaxSp]);
    EXPECT_EQ(w->spGauge->y, 88);
}

TEST_F(HomunWindowsTest, TheHomunculusWindowMatchesItsGolden) {
    Play([&] {
        UIWindow* w = mgr().MakeWindow(UIHomunInfoWnd::kWindowId);
        ASSERT_NE(w, nullptr);
        w->Move(40, 40);
        UIWindow* m = mgr().MakeWindow(UIMerInfoWnd::kWindowId);
        ASSERT_NE(m, nullptr);
        // The homunculus window is 280 wide and placed at 40, so it ends at 320. Starting this one
        // at 340 keeps the two apart, and one picture covers both.
        m->Move(340, 40);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_homun_info", 8, 600));
}

}  // namespace homun_windows_test
