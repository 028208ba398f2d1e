#include "effect/object/CEffectMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_events;

class RecordingEffect : public CEffect {
public:
    explicit RecordingEffect(std::string name, CEffect* queueOnRelease = nullptr)
        : CEffect(-1), name_(std::move(name)), queueOnRelease_(queueOnRelease) {}
    ~RecordingEffect() override { g_events.push_back("delete " + name_); }
    void ReleaseParticles() override {
        g_events.push_back("release " + name_);
        if (queueOnRelease_) CEffectMgr::GetInstance()->QueueDelete(queueOnRelease_, false);
    }

private:
    std::string name_;
    CEffect* queueOnRelease_;
};

class EffectMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        ASSERT_TRUE(CEffectMgr::CreateInstance());
    }
    void TearDown() override { CEffectMgr::DestroyInstance(); }
};

TEST_F(EffectMgrTest, SingleInstance) {
    EXPECT_FALSE(CEffectMgr::CreateInstance());
    EXPECT_NE(CEffectMgr::GetInstance(), nullptr);
    CEffectMgr::DestroyInstance();
    EXPECT_EQ(CEffectMgr::GetInstance(), nullptr);
    EXPECT_TRUE(CEffectMgr::CreateInstance());
}

TEST_F(EffectMgrTest, FlushReleasesThenDeletesInQueueOrder) {
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    mgr.QueueDelete(new RecordingEffect("a"), true);
    mgr.DeleteEffect(new RecordingEffect("b"), false);
    mgr.QueueDelete(nullptr, true);
    EXPECT_EQ(mgr.QueuedCount(), 2u);
    EXPECT_TRUE(g_events.empty());  // nothing goes before the flush
    mgr.FlushDeleted();
    EXPECT_EQ(g_events, (std::vector<std::string>{"release a", "delete a", "release b", "delete b"}));
    EXPECT_EQ(mgr.QueuedCount(), 0u);
    g_events.clear();
    mgr.FlushDeleted();
    EXPECT_TRUE(g_events.empty());
}

TEST_F(EffectMgrTest, EffectsQueuedDuringAFlushWaitForTheNext) {
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    mgr.QueueDelete(new RecordingEffect("parent", new RecordingEffect("child")), true);
    mgr.FlushDeleted();
    EXPECT_EQ(g_events, (std::vector<std::string>{"release parent", "delete parent"}));
    EXPECT_EQ(mgr.QueuedCount(), 1u);
    mgr.FlushDeleted();
    EXPECT_EQ(g_events.back(), "delete child");
}

TEST_F(EffectMgrTest, DestroyingTheManagerDeletesWhatIsQueued) {
    CEffectMgr::GetInstance()->QueueDelete(new RecordingEffect("left"), true);
    CEffectMgr::DestroyInstance();
    EXPECT_EQ(g_events, (std::vector<std::string>{"release left", "delete left"}));
}

}  // namespace
