// The player-name dictionary stepped frame by frame: answers at once, one
// 0x0369 per frame in the order names were asked for, the ten-second hold on
// an id in flight and the ten-minute age of a stored name.
#include "contents/names/CPlayerNameDictionary.h"
#include "contents/names/NameRequestFixture.h"
#include "script/MsgStr.h"

#include <gtest/gtest.h>

namespace {

using tal::test::Requests;

// Steps one dictionary with a clock set by hand and a recording connection. GetName answers at
// once and may queue the id, ProcessRequests sends from that queue once in each frame, and AddName
// plays the part of the arriving reply.
class CPlayerNameDictionaryFrames : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMsgStringTable(0);
        names.SetConnection(&net.connection);
    }
    // One game-mode frame later.
    Requests Frame(uint32_t ms = 16) {
        // The clock moves first, so the frame works with the new time. Look-ups go by the time of
        // the last frame, which is why tests that set the clock themselves then call Frame(0).
        clock.Advance(ms);
        names.ProcessRequests();
        return net.TakeRequests();
    }
    static Requests Asked(std::initializer_list<uint32_t> ids) {
        Requests r;
        for (uint32_t id : ids) r.emplace_back(0x0369, id);
        return r;
    }

    tal::test::ManualMillisecondClock clock{100000};
    tal::test::NameRequestConnection net;
    CPlayerNameDictionary names;
    const std::string placeholder = MsgStr(581);
};

TEST_F(CPlayerNameDictionaryFrames, UnknownNamesAnswerAtOnceAndGoOutOnePerFrameInOrder) {
    ASSERT_FALSE(placeholder.empty());
    // Five look-ups of three ids: asking again for 150003 and 150001 adds no entry and does not
    // change their places in the queue.
    for (uint32_t id : {150003u, 150001u, 150003u, 150002u, 150001u}) EXPECT_EQ(names.GetName(id), placeholder);
    EXPECT_EQ(names.PendingCount(), 3u) << "an id is queued once";
    EXPECT_EQ(net.SentBytes(), 0u) << "nothing goes out before the frame";
    EXPECT_EQ(Frame(), Asked({150003}));
    EXPECT_EQ(Frame(), Asked({150001}));
    EXPECT_EQ(Frame(), Asked({150002}));
    EXPECT_EQ(Frame(), Asked({}));
    EXPECT_EQ(net.SentBytes(), 18u) << "each request is 6 bytes";
}

TEST_F(CPlayerNameDictionaryFrames, AnIdInFlightIsHeldForTenSeconds) {
    names.GetName(150010);
    EXPECT_EQ(Frame(), Asked({150010}));
    const uint32_t sentAt = clock.Now();
    names.GetName(150010);
    EXPECT_EQ(Frame(), Asked({})) << "queued again but dropped while in flight";
    EXPECT_EQ(names.PendingCount(), 0u);
    // The two sides of the limit: dropped at 9,999 ms, sent at 10,000. Each try needs its own
    // GetName, because the frame before took the id off the queue even though it sent nothing.
    clock.Set(sentAt + 9999);
    names.GetName(150010);
    EXPECT_EQ(Frame(0), Asked({}));
    clock.Set(sentAt + 10000);
    names.GetName(150010);
    EXPECT_EQ(Frame(0), Asked({150010})) << "the hold ends after 10,000 ms";
}

