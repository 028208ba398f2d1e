// The registration (168), recruiting (164) and recruited-jobs (170) windows:
// what OK sends or refuses, the job groups' places, the recruiting window's
// title, clock and pictures, and the job update.
#include "BookingTestSupport.h"
#include "script/MsgStr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingControls.h"
#include "ui/windows/booking/UIJobListWnd.h"
#include "ui/windows/booking/UISeekPartyMBWnd.h"
#include "ui/windows/booking/UISeekPartyWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace booking_test {

// The registry alone is asked here: no window is made, so a registered id passes even if building
// its window would fail.
TEST(BookingWindows, RegistersEveryBookingAndStoreSearchWindow) {
    RegisterBookingWindows();
    for (int id : {164, 168, 169, 170, 173, 181}) EXPECT_TRUE(UIWindowMgr::HasWindowClass(id)) << id;
}

class UISeekPartyWndsTest : public BookingWndTest {
protected:
    // Deletes a form left by an earlier case and clears out the removed windows before making a
    // new one, so that ticks and text don't carry over. The cast gives null if the window made
    // under this id is of another type.
    UISeekPartyMBWnd* OpenForm() {
        mgr().DeleteWindow(UISeekPartyMBWnd::kWindowId);
        mgr().DeleteRemovedWindows();
        return dynamic_cast<UISeekPartyMBWnd*>(mgr().MakeWindow(UISeekPartyMBWnd::kWindowId));
    }
    // Sets the state field directly, without a click message. Each job must have a check box,
    // because the result of CheckOf is used without a null check.
    static void Tick(UISeekPartyMBWnd& form, std::initializer_list<int> jobs) {
        for (int job : jobs) form.CheckOf(job)->state = 1;
    }
};

TEST_F(UISeekPartyWndsTest, OkSendsTheLevelTheMapCodeAndTheJobsRolesFirst) {
    InMode([&] {
        UISeekPartyMBWnd* form = OpenForm();
        // A failed ASSERT returns from the lambda only, so the checks after InMode still run.
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->regionNames, (std::vector<std::string>{"Valdris Reach", "Southern Wilds"}))
            << "row 0 is script region 2";
        form->levelEdit->SetText("7");
        // Job 11 is ticked before job 1, yet job 1 comes first in the packet: the order follows
        // the form's boxes, not the ticking.
        Tick(*form, {11, 1});
        // Message 39 from a combo box carries the chosen row. Row 1 ends up in the packet as the
        // map code bytes 01 01.
        form->SendMsg(form->mapCombo, 39, 1);
        form->SendMsg(nullptr, 6, UISeekPartyMBWnd::kOkId);
    });
    EXPECT_TRUE(boxes.empty());
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Little-endian 16-bit fields: packet 0x0802, level 7, map code 0x0101, then six job slots.
    // Jobs 1 and 11 fill two of them and the other four hold 0xFFFF.
    EXPECT_EQ(sent[0], (Bytes{0x02, 0x08, 7, 0, 0x01, 0x01, 1, 0, 11, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // OK also stores the level in the booking list, from where the recruiting window's title takes
    // it.
    EXPECT_EQ(CPartyBookingList::GetInstance().bookingLevel, 7);
}

TEST_F(UISeekPartyWndsTest, OkRefusesWithOneBoxAndSendsNothing) {
    struct Case {
        const char* level;
        std::vector<int> jobs;
        std::string box;  // empty: accepted
    };
    // 99 is the highest level accepted here: 100 gets this box and 99 is sent. An empty level and
    // 0 get the same box, while text with a letter in it has a box of its own.
    const std::string levelBox = tal::booking::FormatNumber(MsgStr(2601), 99);
    // Each refused row breaks one rule and keeps the rest valid, so exactly one box is due. Seven
    // ticks are one more than the packet's six job slots.
    const Case cases[] = {
        {"7", {}, MsgStr(1768)},
        {"7", {1, 2, 3, 4, 5, 6, 7}, tal::booking::FormatNumber(MsgStr(1769), 7)},
        {"", {5}, levelBox},
        {"0", {5}, levelBox},
        {"1a", {5}, MsgStr(1770)},
        {"100", {5}, levelBox},
        {"99", {5}, ""},
    };
    for (const Case& c : cases) {
        // The list of boxes is shared by the whole loop; without this a refusal would still be
        // counted in the next case.
        boxes.clear();
        InMode([&] {
            UISeekPartyMBWnd* form = OpenForm();
            ASSERT_NE(form, nullptr);
            form->levelEdit->SetText(c.level);
            for (int job : c.jobs) form->CheckOf(job)->state = 1;
            form->SendMsg(nullptr, 6, UISeekPartyMBWnd::kOkId);
            EXPECT_NE(mgr().GetWindow(UISeekPartyMBWnd::kWindowId), nullptr) << "the window keeps its input";
        });
        const std::vector<Bytes> sent = Sent();
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.empty()) << c.level;
            ASSERT_EQ(sent.size(), 1u) << c.level;
            // Byte 2 is the low byte of the level, right after the two-byte packet number.
            EXPECT_EQ(sent[0][2], 99);
        } else {
            EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.level;
            EXPECT_TRUE(sent.empty()) << c.level;
        }
    }
}

