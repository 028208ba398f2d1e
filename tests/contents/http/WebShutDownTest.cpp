#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "contents/CAccountLinkedUserDataMgr.h"
#include "contents/ClientAsyncWorks.h"
#include "contents/http/PendingWebSaves.h"
#include "foundation/Log.h"
#include "foundation/NMessageMgr.h"

namespace {

std::vector<std::string> g_shutDownLog;

// Which count holds the save: every feature's (the party stop among them)
// or the account-linked manager's own.
enum class Holder { kWebSaves, kAccountLinked };

void Hold(Holder holder) {
    if (holder == Holder::kWebSaves)
        tal::web::AddPendingSave();
    else
        CAccountLinkedUserDataMgr::GetInstance().AddPendingSave();
}

void Release(Holder holder) {
    if (holder == Holder::kWebSaves)
        tal::web::RemovePendingSave();
    else
        CAccountLinkedUserDataMgr::GetInstance().RemovePendingSave();
}

class WebShutDownTest : public ::testing::TestWithParam<Holder> {
protected:
    void SetUp() override {
        g_shutDownLog.clear();
        tal::SetLogSink([](const std::string& line) { g_shutDownLog.push_back(line); });
        ASSERT_TRUE(NMessageMgr::CreateInstance());
        ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
    }
    void TearDown() override {
        tal::SetLogSink(nullptr);
        while (tal::web::PendingSaveCount() > 0) tal::web::RemovePendingSave();
        while (CAccountLinkedUserDataMgr::GetInstance().GetPendingSaveCount() > 0)
            CAccountLinkedUserDataMgr::GetInstance().RemovePendingSave();
        NMessageMgr::DestroyInstance();
    }
};

// A slow save that completes on the third pause: shut-down waits for it and
// stops looking at once, whichever count holds it.
TEST_P(WebShutDownTest, WaitsForASlowSaveUntilItCompletes) {
    Hold(GetParam());
    std::vector<uint32_t> pauses;
    tal::ShutDownAsyncWorkWith([&](uint32_t ms) {
        pauses.push_back(ms);
        if (pauses.size() == 3) Release(GetParam());
    });
    EXPECT_EQ(pauses.size(), 3u);
    EXPECT_EQ(InstanceCAsyncWorkMgr(), nullptr);
    EXPECT_TRUE(g_shutDownLog.empty());
}

// A save that never completes holds shut-down for 3 s in all, then is
// dropped and said so once.
TEST_P(WebShutDownTest, DropsASaveThatOutlastsTheDeadline) {
    Hold(GetParam());
    std::vector<uint32_t> pauses;
    tal::ShutDownAsyncWorkWith([&](uint32_t ms) { pauses.push_back(ms); });
    EXPECT_EQ(std::accumulate(pauses.begin(), pauses.end(), 0u), 3000u);
    EXPECT_EQ(InstanceCAsyncWorkMgr(), nullptr);
    ASSERT_EQ(g_shutDownLog.size(), 1u);
    EXPECT_EQ(g_shutDownLog[0], "1 web-service save(s) still pending at shut-down are dropped");
}

INSTANTIATE_TEST_SUITE_P(Counts, WebShutDownTest, ::testing::Values(Holder::kWebSaves, Holder::kAccountLinked));

}  // namespace
