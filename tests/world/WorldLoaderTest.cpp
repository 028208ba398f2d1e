// Loading a map through the world: the sample map with its near models at
// once and its far models through the loader thread (this file also runs
// under ThreadSanitizer), leaving a map during a load, a load that never
// ends, and loads that fail.
#include "3dlib/C3dModelRes.h"
#include "3dlib/FakeDisplay.h"
#include "RswWriter.h"
#include "SampleMap.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "resource/C3dAttr.h"
#include "resource/CResMgr.h"
#include "support/FakeWorldHost.h"
#include "support/TempDir.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
#include "world/CWorld.h"
#include "world/MapWeather.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace {

constexpr uint32_t kGenerous = 30000;

std::vector<std::string> g_boxes;

class WorldLoaderTest : public FakeDisplay {
protected:
    void SetUp() override {
        FakeDisplay::SetUp();
        tal::platform::SetMessageBoxHandler([](const std::string&, const std::string& text, int) {
            g_boxes.push_back(text);
            return 1;
        });
        g_boxes.clear();
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
        tal::Register3dResourceTypes();
        host.mapName = "sample.rsw";
        host.makePlayer = [] { return new CPlayer; };
        // The player starts in the middle of the map.
        GetGameState().SetStartPos(tal::tools::kSampleGroundCells, tal::tools::kSampleGroundCells, 0);
        GetMapWeather() = MapWeather{};
    }
    void TearDown() override {
        world.reset();
        CResMgr::GetInstance().UnloadAll();
        tal::platform::SetMessageBoxHandler(nullptr);
        GetMapWeather() = MapWeather{};
        FakeDisplay::TearDown();
    }

    // Ticks until the loaded models are all placed; each tick places at least one.
    void PlaceAll() {
        for (int tick = 0; tick < 100 && world->PendingModelCount() > 0; ++tick) world->OnProcess();
    }

    tal::test::TempDir dir{true};
    std::unique_ptr<CWorld> world = std::make_unique<CWorld>();
    tal::test::FakeWorldHost host{world.get()};
    tal::test::FakeEffectHost effects;
};

TEST_F(WorldLoaderTest, TheSampleMapLoadsItsFarModelsOnTheLoaderThread) {
    world->LoadWorld();
    ASSERT_TRUE(world->IsLoaded()) << (g_boxes.empty() ? "" : g_boxes.front());
    ASSERT_NE(world->ground, nullptr);
    ASSERT_NE(world->attr, nullptr);
    EXPECT_EQ(world->attr->cellSize, 5);
    EXPECT_EQ(world->ground->width, tal::tools::kSampleGroundCells);
    const size_t near = tal::tools::kSampleModelCount - tal::tools::kSampleFarModelCount;
    EXPECT_EQ(world->models.size(), near) << "only the near models before the first tick";
    EXPECT_EQ(world->placedModelCount, static_cast<int32_t>(near));
    EXPECT_EQ(host.progress, (std::vector<int>{20, 40, 60, 80, 100}));
    EXPECT_EQ(host.extents.size(), 4u);
    ASSERT_NE(world->GetPlayer(), nullptr);
    EXPECT_EQ(world->ground->waterType, tal::tools::kSampleWaterType);
    EXPECT_EQ(GetMapWeather().WorldLightColour[0], 0.3f) << "the map's ambient colour";
    EXPECT_EQ(GetWorldLight().diffuse[0], 1.0f);

    ASSERT_TRUE(world->WaitForLoadedModels(kGenerous));
    EXPECT_EQ(world->PendingModelCount(), tal::tools::kSampleFarModelCount);
    PlaceAll();
    EXPECT_EQ(world->PendingModelCount(), 0);
    ASSERT_EQ(world->models.size(), static_cast<size_t>(tal::tools::kSampleModelCount));
    EXPECT_EQ(world->placedModelCount, tal::tools::kSampleModelCount);
    // Nearest first, and made on this thread with their textures.
    EXPECT_EQ(world->models[near]->position.x, 170.0f);
    EXPECT_EQ(world->models[near + 1]->position.x, -160.0f);
    const auto* far = dynamic_cast<C3dActorV1*>(world->models[near + 1].get());
    ASSERT_NE(far, nullptr);
    ASSERT_FALSE(far->root->textures.empty());
    EXPECT_NE(far->root->textures[0], nullptr);
    // The far models are in the scene tree.
    int listed = 0;
    std::function<void(const CQuadTreeNode&, int)> count = [&](const CQuadTreeNode& node, int depth) {
        if (depth == CQuadTreeNode::kMaxDepth) {
            for (const C3dActor* m : node.models) listed += m == world->models[near].get();
            return;
        }
        for (const auto& child : node.children) count(*child, depth + 1);
    };
    count(world->sceneRoot, 0);
    EXPECT_GE(listed, 1);

    world->ClearWorld();
    EXPECT_TRUE(world->models.empty());
    EXPECT_TRUE(world->objects.empty());
    EXPECT_EQ(world->ground, nullptr);
}

