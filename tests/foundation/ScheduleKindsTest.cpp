/*
 * Runs the concrete schedules (play time countdowns, captcha upload, feeding and the ranking
 * table) against a hand-moved clock and fake services. Most tests build a schedule, give it its
 * times or data, hand it to CTimeScheduler, which then owns it, and advance the clock one second
 * per pass; others call Execute directly. Results are read from what the fake recorded, such as
 * chat lines and packets, and from the schedule's public fields. A schedule is due once more than
 * its interval has passed, which explains the odd seconds in the expected times.
 */
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/CCaptchaUploadSchedule.h"
#include "foundation/CHomunSelfFeedingSchedule.h"
#include "foundation/CPartialShutDownSchedule.h"
#include "foundation/CPetAutoFeedingSchedule.h"
#include "foundation/CShowRankingScheduler.h"
#include "foundation/CShutDownSchedule.h"
#include "foundation/CTimeScheduler.h"
#include "support/FakeScheduleServices.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// Seconds since 1970 of a local date in the zone the test sets.
int32_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    // The schedules keep 32-bit times, so the result is narrowed; the dates used here fit. It
    // depends on the current zone, so call it after SetZone.
    return static_cast<int32_t>(tal::test::LocalSeconds(year, month, day, hour, minute, second));
}

