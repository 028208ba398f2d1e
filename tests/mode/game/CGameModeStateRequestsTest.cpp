// The state windows' requests: restart and quit as bytes, the way back to the
// login screen, the lost server shown in its window, and the load window
// around a map load.
#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/CPacketLengthTable.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace state_requests_test {

using tal::test::QueuedConnection;

// The window manager and the mode manager are process-wide, so each test starts with a fresh
// window manager and TearDown undoes what the test registered or switched.
class CGameModeStateRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { UIWindowMgr::ResetInstance(); }
    void TearDown() override {
        // A null factory takes the registration back. This matters for 7, whose factory captures a
        // local vector of its test by reference and must not be called once that test has
        // returned.
        UIWindowMgr::RegisterWindowClass(332, nullptr);
        UIWindowMgr::RegisterWindowClass(7, nullptr);
        UIWindowMgr::ResetInstance();
        GetModeMgr() = CModeMgr();
    }
    static void RegisterStandIn(int id) {
        UIWindowMgr::RegisterWindowClass(id, [] { return new UIPlaceholderWnd("stand-in"); });
    }
};

// A new queue and mode per row keep Sent() down to the bytes of that one request, so each row can
// be compared whole.
TEST_F(CGameModeStateRequestsTest, RestartAndQuitAreSentByteForByte) {
    const struct {
        int message;
        int64_t a;
        std::vector<uint8_t> packet;
    } cases[] = {
        {25, 0, {0xB2, 0x00, 0x00}},
        {25, 1, {0xB2, 0x00, 0x01}},
        {88, 0, {0x8A, 0x01, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QueuedConnection queued;
        CGameMode mode(queued.connection);
        mode.SendMsg(static_cast<int64_t>(c.message), c.a, int64_t{0}, int64_t{0}, int64_t{0});
        EXPECT_EQ(queued.Sent(), c.packet);
        // The packet number travels low byte first: 0xB2, 0x00 is 0x00B2 and 0x8A, 0x01 is 0x018A.
        // Looking it up checks the listed bytes against the length table too, 3 bytes for the
        // first and 4 for the second.
        const auto [kind, size] = PacketLengthTable().Find(c.packet[0] | (c.packet[1] << 8));
        EXPECT_EQ(size, static_cast<int>(c.packet.size()));
        (void)kind;
    }
}

TEST_F(CGameModeStateRequestsTest, Message141LeavesForTheLoginScreenOnce) {
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    // Run is not called here, so the test raises the flag itself; otherwise the 0 expected below
    // would prove nothing.
    mode.m_isRunning = 1;
    EXPECT_EQ(mode.SendMsg(int64_t{141}, int64_t{0}, int64_t{0}, int64_t{0}, int64_t{0}), 0);
    EXPECT_EQ(mode.m_isRunning, 0);
    EXPECT_EQ(mode.SendMsg(int64_t{141}, int64_t{0}, int64_t{0}, int64_t{0}, int64_t{0}), 0) << "a stopped mode switches nothing again";
    EXPECT_EQ(mode.m_isRunning, 0);
}

TEST_F(CGameModeStateRequestsTest, ALostServerShowsItsWindowAndWaitsForThePlayer) {
    RegisterStandIn(332);
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    mode.m_isRunning = 1;
    const uint32_t now = 0;  // the last packet, for a mode that never entered a map
    // The time is passed in, so no waiting is needed. With kSilenceMs at 60000 this call is at
    // 59000 ms, inside the limit, and the next one at 60001 ms is just past it.
    mode.RunScheduledJobs(now + CGameMode::kSilenceMs - 1000);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(332), nullptr) << "not silent for long enough";
    mode.RunScheduledJobs(now + CGameMode::kSilenceMs + 1);
    EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(332), nullptr);
    EXPECT_TRUE(mode.IsServerLost());
    EXPECT_EQ(mode.m_isRunning, 1) << "the player reads why first";
    // Nothing more is tried on the closed connection.
    mode.RunScheduledJobs(now + 2 * CGameMode::kSilenceMs);
    mode.ProcessReceivedPackets();
    EXPECT_EQ(mode.m_isRunning, 1);
    // The window's OK.
    mode.SendMsg(int64_t{141}, int64_t{0}, int64_t{0}, int64_t{0}, int64_t{0});
    EXPECT_EQ(mode.m_isRunning, 0);
}

// The test above computes its times from the constant and would pass with a different value, so
// the value itself is pinned here.
TEST_F(CGameModeStateRequestsTest, TheKeepAliveWaitsSixtySeconds) { EXPECT_EQ(CGameMode::kSilenceMs, 60000u); }

TEST_F(CGameModeStateRequestsTest, TheLoadWindowOpensAtZeroAndGoesAfterTheLoad) {
    std::vector<intptr_t> percents;
    struct LoadProbe : UIPlaceholderWnd {
        explicit LoadProbe(std::vector<intptr_t>* seen) : UIPlaceholderWnd("load"), seen_(seen) {}
        int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
            // Message 17 carries the percentage in its first argument. The probe notes it and
            // still passes the message on, so the window otherwise behaves as the placeholder
            // does.
            if (msg == 17) seen_->push_back(a);
            return UIPlaceholderWnd::SendMsg(sender, msg, a, b, c, d);
        }
        std::vector<intptr_t>* seen_;
    };
    UIWindowMgr::RegisterWindowClass(7, [&] { return new LoadProbe(&percents); });
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    mode.ShowLoadingWindow();
    UIWindow* loading = UIWindowMgr::GetInstance().GetWindow(7);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(percents, (std::vector<intptr_t>{0}));
    // The manager's message 4 reaches the load window as its message 17, with 64 as the
    // percentage.
    UIWindowMgr::GetInstance().SendMsg(4, std::string(), 0, 64, 0);
    EXPECT_EQ(percents, (std::vector<intptr_t>{0, 64}));
    mode.HideLoadingWindow();
    // Hiding queues the window for removal, so the check asks the removal queue about this very
    // window.
    EXPECT_TRUE(UIWindowMgr::GetInstance().IsRemovalQueued(loading));
}

}  // namespace state_requests_test