TEST_F(UISeekPartyWndsTest, OkWhileRecruitingClosesTheRecruitingWindowInstead) {
    InMode([&] {
        ASSERT_NE(mgr().MakeWindow(UISeekPartyWnd::kWindowId), nullptr);
        EXPECT_EQ(CPartyBookingList::GetInstance().seekWindowOpen, 1) << "the window's making sets the flag";
        UISeekPartyMBWnd* form = OpenForm();
        // Level 20 with one job is input that OK would otherwise accept, so the empty send list
        // comes from the open recruiting window and not from a refused field.
        form->levelEdit->SetText("20");
        Tick(*form, {5});
        form->SendMsg(nullptr, 6, UISeekPartyMBWnd::kOkId);
        EXPECT_EQ(mgr().GetWindow(UISeekPartyWnd::kWindowId), nullptr);
        EXPECT_EQ(CPartyBookingList::GetInstance().seekWindowOpen, 0) << "closing it clears the flag";
    });
    EXPECT_TRUE(Sent().empty());
}

TEST_F(UISeekPartyWndsTest, JobGroupsShowOneAtATimeInOneOrTwoColumns) {
    InMode([&] {
        UISeekPartyMBWnd* form = OpenForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->shownGroup, 0);
        EXPECT_EQ(form->CheckOf(1)->shown, 1);
        form->SendMsg(form->groupCombo, 39, 2);  // second jobs, 13 of them
        EXPECT_EQ(form->CheckOf(1)->shown, 0);
        EXPECT_EQ(form->CheckOf(1)->disabled, 1);
        int left = 0, right = 0;
        // The first eight jobs of the group stand in the column at x 54 and the rest at x 180. Job
        // 19 is the ninth: 19 - 11 - 8 = 0 puts it at y 99, and job 23 lands four rows of 25
        // lower, at y 199.
        for (int job = 11; job <= 23; ++job) {
            const UICheckBox* box = form->CheckOf(job);
            EXPECT_EQ(box->shown, 1);
            EXPECT_EQ(box->disabled, 0);
            (box->x == 54 ? left : right) += 1;
            if (box->x == 180) EXPECT_EQ(box->y, 99 + 25 * (job - 11 - 8));
        }
        EXPECT_EQ(left, 8);
        EXPECT_EQ(right, 5);
        // Counts the boxes of all groups, hidden ones included: changing the group only shows and
        // hides them.
        size_t boxesMade = 0;
        for (const auto& group : form->jobChecks) boxesMade += group.size();
        EXPECT_EQ(boxesMade, 63u);
    });
}