// A tick places the far models nearest first and stops when its time is
// spent, so a map with many far models keeps its frames.
std::atomic<uint32_t> g_stepClock{0};
uint32_t SteppingClock() { return g_stepClock += CWorld::kPlaceBudgetMs; }

TEST_F(WorldLoaderTest, ATickPlacesFarModelsWithinItsTimeBudget) {
    world->LoadWorld();
    ASSERT_TRUE(world->IsLoaded());
    ASSERT_TRUE(world->WaitForLoadedModels(kGenerous));
    const size_t near = tal::tools::kSampleModelCount - tal::tools::kSampleFarModelCount;
    // Every reading of the clock finds the budget spent: one model a tick.
    tal::platform::SetClockSource(SteppingClock);
    world->OnProcess();
    const size_t afterFirst = world->models.size();
    world->OnProcess();
    const size_t afterSecond = world->models.size();
    tal::platform::SetClockSource(nullptr);
    EXPECT_EQ(afterFirst, near + 1);
    ASSERT_EQ(afterSecond, near + 2);
    EXPECT_EQ(world->models[near]->position.x, 170.0f) << "the nearest first";
    EXPECT_EQ(world->PendingModelCount(), 0);
}

// Leaving the map while the loader reads: it stops after the model in hand,
// and everything goes, the models not yet placed included.
TEST_F(WorldLoaderTest, LeavingTheMapDuringTheLoadFreesEverything) {
    std::mutex mutex;
    std::condition_variable signal;
    bool started = false;
    std::atomic<int> fetched{0};
    world->loaderFetch = [&](const std::string& name) {
        {
            std::lock_guard<std::mutex> hold(mutex);
            started = true;
        }
        signal.notify_all();
        ++fetched;
        return dynamic_cast<C3dModelRes*>(CResMgr::GetInstance().Get(name.c_str()));
    };
    world->LoadWorld();
    ASSERT_TRUE(world->IsLoaded());
    {
        std::unique_lock<std::mutex> hold(mutex);
        ASSERT_TRUE(signal.wait_for(hold, std::chrono::milliseconds(kGenerous), [&] { return started; }));
    }
    world->ClearWorld();
    EXPECT_GE(fetched.load(), 1);
    EXPECT_TRUE(world->models.empty());
    EXPECT_EQ(world->PendingModelCount(), 0);
    EXPECT_TRUE(world->objects.empty());
    EXPECT_EQ(world->ground, nullptr);
    EXPECT_EQ(world->sceneRoot.children[0], nullptr);
    // No reference of the world is left on the models.
    auto* tower = dynamic_cast<C3dModelRes*>(CResMgr::GetInstance().Get("sample\\tower.rsm"));
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->RefCount(), 0);
}

// A loader stuck in a read does not hold the map exit: the wait is bounded,
// the world is cleared, and the thread ends on its own later.
TEST_F(WorldLoaderTest, AStuckLoadIsLeftBehindAfterABoundedWait) {
    std::mutex mutex;
    std::condition_variable signal;
    bool stuck = false, release = false, returned = false;
    world->loaderWaitMs = 50;
    world->loaderFetch = [&](const std::string&) -> C3dModelRes* {
        std::unique_lock<std::mutex> hold(mutex);
        stuck = true;
        signal.notify_all();
        signal.wait(hold, [&] { return release; });
        returned = true;
        signal.notify_all();
        return nullptr;
    };
    world->LoadWorld();
    {
        std::unique_lock<std::mutex> hold(mutex);
        ASSERT_TRUE(signal.wait_for(hold, std::chrono::milliseconds(kGenerous), [&] { return stuck; }));
    }
    EXPECT_FALSE(world->WaitForLoader());
    world->ClearWorld();
    EXPECT_TRUE(world->objects.empty());
    EXPECT_TRUE(world->models.empty());
    world.reset();
    {
        std::unique_lock<std::mutex> hold(mutex);
        release = true;
        signal.notify_all();
        ASSERT_TRUE(signal.wait_for(hold, std::chrono::milliseconds(kGenerous), [&] { return returned; }));
    }
}

