/*
 * Checks how ChangeOwnLook applies a look notice to the player's stored looks and job. The packet
 * id, look type and two values decide which fields change, and the same type can mean different
 * things in the newer and the older packet. A notice only counts when its account id matches the
 * one in the identity, so the tests set that first. Setting the job also refreshes windows through
 * the host.
 */
#include "gamestate/LookTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tal::test::LookTest;

constexpr uint16_t kNewer = 0x01D7;
constexpr uint16_t kOlder = 0x00C3;
constexpr uint32_t kOwn = 2000001;

TEST_F(LookTest, LookChangeNoticesUpdateTheOwnLooks) {
    // Each row gives the whole look before and after, so a notice that touches a field it should
    // leave alone fails as well.
    struct Case {
        const char* what;
        uint16_t packet;
        int type;
        int32_t value, value2;
        OwnLooks before;
        OwnLooks after;
        int job;
    };
    // Starts from default looks and sets just the named fields, so a row shows only what differs
    // from `plain`.
    const auto looks = [](auto fill) {
        OwnLooks l;
        fill(l);
        return l;
    };
    OwnLooks plain;
    // For type 2 the newer packet sets both hands, and a left-hand item like 2101 also becomes the
    // shield, but only with a weapon in value. The older packet ignores value 2 (99) and resets
    // the left hand. Type 8 works only in the older packet, type 12 only in the newer. Type 11
    // clears all headgear and the robe but keeps the hair style. Job 4003 gets body palette 1 only
    // from the newer packet with value 2 at 0.
    const Case cases[] = {
        {"hair", kNewer, 1, 5, 0, plain, looks([](OwnLooks& l) { l.hairStyle = 5; }), 0},
        {"two hands", kNewer, 2, 1201, 1202, plain,
         looks([](OwnLooks& l) { l.weaponViewId = 1201; l.leftHandViewId = 1202; }), 0},
        {"shield in the left hand", kNewer, 2, 1201, 2101, plain,
         looks([](OwnLooks& l) { l.weaponViewId = 1201; l.leftHandViewId = 2101; l.shieldViewId = 2101; }), 0},
        {"shield without weapon", kNewer, 2, 0, 2101, plain, looks([](OwnLooks& l) { l.leftHandViewId = 2101; }), 0},
        {"older weapon", kOlder, 2, 7, 99, looks([](OwnLooks& l) { l.leftHandViewId = 3; }),
         looks([](OwnLooks& l) { l.weaponViewId = 7; }), 0},
        {"headgear 3", kNewer, 5, 44, 0, plain, looks([](OwnLooks& l) { l.headgear[2] = 44; }), 0},
        {"hair palette", kOlder, 6, 3, 0, plain, looks([](OwnLooks& l) { l.hairPalette = 3; }), 0},
        {"older shield", kOlder, 8, 2, 0, plain, looks([](OwnLooks& l) { l.shieldViewId = 2; }), 0},
        {"newer type 8", kNewer, 8, 2, 0, plain, plain, 0},
        {"clear headgear", kNewer, 11, 0, 0, looks([](OwnLooks& l) { l.headgear = {1, 2, 3}; l.robe = 4; l.hairStyle = 6; }),
         looks([](OwnLooks& l) { l.hairStyle = 6; }), 0},
        {"robe", kNewer, 12, 9, 0, plain, looks([](OwnLooks& l) { l.robe = 9; }), 0},
        {"older robe", kOlder, 12, 9, 0, plain, plain, 0},
        {"second body", kNewer, 13, 8, 0, plain, looks([](OwnLooks& l) { l.bodyViewId2 = 8; }), 0},
        {"job high first", kNewer, 0, 4003, 0, plain, looks([](OwnLooks& l) { l.bodyPalette = 1; }), 4003},
        {"job high first older", kOlder, 0, 4003, 0, looks([](OwnLooks& l) { l.bodyPalette = 1; }), plain, 4003},
        // The drawn body keeps its palette unless value 2 is 0: so does the stored one.
        {"job high first with value 2", kNewer, 0, 4003, 5, looks([](OwnLooks& l) { l.bodyPalette = 1; }), plain, 4003},
        {"job keeps a palette", kNewer, 0, 7, 0, looks([](OwnLooks& l) { l.bodyPalette = 3; }),
         looks([](OwnLooks& l) { l.bodyPalette = 3; }), 7},
        {"unknown type", kNewer, 200, 7, 7, plain, plain, 0},
        {"negative type", kNewer, -1, 7, 7, plain, plain, 0},
    };
    state->m_identity.accountId = kOwn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Looks and job are both reset for each row; otherwise the 4003 of a job row would fail
        // the job check of the next row.
        state->m_looks.own = c.before;
        state->m_identity.job = 0;
        state->ChangeOwnLook(c.packet, kOwn, c.type, c.value, c.value2);
        const OwnLooks& got = state->m_looks.own;
        EXPECT_EQ(got.hairStyle, c.after.hairStyle);
        EXPECT_EQ(got.weaponViewId, c.after.weaponViewId);
        EXPECT_EQ(got.leftHandViewId, c.after.leftHandViewId);
        EXPECT_EQ(got.shieldViewId, c.after.shieldViewId);
        EXPECT_EQ(got.bodyPalette, c.after.bodyPalette);
        EXPECT_EQ(got.hairPalette, c.after.hairPalette);
        EXPECT_EQ(got.headgear, c.after.headgear);
        EXPECT_EQ(got.robe, c.after.robe);
        EXPECT_EQ(got.bodyViewId2, c.after.bodyViewId2);
        EXPECT_EQ(state->m_identity.job, c.job);
    }
}

