#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/http/PendingWebSaves.h"
#include "foundation/Log.h"
#include "foundation/NMessageMgr.h"

namespace {

std::vector<std::string> g_shutDownLog;

// Every save (the account-linked and character-linked ones, the party
// board's stop) is counted in one place.
class WebShutDownTest : public ::testing::Test {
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
        NMessageMgr::DestroyInstance();
    }
};

// A slow save that completes on the third pause: shut-down waits for it and
// stops looking at once.
TEST_F(WebShutDownTest, WaitsForASlowSaveUntilItCompletes) {
    tal::web::AddPendingSave();
    std::vector<uint32_t> pauses;
    tal::ShutDownAsyncWorkWith([&](uint32_t ms) {
        pauses.push_back(ms);
        if (pauses.size() == 3) tal::web::RemovePendingSave();
    });
    EXPECT_EQ(pauses.size(), 3u);
    EXPECT_EQ(InstanceCAsyncWorkMgr(), nullptr);
    EXPECT_TRUE(g_shutDownLog.empty());
}

// A save that never completes holds shut-down for 3 s in all, then is
// dropped and said so once.
TEST_F(WebShutDownTest, DropsASaveThatOutlastsTheDeadline) {
    tal::web::AddPendingSave();
    std::vector<uint32_t> pauses;
    tal::ShutDownAsyncWorkWith([&](uint32_t ms) { pauses.push_back(ms); });
    EXPECT_EQ(std::accumulate(pauses.begin(), pauses.end(), 0u), 3000u);
    EXPECT_EQ(InstanceCAsyncWorkMgr(), nullptr);
    ASSERT_EQ(g_shutDownLog.size(), 1u);
    EXPECT_EQ(g_shutDownLog[0], "1 web-service save(s) still pending at shut-down are dropped");
}

}  // namespace