TEST_F(CPlayerNameDictionaryFrames, AStoredNameIsAskedForAgainOnlyWhenOlderThanTenMinutes) {
    struct Case {
        uint32_t age;
        bool asked;
    };
    // The limit itself still counts as young: 600,000 ms asks for nothing, and one millisecond
    // more does.
    const Case cases[] = {{0, false}, {600000, false}, {600001, true}, {3600000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        names.ClearAll();
        names.AddName(150020, "Corvath");
        clock.Advance(c.age);
        // Nothing is queued yet, so this frame sends nothing. It is needed to bring the
        // dictionary's time up to the clock; without it the look-up below would still find the
        // name young.
        EXPECT_EQ(Frame(0), Asked({})) << "a look-up judges the age at the last frame's time";
        EXPECT_EQ(names.GetName(150020), "Corvath") << "stale or not, the stored name is the answer";
        EXPECT_EQ(names.HasName(150020), true);
        EXPECT_EQ(Frame(0), c.asked ? Asked({150020}) : Asked({}));
    }
}

TEST_F(CPlayerNameDictionaryFrames, AnArrivingNameEndsTheHoldAndIsAnsweredWithoutARequest) {
    names.GetName(150030);
    EXPECT_EQ(Frame(), Asked({150030}));
    names.AddName(150030, "Brindle");
    EXPECT_EQ(names.GetName(150030), "Brindle");
    EXPECT_EQ(names.PendingCount(), 0u);
    // Old at once: without its sent record it may be asked again straight away.
    clock.Advance(600001);
    EXPECT_EQ(Frame(0), Asked({}));
    names.GetName(150030);
    EXPECT_EQ(Frame(0), Asked({150030}));
}

TEST_F(CPlayerNameDictionaryFrames, AKnownIdNamedAgainTakesTheNewNameAndIsYoungAgain) {
    names.AddName(150035, "Brindle");
    clock.Advance(600001);
    // The new text replaces the old one under the same id, so the size stays 1. Had the age not
    // restarted, the look-up below would find a name 600,001 ms old and queue it.
    names.AddName(150035, "Brindlemoor");
    EXPECT_EQ(Frame(0), Asked({}));
    EXPECT_EQ(names.GetName(150035), "Brindlemoor");
    EXPECT_EQ(Frame(0), Asked({})) << "the second arrival restarted the age";
    EXPECT_EQ(names.Size(), 1u);
}

// Zero is queued like another id and dropped when its turn comes. That uses up the frame, so
// 150040 is still pending afterwards and goes out in the next one.
TEST_F(CPlayerNameDictionaryFrames, IdZeroAtTheFrontCostsAFrameAndIsNeverSent) {
    names.GetName(0);
    names.GetName(150040);
    EXPECT_EQ(Frame(), Asked({}));
    EXPECT_EQ(names.PendingCount(), 1u);
    EXPECT_EQ(Frame(), Asked({150040}));
}

TEST_F(CPlayerNameDictionaryFrames, ClearAllForgetsNamesQueuesAndHolds) {
    names.AddName(150050, "Orrin");
    // Past the ten-minute age, so that the look-up after the next frame queues a request and
    // starts a hold for ClearAll to forget.
    clock.Advance(700000);
    EXPECT_TRUE(names.HasName(150050)) << "a stale name is still held";
    EXPECT_EQ(Frame(0), Asked({}));
    names.GetName(150050);
    EXPECT_EQ(Frame(), Asked({150050}));
    // The request went out just now and the next frame is 16 ms later, so a hold that survived
    // would drop the new one.
    names.ClearAll();
    EXPECT_FALSE(names.HasName(150050));
    EXPECT_EQ(names.PendingCount(), 0u);
    names.GetName(150050);
    EXPECT_EQ(Frame(), Asked({150050})) << "no hold survives the clearing";
}

TEST_F(CPlayerNameDictionaryFrames, TheClockWrapKeepsTheHoldAndTheAge) {
    // The clock stands 16 ms before its 32-bit wrap. Unsigned subtraction still gives the true
    // distance, 16 + 9,000 = 9,016 ms, which is under the 10,000 ms hold, whereas comparing the
    // raw times would see the clock run backwards.
    clock.Set(0xFFFFFFF0u);
    names.GetName(150060);
    EXPECT_EQ(Frame(0), Asked({150060}));
    clock.Set(9000);  // 9,016 ms after the request, past the wrap
    names.GetName(150060);
    EXPECT_EQ(Frame(0), Asked({})) << "still held across the wrap";
}

// Asks for 50 ids more than the queue takes. Id 1 is still at the front afterwards, so a full
// queue turns new ids away instead of pushing out the oldest.
TEST_F(CPlayerNameDictionaryFrames, ThePendingQueueIsBounded) {
    for (uint32_t id = 1; id <= tal::PendingIdQueue::kMaxPendingIds + 50; ++id) names.GetName(id);
    EXPECT_EQ(names.PendingCount(), tal::PendingIdQueue::kMaxPendingIds);
    EXPECT_EQ(Frame(), Asked({1}));
}

TEST(CPlayerNameDictionaryInstance, CreatedOnceAndAnsweringThroughGetPlayerName) {
    LoadMsgStringTable(0);
    // The instance is shared by the whole process, so one left by earlier code is removed first;
    // otherwise CreateInstance below would refuse. The call at the end leaves none behind for
    // later tests.
    CPlayerNameDictionary::DestroyInstance();
    EXPECT_EQ(CPlayerNameDictionary::GetInstancePtr(), nullptr);
    EXPECT_TRUE(CPlayerNameDictionary::CreateInstance());
    EXPECT_FALSE(CPlayerNameDictionary::CreateInstance()) << "a second instance is refused";
    CPlayerNameDictionary::GetInstance().AddName(150070, "Tamsin");
    EXPECT_EQ(GetPlayerName(150070), "Tamsin");
    // An id without a stored name gets the same placeholder message here as from the dictionary
    // itself.
    EXPECT_EQ(GetPlayerName(150071), MsgStr(581));
    CPlayerNameDictionary::DestroyInstance();
    EXPECT_EQ(CPlayerNameDictionary::GetInstancePtr(), nullptr);
}

}  // namespace