// The windows that show the job refresh when the job is set: the newer
// notice sets it only when it differs, the older one always.
TEST_F(LookTest, JobChangeRefreshesTheWindowsThatShowIt) {
    struct Case {
        uint16_t packet;
        int32_t job;
        bool refreshed;
    };
    // The order matters, because the job is not reset between rows: the second row expects no
    // refresh only because the first has already set job 7. The third repeats 7 with the older
    // packet and does refresh.
    const Case cases[] = {{kNewer, 7, true}, {kNewer, 7, false}, {kOlder, 7, true}, {kOlder, 12, true}};
    struct WindowHost : tal::test::FakeGameStateHost {
        explicit WindowHost(std::vector<std::string>& e) : FakeGameStateHost(e), seen(e) {}
        void RefreshStateWindows() override { seen.push_back("RefreshStateWindows"); }
        void SendWindowMsg(int window, int message) override {
            seen.push_back("SendWindowMsg " + std::to_string(window) + " " + std::to_string(message));
        }
        void ReapplyBasicInfoLayout() override { seen.push_back("ReapplyBasicInfoLayout"); }
        std::vector<std::string>& seen;
    } windows(events);
    state->m_identity.accountId = kOwn;
    for (const Case& c : cases) {
        // Without this, the calls of earlier rows would still be in the list, which is compared as
        // a whole.
        events.clear();
        state->ChangeOwnLook(c.packet, kOwn, 0, c.job, 0);
        EXPECT_EQ(state->m_identity.job, c.job);
        // The comparison is exact, so the three calls must come once each and in this order.
        const std::vector<std::string> refreshed = {"RefreshStateWindows", "SendWindowMsg 37 60",
                                                    "ReapplyBasicInfoLayout"};
        EXPECT_EQ(events, c.refreshed ? refreshed : std::vector<std::string>()) << c.packet << " " << c.job;
    }
}

// These notices would set hair style 5 and job 4001 if the account matched; with an id one higher,
// both stay 0.
TEST_F(LookTest, LookChangeOfAnotherAccountChangesNothing) {
    state->m_identity.accountId = kOwn;
    state->ChangeOwnLook(kNewer, kOwn + 1, 1, 5, 0);
    state->ChangeOwnLook(kNewer, kOwn + 1, 0, 4001, 0);
    EXPECT_EQ(state->m_looks.own.hairStyle, 0);
    EXPECT_EQ(state->m_identity.job, 0);
}

}  // namespace