class ScheduleKindsTest : public ::testing::Test {
protected:
    // The old TZ text is copied before SetZone, since setenv may invalidate the pointer that
    // getenv returned. The zone is fixed so that the expected clock times don't depend on the
    // machine.
    void SetUp() override {
        const char* old = std::getenv("TZ");
        hadTz_ = old != nullptr;
        if (old) oldTz_ = old;
        SetZone("UTC0");
        ASSERT_TRUE(CTimeScheduler::CreateInstance());
        // The precision .2 pads to two digits, so month 3 prints as 03. Message ids without a text
        // here show up in the chat as "<msg N>", which many checks below rely on.
        fake.messages[2348] = "end %d-%1.2d-%1.2d %1.2d:%1.2d:%1.2d";
        fake.messages[2349] = "left %1.2d:%1.2d";
    }
    void TearDown() override {
        // The scheduler is a singleton, so it is dropped here with the schedules still in it;
        // otherwise they would run in the next test.
        CTimeScheduler::DestroyInstance();
        if (hadTz_)
            ::setenv("TZ", oldTz_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    static void SetZone(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

    CTimeScheduler& Scheduler() { return *CTimeScheduler::GetInstance(); }

    struct Run {
        std::vector<int64_t> notices;  // clock time of each chat line
        // Stays -1 if the schedule was still there when the time ran out.
        int64_t deletedAt = -1;
    };
    // One pass per second until the schedule is deleted or `seconds` passed.
    Run Simulate(int32_t id, int seconds) {
        Run run;
        // Starts behind the lines already in the chat, so a second Simulate in the same test
        // reports only new notices.
        size_t seen = fake.chat.size();
        for (int i = 0; i < seconds; ++i) {
            clock.Advance(1);
            Scheduler().RunDueSchedules();
            for (; seen < fake.chat.size(); ++seen) run.notices.push_back(clock.Now());
            // Looked up by id after the pass, because a pointer to the schedule would dangle once
            // the scheduler has deleted it.
            if (!Scheduler().FindSchedule(id)) {
                run.deletedAt = clock.Now();
                break;
            }
        }
        return run;
    }
    static std::vector<int64_t> Before(int64_t end, const std::vector<int64_t>& times) {
        std::vector<int64_t> out;
        // Times after `end` come out negative, which the hourly test uses to count forward from
        // its start.
        for (int64_t t : times) out.push_back(end - t);
        return out;
    }

    tal::test::ManualCalendarClock clock{0};
    tal::test::FakeScheduleServices fake;
    bool hadTz_ = false;
    std::string oldTz_;
};

// ---- the end of the allowed play time ----

TEST_F(ScheduleKindsTest, PartialShutDownCountsDownToTheEnd) {
    struct Case {
        int lead;                       // seconds from now to the end
        std::vector<int64_t> notices;   // seconds before the end of each notice
    } cases[] = {
        // 50 minutes before the end, then 15, 10, 5, 3 and 1 minutes (each a
        // second late: due means more than the interval has passed).
        {90 * 60, {2999, 899, 599, 299, 179, 59}},
        // 30 minutes have passed already: the first notice comes at 15.
        {20 * 60, {899, 599, 299, 179, 59}},
    };
    for (const Case& c : cases) {
        fake.chat.clear();
        fake.gameMode = true;
        int32_t now = LocalTime(2024, 3, 10, 12, 0, 0);
        clock.Set(now);
        int32_t end = now + c.lead;
        auto schedule = std::make_unique<CPartialShutDownSchedule>(now, 3600, 1);
        schedule->SetTimes(end, now);
        // Only the id is kept: the schedule is deleted during the simulation. With 90 minutes to
        // go the first wait is 5400 - 3000 = 2400 s, so the notice comes after 2401 s, 2999 s
        // before the end.
        int32_t id = Scheduler().AddSchedule(std::move(schedule))->id;
        Run run = Simulate(id, c.lead + 600);
        EXPECT_EQ(Before(end, run.notices), c.notices) << c.lead;
        ASSERT_FALSE(fake.chat.empty());
        EXPECT_EQ(fake.chat[0].text, "end 2024-03-10 " + std::string(c.lead == 5400 ? "13:30:00" : "12:20:00"));
        EXPECT_EQ(fake.chat[0].colour, 0xFFFFu);
        // Ended at the execution after the last step (its interval 119 s
        // later), deleted on the pass after that.
        ASSERT_FALSE(run.notices.empty());
        EXPECT_EQ(run.deletedAt - run.notices.back(), 121) << c.lead;
    }
}

TEST_F(ScheduleKindsTest, PartialShutDownTellsTheRemainingTimeHourly) {
    fake.gameMode = true;
    int32_t now = LocalTime(2024, 3, 10, 12, 0, 0);
    clock.Set(now);
    auto schedule = std::make_unique<CPartialShutDownSchedule>(now, 3600, 1);
    schedule->SetTimes(now + 3 * 3600, now);
    // Three hours are too far from the first step for the countdown, so the interval given to the
    // constructor stands.
    EXPECT_EQ(schedule->interval, 3600);
    EXPECT_FALSE(schedule->HasEnded());
    int32_t id = Scheduler().AddSchedule(std::move(schedule))->id;
    // Just long enough for two notices: the first after 3601 s, the second 3601 s later at 7202.
    Run run = Simulate(id, 2 * 3600 + 2);
    ASSERT_EQ(fake.chat.size(), 2u);
    EXPECT_EQ(Before(now, run.notices), (std::vector<int64_t>{-3601, -7202}));
    // 10800 - 3601 = 7199 s remain, which is 1:59:59, and the seconds are cut. At the second
    // notice 3598 s remain, and the line gives the end time instead.
    EXPECT_EQ(fake.chat[0].text, "left 01:59");
    EXPECT_EQ(fake.chat[1].text, "end 2024-03-10 15:00:00");
}

TEST_F(ScheduleKindsTest, PartialShutDownWaitsOutTheLoginMode) {
    fake.gameMode = false;
    int32_t now = LocalTime(2024, 3, 10, 12, 0, 0);
    clock.Set(now);
    auto owned = std::make_unique<CPartialShutDownSchedule>(now, 3600, 1);
    // 1200 s to go means a first wait of 1200 - 900 = 300 s, so the schedule is due at second 301.
    owned->SetTimes(now + 1200, now);
    auto* schedule = static_cast<CPartialShutDownSchedule*>(Scheduler().AddSchedule(std::move(owned)));
    Simulate(schedule->id, 301);
    EXPECT_TRUE(fake.chat.empty());
    // The step has not moved on, so the notice that could not be shown is still to come.
    EXPECT_EQ(schedule->step, 1);
    EXPECT_EQ(schedule->startTime, now + 301);  // tries again one interval later
    fake.gameMode = true;
    Run run = Simulate(schedule->id, 301);
    // The retry waits the same 300 s from second 301 and fires at 602, which leaves 1200 - 602 =
    // 598 s.
    EXPECT_EQ(Before(now + 1200, run.notices), (std::vector<int64_t>{598}));
}

TEST_F(ScheduleKindsTest, PartialShutDownPastItsEndSetsNothing) {
    auto schedule = std::make_unique<CPartialShutDownSchedule>(1000, 3600, 1);
    // The end equals the current time: nothing remains and the constructor's interval is left as
    // it was.
    schedule->SetTimes(1000, 1000);
    EXPECT_EQ(schedule->interval, 3600);
    EXPECT_EQ(schedule->remaining, 0);
    EXPECT_TRUE(schedule->HasEnded());
}

// ---- the midnight curfew ----

TEST_F(ScheduleKindsTest, ShutDownCountsDownToMidnight) {
    struct Case {
        int hour, minute;
        std::vector<int64_t> notices;  // seconds before midnight
    } cases[] = {
        {22, 30, {1799, 899, 599, 299, 179, 59}},
        {23, 40, {899, 599, 299, 179, 59}},
    };
    for (const Case& c : cases) {
        fake.chat.clear();
        fake.gameMode = true;
        int32_t given = LocalTime(2024, 3, 10, c.hour, c.minute, 0);
        int32_t midnight = LocalTime(2024, 3, 11, 0, 0, 0);
        clock.Set(given);
        // The 999 is a marker: SetTime replaces it with the wait for the first step. At 22:30 that
        // is 5400 - 1800 = 3600 s, so the notice comes 1799 s before midnight; at 23:40 the 30
        // minute step is already past.
        auto schedule = std::make_unique<CShutDownSchedule>(given, 999, 1);
        schedule->SetTime(given);
        EXPECT_EQ(schedule->curfewTime, midnight);
        EXPECT_FALSE(schedule->IsInCurfew());
        int32_t id = Scheduler().AddSchedule(std::move(schedule))->id;
        Run run = Simulate(id, 2 * 3600);
        EXPECT_EQ(Before(midnight, run.notices), c.notices) << c.hour << ":" << c.minute;
        for (const auto& line : fake.chat) {
            EXPECT_EQ(line.text, "<msg 2020>");
            EXPECT_EQ(line.colour, 0xFFFFu);
        }
        ASSERT_FALSE(run.notices.empty());
        // Unlike the play time countdown, this one has no long wait after its last notice and is
        // gone two seconds later, still before midnight.
        EXPECT_EQ(run.deletedAt - run.notices.back(), 2);
    }
}

TEST_F(ScheduleKindsTest, ShutDownRetriesEveryPassInTheLoginMode) {
    fake.gameMode = false;
    int32_t given = LocalTime(2024, 3, 10, 23, 40, 0);
    clock.Set(given);
    auto owned = std::make_unique<CShutDownSchedule>(given, 999, 1);
    owned->SetTime(given);
    auto* schedule = static_cast<CShutDownSchedule*>(Scheduler().AddSchedule(std::move(owned)));
    Simulate(schedule->id, 400);
    EXPECT_TRUE(fake.chat.empty());
    EXPECT_EQ(schedule->step, 1);
    // The start time is left alone, so once the 300 s wait is over the schedule remains due on
    // each pass. That is why the notice below appears without the clock moving.
    EXPECT_EQ(schedule->startTime, given);
    fake.gameMode = true;
    Scheduler().RunDueSchedules();
    ASSERT_EQ(fake.chat.size(), 1u);
    EXPECT_EQ(schedule->step, 2);
}

// At 05:59:59 the curfew is still on, so SetTime leaves the fields as constructed: the 999
// survives, and no midnight or step is worked out.
TEST_F(ScheduleKindsTest, ShutDownInTheEarlyHoursComputesNoCountdown) {
    CShutDownSchedule schedule(0, 999, 1);
    schedule.SetTime(LocalTime(2024, 3, 10, 5, 59, 59));
    EXPECT_TRUE(schedule.IsInCurfew());
    EXPECT_EQ(schedule.interval, 999);
    EXPECT_EQ(schedule.curfewTime, 0);
    EXPECT_EQ(schedule.step, 0);
}

TEST_F(ScheduleKindsTest, ShutDownExactlyOnAStepStillFires) {
    // 30 minutes before midnight to the second: the notice is due at once
    // rather than never (an interval of 0 is never due).
    fake.gameMode = true;
    int32_t given = LocalTime(2024, 3, 10, 23, 30, 0);
    clock.Set(given);
    auto owned = std::make_unique<CShutDownSchedule>(given, 999, 1);
    owned->SetTime(given);
    EXPECT_EQ(owned->interval, 1);
    int32_t id = Scheduler().AddSchedule(std::move(owned))->id;
    Run run = Simulate(id, 3600);
    // An interval of 1 is due after 2 s, hence 1798. The next wait is again measured to its step
    // before midnight, 1798 - 900 = 898 s, so the later notices are back at their usual times.
    EXPECT_EQ(Before(given + 1800, run.notices), (std::vector<int64_t>{1798, 899, 599, 299, 179, 59}));
}

// In July this zone is two hours ahead of UTC, one more than in winter. A midnight worked out with
// the winter offset would be an hour off, and the remaining time would not be 5400 s.
TEST_F(ScheduleKindsTest, ShutDownAimsAtMidnightOnTheClockInSummerTime) {
    SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    CShutDownSchedule schedule(0, 999, 1);
    int32_t given = LocalTime(2024, 7, 10, 22, 30, 0);
    schedule.SetTime(given);
    EXPECT_EQ(schedule.curfewTime, LocalTime(2024, 7, 11, 0, 0, 0));
    EXPECT_EQ(schedule.remaining, 5400);
}

// ---- the captcha upload ----

struct Piece {
    uint16_t id = 0, length = 0;
    std::vector<uint8_t> key, body;
};

// Splits a packet into its 8 byte header (id, length and four key bytes) and the image bytes after
// it. A packet shorter than the header fails the Ok check.
Piece ReadPiece(const std::vector<uint8_t>& packet) {
    tal::ByteReader reader(packet.data(), packet.size());
    Piece p;
    p.id = reader.U16();
    p.length = reader.U16();
    for (int i = 0; i < 4; ++i) p.key.push_back(reader.U8());
    while (reader.Remaining() > 0) p.body.push_back(reader.U8());
    EXPECT_TRUE(reader.Ok());
    return p;
}

TEST_F(ScheduleKindsTest, CaptchaGoesOutInPiecesOfAtMost1024Bytes) {
    struct Case {
        int size;
        // The length field counts the 8 byte header too: 2500 bytes split into 1024, 1024 and 452,
        // giving 1032, 1032 and 460. An empty image sends no packet at all.
        std::vector<uint16_t> lengths;
    } cases[] = {
        {2500, {1032, 1032, 460}},
        {1024, {1032}},
        {1, {9}},
        {0, {}},
    };
    const std::array<uint8_t, 4> key{0xDE, 0xAD, 0x01, 0x7F};
    for (const Case& c : cases) {
        fake.sent.clear();
        std::vector<uint8_t> image(static_cast<size_t>(c.size));
        // i * 7 alone repeats after 256 bytes, which would make full pieces look alike. Adding i /
        // 256 tells them apart: the three pieces of the 2500 byte image start with 0, 4 and 8, so
        // a swapped or repeated piece shows.
        for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + i / 256);
        int32_t now = static_cast<int32_t>(clock.Now());
        auto schedule = std::make_unique<CCaptchaUploadSchedule>(now, key, c.size, image.data());
        std::vector<uint8_t> expected = image;
        std::fill(image.begin(), image.end(), 0);  // the schedule keeps its own copy
        int32_t id = Scheduler().AddSchedule(std::move(schedule))->id;
        Run run = Simulate(id, 10);
        // Checked for the empty image as well: it has to finish and be deleted even though it sent
        // nothing.
        ASSERT_NE(run.deletedAt, -1) << c.size;
        std::vector<uint16_t> lengths;
        std::vector<uint8_t> joined;
        for (const auto& packet : fake.sent) {
            Piece p = ReadPiece(packet);
            EXPECT_EQ(p.id, 0x0A54);
            EXPECT_EQ(p.length, packet.size());
            EXPECT_EQ(p.key, std::vector<uint8_t>(key.begin(), key.end()));
            lengths.push_back(p.length);
            joined.insert(joined.end(), p.body.begin(), p.body.end());
        }
        EXPECT_EQ(lengths, c.lengths) << c.size;
        EXPECT_EQ(joined, expected) << c.size;
    }
}

TEST_F(ScheduleKindsTest, CaptchaSendsOnePiecePerPassOnceDue) {
    std::vector<uint8_t> image(2500, 0x5A);
    int32_t now = static_cast<int32_t>(clock.Now());
    const std::array<uint8_t, 4> key{};
    CSchedule* schedule =
        Scheduler().AddSchedule(std::make_unique<CCaptchaUploadSchedule>(now, key, 2500, image.data()));
    clock.Advance(1);
    Scheduler().RunDueSchedules();
    EXPECT_TRUE(fake.sent.empty());
    // The first piece waits until more than one second has passed. After that the clock stands
    // still, yet each pass sends another piece, so the upload doesn't wait between pieces.
    clock.Advance(1);
    for (size_t pass = 1; pass <= 3; ++pass) {
        Scheduler().RunDueSchedules();
        EXPECT_EQ(fake.sent.size(), pass);
    }
    // The pointer is still good here: the last piece only marks the schedule inactive, and the
    // scheduler deletes it on a later pass.
    EXPECT_FALSE(schedule->active);
}

TEST_F(ScheduleKindsTest, CaptchaWithoutAnImageSendsNothing) {
    CCaptchaUploadSchedule schedule(0, {1, 2, 3, 4}, 100, nullptr);
    schedule.Execute(10);
    EXPECT_TRUE(fake.sent.empty());
    EXPECT_FALSE(schedule.active);
    // A real pointer with a negative size, so that the size is the sole reason to send nothing;
    // the case above does the reverse with a null image.
    CCaptchaUploadSchedule negative(0, {1, 2, 3, 4}, -5, reinterpret_cast<const uint8_t*>("abc"));
    negative.Execute(10);
    EXPECT_TRUE(fake.sent.empty());
    EXPECT_FALSE(negative.active);
}

// ---- feeding ----

TEST_F(ScheduleKindsTest, HomunculusAndPetFeeding) {
    enum Outcome { kNothing, kFeed, kMailNotice, kBlockedNotice };
    struct Case {
        const char* what;
        bool pet;
        bool gameMode;
        // The values are the id, whether the creature is out, and its hunger level. Id 0 means no
        // homunculus but is a valid pet, whose "none" is -1. Feeding starts below 30 for the
        // homunculus and below 25 for the pet.
        tal::CompanionState creature;
        // Both flags are set in one homunculus row to show that the mail notice wins over the
        // blocked one. Outside the game mode neither notice appears, even with the mail open.
        bool mail, blocked;
        Outcome outcome;
    } cases[] = {
        {"hungry homunculus", false, true, {5, true, 29}, false, false, kFeed},
        {"fed homunculus", false, true, {5, true, 30}, false, false, kNothing},
        {"no homunculus", false, true, {0, true, 0}, false, false, kNothing},
        {"homunculus away", false, true, {5, false, 0}, false, false, kNothing},
        {"homunculus, mail open", false, true, {5, true, 0}, true, true, kMailNotice},
        {"homunculus, feeding blocked", false, true, {5, true, 0}, false, true, kBlockedNotice},
        {"homunculus in the login mode", false, false, {5, true, 0}, false, false, kNothing},
        {"homunculus in the login mode, mail open", false, false, {5, true, 0}, true, false, kNothing},
        {"hungry pet", true, true, {0, true, 24}, false, false, kFeed},
        {"fed pet", true, true, {7, true, 25}, false, false, kNothing},
        {"no pet", true, true, {-1, true, 0}, false, false, kNothing},
        {"pet away", true, true, {7, false, 0}, false, false, kNothing},
        {"pet, mail open", true, true, {7, true, 0}, true, false, kMailNotice},
        {"pet, feeding blocked", true, true, {7, true, 0}, false, true, kBlockedNotice},
        {"pet in the login mode", true, false, {7, true, 0}, false, false, kNothing},
    };
    for (const Case& c : cases) {
        fake.chat.clear();
        fake.modeMsgs.clear();
        fake.gameMode = c.gameMode;
        fake.mailOpen = c.mail;
        fake.feedingBlocked = c.blocked;
        // The creature not under test is set to absent, so a feed or notice can come only from the
        // schedule being run.
        fake.homun = c.pet ? tal::CompanionState{0, false, 0} : c.creature;
        fake.pet = c.pet ? c.creature : tal::CompanionState{-1, false, 0};
        std::unique_ptr<CSchedule> schedule;
        if (c.pet)
            schedule = std::make_unique<CPetAutoFeedingSchedule>(100, 10, 1);
        else
            schedule = std::make_unique<CHomunSelfFeedingSchedule>(100, 10, 1);
        schedule->Execute(500);
        // Whatever the outcome, the schedule restarts its wait from the time of execution and
        // stays active, so feeding is tried again an interval later.
        EXPECT_EQ(schedule->startTime, 500) << c.what;
        EXPECT_TRUE(schedule->active) << c.what;

        size_t feeds = c.outcome == kFeed ? 1 : 0;
        ASSERT_EQ(fake.modeMsgs.size(), feeds) << c.what;
        if (feeds) {
            EXPECT_EQ(fake.modeMsgs[0].message, c.pet ? 150 : 184) << c.what;
            EXPECT_EQ(fake.modeMsgs[0].argument, 1) << c.what;
        }
        // 0 stands for no notice; the checks below use it as a condition too.
        int notice = c.outcome == kMailNotice      ? (c.pet ? 2985 : 3280)
                     : c.outcome == kBlockedNotice ? (c.pet ? 3550 : 3551)
                                                   : 0;
        ASSERT_EQ(fake.chat.size(), notice ? 1u : 0u) << c.what;
        if (notice) {
            EXPECT_EQ(fake.chat[0].text, "<msg " + std::to_string(notice) + ">") << c.what;
            EXPECT_EQ(fake.chat[0].colour, 255u) << c.what;
        }
    }
}

TEST_F(ScheduleKindsTest, FeedingWithoutAnyServicesInstalledDoesNothing) {
    tal::SetScheduleServices(nullptr);
    CHomunSelfFeedingSchedule homun(0, 1, 1);
    CPetAutoFeedingSchedule pet(0, 1, 1);
    homun.Execute(10);
    pet.Execute(10);
    EXPECT_TRUE(fake.chat.empty());
    // Puts the fake back, so that the rest of the fixture's life runs with services installed as
    // before.
    tal::SetScheduleServices(&fake);
}

// ---- the ranking table ----

std::vector<uint8_t> RankingPacket(uint16_t packetId, int16_t kind, const std::vector<int32_t>& ids,
                                   const std::vector<int32_t>& points, int32_t own) {
    tal::ByteWriter w;
    w.U16(packetId);
    w.I16(kind);
    // Ten ids, then ten points, with unused places as 0. With the two 16-bit fields in front and
    // the own points last that makes 2 + 2 + 40 + 40 + 4 = 88 bytes.
    for (int i = 0; i < 10; ++i) w.I32(i < int(ids.size()) ? ids[i] : 0);
    for (int i = 0; i < 10; ++i) w.I32(i < int(points.size()) ? points[i] : 0);
    w.I32(own);
    return w.Bytes();
}

// As the game state's ranking display does it: set up, execute at once, add.
CShowRankingScheduler* ShowRanking(const std::vector<uint8_t>& packet, int32_t now) {
    auto schedule = std::make_unique<CShowRankingScheduler>(now, 1, 1);
    // Without a timeout the schedule would end without printing, so it is set before Execute.
    schedule->timeout = 3;
    schedule->SetRanking(packet);
    // If the names are known, this call already prints the table and the schedule enters the
    // scheduler inactive. The returned pointer lasts until a pass deletes it.
    schedule->Execute(now);
    return static_cast<CShowRankingScheduler*>(CTimeScheduler::GetInstance()->AddSchedule(std::move(schedule)));
}

TEST_F(ScheduleKindsTest, RankingPrintsOnceEveryNameIsKnown) {
    EXPECT_EQ(RankingPacket(0x0AF6, 0, {}, {}, 0).size(), CShowRankingScheduler::kBlockSize);
    fake.names = {{11, "Alice"}, {22, "Bob"}};
    // Stands in for a missing name. The eight empty places have id 0, which needs no name, so they
    // don't hold the table back.
    fake.messages[581] = "Nobody";
    CShowRankingScheduler* schedule =
        ShowRanking(RankingPacket(0x0AF6, 1, {11, 22}, {1500, 20}, 7), static_cast<int32_t>(clock.Now()));
    EXPECT_FALSE(schedule->active);
    int32_t id = schedule->id;
    std::vector<tal::test::FakeScheduleServices::Chat> expected = {
        {"=========== ALCHEMIST RANK =============", 0x9BCD9B},
        {"[  1 ] Alice  :  1500 POINT", 0xCDFFCD},
        {"[  2 ] Bob  :    20 POINT", 0xCDFFCD},
    };
    for (int rank = 3; rank <= 10; ++rank)
        expected.push_back(
            {(rank < 10 ? "[  " : "[ ") + std::to_string(rank) + " ] Nobody  :     0 POINT", 0xCDFFCD});
    expected.push_back({"===========================================", 0x9BCD9B});
    expected.push_back({"MY POINT    :     7 POINT ", 0xCDFFCD});
    expected.push_back({"===========================================", 0x9BCD9B});
    ASSERT_EQ(fake.chat.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fake.chat[i].text, expected[i].text) << i;
        EXPECT_EQ(fake.chat[i].colour, expected[i].colour) << i;
    }
    // The clock has not moved, so the schedule is not due; being inactive is enough for the pass
    // to delete it.
    Scheduler().RunDueSchedules();
    EXPECT_EQ(Scheduler().FindSchedule(id), nullptr);
}

TEST_F(ScheduleKindsTest, RankingTitlesByKind) {
    struct Case {
        int16_t kind;
        const char* title;
        uint32_t titleColour, lineColour;
    } cases[] = {
        {0, "========== BLACKSMITH RANK ============", 0x9B9B9B, 0xCDCDCD},
        {2, "============ STORMFIST RANK =============", 0xCD9B9B, 0xFFCDCD},
        {3, "=========== KILLER RANK ==============", 0x9B9B9B, 0xCDCDCD},
        {7, "===========================================", 0, 0},
        {-1, "===========================================", 0, 0},
    };
    for (const Case& c : cases) {
        fake.chat.clear();
        ShowRanking(RankingPacket(0x0AF6, c.kind, {}, {}, 0), static_cast<int32_t>(clock.Now()));
        ASSERT_EQ(fake.chat.size(), 14u) << c.kind;
        EXPECT_EQ(fake.chat[0].text, c.title) << c.kind;
        EXPECT_EQ(fake.chat[0].colour, c.titleColour) << c.kind;
        EXPECT_EQ(fake.chat[1].colour, c.lineColour) << c.kind;
        EXPECT_EQ(fake.chat[11].colour, c.titleColour) << c.kind;
    }
}

TEST_F(ScheduleKindsTest, RankingWaitsForNamesUntilTheTimeout) {
    fake.names = {{11, "Alice"}};
    int32_t start = static_cast<int32_t>(clock.Now());
    CShowRankingScheduler* schedule = ShowRanking(RankingPacket(0x0AF6, 0, {11, 33}, {5, 4}, 1), start);
    ASSERT_EQ(fake.chat.size(), 1u);
    EXPECT_EQ(fake.chat[0].text, "<msg 3481>");
    EXPECT_EQ(fake.chat[0].colour, 0xFFFFu);
    int32_t id = schedule->id;
    Run run = Simulate(id, 10);
    // Due from start + 2; the check fails again there, and start + 3 prints
    // whatever is known.
    EXPECT_EQ(run.deletedAt, start + 4);
    // Two waiting lines, at the start and at start + 2, then the 14 lines of the table. That puts
    // the title at index 2 and the first rank at 3.
    ASSERT_EQ(fake.chat.size(), 2u + 14u);
    EXPECT_EQ(fake.chat[1].text, "<msg 3481>");
    EXPECT_EQ(fake.chat[3].text, "[  1 ] Alice  :     5 POINT");
    // At the timeout an unknown name is replaced by message 581, while the points are kept.
    EXPECT_EQ(fake.chat[4].text, "[  2 ] <msg 581>  :     4 POINT");
}

TEST_F(ScheduleKindsTest, RankingNamesArrivingLaterEndTheWait) {
    int32_t start = static_cast<int32_t>(clock.Now());
    CShowRankingScheduler* schedule = ShowRanking(RankingPacket(0x0AF6, 0, {33}, {9}, 1), start);
    // Far beyond the two seconds simulated, so the name's arrival is the one thing that can end
    // the wait.
    schedule->timeout = 100;
    fake.names[33] = "Carol";
    clock.Advance(2);
    Scheduler().RunDueSchedules();
    EXPECT_FALSE(schedule->active);
    ASSERT_EQ(fake.chat.size(), 1u + 14u);
    EXPECT_EQ(fake.chat[2].text, "[  1 ] Carol  :     9 POINT");
}

TEST_F(ScheduleKindsTest, RankingNamelessIdsNeedNoName) {
    auto schedule = std::make_unique<CShowRankingScheduler>(0, 1, 1);
    schedule->timeout = 3;
    // Id 44 has no name in the fake. Marked as nameless it is neither requested nor waited for, so
    // the table prints on the first Execute.
    schedule->AddNamelessId(44);
    schedule->SetRanking(RankingPacket(0x0AF6, 0, {44}, {3}, 0));
    schedule->Execute(0);
    EXPECT_FALSE(schedule->active);
    EXPECT_TRUE(fake.nameRequests.empty());
    ASSERT_EQ(fake.chat.size(), 14u);
    EXPECT_EQ(fake.chat[1].text, "[  1 ] <msg 581>  :     3 POINT");
}

TEST_F(ScheduleKindsTest, RankingWithoutAPacketOrTimeoutEndsSilently) {
    // A packet id of 0 counts as no packet, even though the ids and points behind it are filled
    // in.
    CShowRankingScheduler* none = ShowRanking(RankingPacket(0, 0, {11}, {1}, 1), 0);
    EXPECT_FALSE(none->active);
    auto noTimeout = std::make_unique<CShowRankingScheduler>(0, 1, 1);
    noTimeout->SetRanking(RankingPacket(0x0AF6, 0, {}, {}, 0));
    noTimeout->Execute(0);
    EXPECT_FALSE(noTimeout->active);
    EXPECT_TRUE(fake.chat.empty());
}

TEST_F(ScheduleKindsTest, RankingFromAShortPacketIsZeroFilled) {
    std::vector<uint8_t> packet = RankingPacket(0x0AF6, 3, {11}, {1}, 1);
    packet.resize(8);  // id, kind and the first character id
    auto schedule = std::make_unique<CShowRankingScheduler>(0, 1, 1);
    schedule->SetRanking(packet);
    // The packet bytes keep their offsets in the block, low byte first: kind 3 is at 2 and
    // character id 11 at 4. From byte 8 to 87 the block must be zero, not left over memory.
    EXPECT_EQ(schedule->ranking[2], 3);
    EXPECT_EQ(schedule->ranking[4], 11);
    for (size_t i = 8; i < CShowRankingScheduler::kBlockSize; ++i) EXPECT_EQ(schedule->ranking[i], 0) << i;
}

}  // namespace