TEST_F(UISeekPartyWndsTest, RecruitingTitleClockAndPictures) {
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    board.bookingLevel = 90;
    EXPECT_EQ(UISeekPartyWnd::TitleText(), MsgStr(1754) + " - 90~99");
    // The upper end of the range follows the character's base level: the same booking level 90 now
    // reaches 105 instead of 99.
    GetGameState().m_clientTables.external.baseLevel = 175;
    EXPECT_EQ(UISeekPartyWnd::TitleText(), MsgStr(1754) + " - 90~105");
    EXPECT_EQ(UISeekPartyWnd::ElapsedText(0), "00:00:00");
    // 3723999 ms is 3723 whole seconds, or 1 h 2 min 3 s; the remaining 999 ms are dropped.
    EXPECT_EQ(UISeekPartyWnd::ElapsedText(3723999), "01:02:03");
    EXPECT_EQ(UISeekPartyWnd::ElapsedText(61u * 3600 * 1000), "01:00:00") << "hours wrap at 60";
    // The set number appears twice and is padded to two digits, as in type_02 and _02_17. A set
    // without pictures gives an empty name, as set 7 does below.
    EXPECT_EQ(UISeekPartyWnd::PictureName(2, 17),
              TAL_UI_FOLDER "basic_interface\\seekparty\\type_02\\seekparty_\xB4\xDE\xB1\xE2\xB8\xB0_02_17.bmp");
    EXPECT_EQ(UISeekPartyWnd::PictureName(7, 0), "");

    InMode([&] {
        auto* seek = dynamic_cast<UISeekPartyWnd*>(mgr().MakeWindow(UISeekPartyWnd::kWindowId));
        ASSERT_NE(seek, nullptr);
        seek->pictureSet = 2;
        std::vector<int> frames;
        const uint32_t before = seek->elapsed;
        // The frame moves on before it is recorded, so the list starts at 2 and entry 15 is 2 + 15
        // = 17. Frame 17 is the last of this set, and the next step wraps to 0.
        for (int step = 0; step < 20; ++step) {
            seek->OnProcess();  // the first processed frame steps at once
            frames.push_back(seek->frame);
            seek->OnProcess();  // within the same second: no step
            // One millisecond more than the step period, so the next pass is due a step. The 20
            // steps still add 20 x 1000 ms, not the 1001 ms that really went by.
            clock.Advance(1001);
        }
        EXPECT_EQ(frames.front(), 2);
        EXPECT_EQ(frames[15], 17);
        EXPECT_EQ(frames[16], 0);
        EXPECT_EQ(frames[17], 1);
        EXPECT_EQ(seek->elapsed - before, 20000u) << "the clock grows by the step period";
    });
}

TEST_F(UISeekPartyWndsTest, WithdrawalWaitsForTheAnswerAndRewriteOpensTheJobList) {
    // The -1 is an empty slot: three jobs remain, so the job list has boxes 0 to 2 and none at 3.
    RecruitingJobSet::GetInstance().Fill(std::vector<int16_t>{1, 11, 24, -1});
    InMode([&] {
        UIWindow* seek = mgr().MakeWindow(UISeekPartyWnd::kWindowId);
        ASSERT_NE(seek, nullptr);
        seek->SendMsg(nullptr, 6, UISeekPartyWnd::kRewriteId);
        auto* jobs = dynamic_cast<UIJobListWnd*>(mgr().GetWindow(UIJobListWnd::kWindowId));
        ASSERT_NE(jobs, nullptr);
        EXPECT_NE(jobs->checks[2], nullptr);
        EXPECT_EQ(jobs->checks[3], nullptr);
        // Closing takes the job list down at once and sends 0x0806, but the recruiting window
        // itself stays open.
        seek->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
        EXPECT_EQ(mgr().GetWindow(UIJobListWnd::kWindowId), nullptr);
        EXPECT_NE(mgr().GetWindow(UISeekPartyWnd::kWindowId), nullptr) << "until 0x0807 comes";
    });
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x06, 0x08}}));
}

TEST_F(UISeekPartyWndsTest, TheJobListSendsTheTickedJobsAndRefusesNone) {
    RecruitingJobSet& set = RecruitingJobSet::GetInstance();
    // Filled out of order on purpose: the set keeps its jobs in a map sorted by number, so box 0
    // is job 1, box 1 is job 11 and box 2 is job 24.
    set.Fill(std::vector<int16_t>{24, 1, 11});
    InMode([&] {
        auto* jobs = dynamic_cast<UIJobListWnd*>(mgr().MakeWindow(UIJobListWnd::kWindowId));
        ASSERT_NE(jobs, nullptr);
        jobs->MakeJobChecks();
        // Slots without a job hold null and must be skipped.
        for (UICheckBox* box : jobs->checks)
            if (box) box->state = 0;
        jobs->SendMsg(nullptr, 6, UIJobListWnd::kOkId);
        EXPECT_NE(mgr().GetWindow(UIJobListWnd::kWindowId), nullptr);
        // The ticks are copied into the set before the refusal, so after an OK with nothing ticked
        // every job is already marked as not recruiting.
        for (const auto& [job, recruiting] : set.jobs) EXPECT_EQ(recruiting, 0) << job;

        jobs->checks[0]->state = 1;
        jobs->checks[2]->state = 1;
        jobs->SendMsg(nullptr, 6, UIJobListWnd::kOkId);
        EXPECT_EQ(mgr().GetWindow(UIJobListWnd::kWindowId), nullptr);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{MsgStr(1767)});
    // Each job keeps its slot: job 11 is unticked and leaves 0xFFFF in the second one, and job 24
    // doesn't move up.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x08, 0x08, 1, 0, 0xFF, 0xFF, 24, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}));
    EXPECT_EQ(set.jobs, (std::map<int16_t, uint8_t>{{1, 1}, {11, 0}, {24, 1}}));
}

}  // namespace booking_test