TEST_F(WorldLoaderTest, AModelExactly200AwayLoadsAtOnce) {
    tal::tools::RswFile rsw;
    rsw.minor = 0;
    rsw.groundFile = "sample.gnd";
    rsw.attrFile = "sample.gat";
    // The player's cell centre is (2.5, 2.5).
    for (float x : {202.5f, 202.51f}) {
        tal::tools::RswObjectSpec model;
        model.model.modelFile = "sample\\crate.rsm2";
        model.model.position[0] = x;
        model.model.position[2] = 2.5f;
        model.model.scale[0] = model.model.scale[1] = model.model.scale[2] = 1.0f;
        rsw.objects.push_back(model);
    }
    dir.Write("data/edge.rsw", tal::tools::BuildRsw(rsw));
    host.mapName = "edge.rsw";
    world->LoadWorld();
    ASSERT_TRUE(world->IsLoaded());
    ASSERT_EQ(world->models.size(), 1u);
    EXPECT_EQ(world->models[0]->position.x, 202.5f);
    ASSERT_TRUE(world->WaitForLoadedModels(kGenerous));
    PlaceAll();
    EXPECT_EQ(world->models.size(), 2u);

    // A map without models shows no progress and builds an empty tree.
    rsw.objects.clear();
    dir.Write("data/bare.rsw", tal::tools::BuildRsw(rsw));
    host.mapName = "bare.rsw";
    host.progress.clear();
    CWorld bare;
    host.world = &bare;
    bare.LoadWorld();
    ASSERT_TRUE(bare.IsLoaded());
    EXPECT_TRUE(host.progress.empty());
    EXPECT_TRUE(bare.models.empty());
    EXPECT_EQ(bare.PendingModelCount(), 0);
    bare.ClearWorld();
    host.world = world.get();
}

// Each failure shows its text and leaves a world that the camera, the input
// and the packet handlers can work on: a ground, a grid, a scene and a player.
TEST_F(WorldLoaderTest, AFailedLoadLeavesASafeEmptyWorld) {
    auto rswWith = [&](const std::string& attr, const std::string& gnd) {
        tal::tools::RswFile rsw;
        rsw.minor = 0;
        rsw.attrFile = attr;
        rsw.groundFile = gnd;
        return tal::tools::BuildRsw(rsw);
    };
    dir.Write("data/noattr.rsw", rswWith("", ""));
    dir.Write("data/badattr.rsw", rswWith("missing.gat", "sample.gnd"));
    dir.Write("data/nognd.rsw", rswWith("sample.gat", ""));
    dir.Write("data/badgnd.rsw", rswWith("sample.gat", "missing.gnd"));
    struct Case {
        const char* map;
        const char* text;
        bool grid;
    } cases[] = {
        {"nothing.rsw", "world에 NULL값이 들어왔습니다", false},
        {"noattr.rsw", "attr 파일이 rsw 내에 지정되어 있지 않습니다", false},
        {"badattr.rsw", "attr 파일 읽기에 실패", false},
        {"nognd.rsw", "gnd 파일이 rsw 내에 지정되어 있지 않습니다", true},
        {"badgnd.rsw", "ground에 NULL이 들어왔습니다.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        g_boxes.clear();
        CWorld failed;
        host.world = &failed;
        host.mapName = c.map;
        failed.LoadWorld();
        EXPECT_FALSE(failed.IsLoaded());
        ASSERT_FALSE(g_boxes.empty());
        EXPECT_EQ(g_boxes.back(), c.text);
        ASSERT_NE(failed.ground, nullptr);
        ASSERT_NE(failed.attr, nullptr);
        EXPECT_EQ(failed.attr->width > 0, c.grid);
        EXPECT_NE(failed.GetPlayer(), nullptr);
        EXPECT_NE(failed.sceneRoot.children[0], nullptr);
        EXPECT_EQ(failed.GetHeight(1000.0f, 1000.0f), 0.0f);
        failed.OnProcess();
        failed.ClearWorld();
    }
    host.world = world.get();
}

}  // namespace
