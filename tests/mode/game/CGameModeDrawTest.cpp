// The game mode's drawn frame and its logic ticks on a renderer without a
// GPU: each object is drawn and registered under the pointer once a frame,
// the water moves once a tick, and models animate only in frames that follow
// a tick.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/C3dModelRes.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "SampleMap.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "resource/C3dAttr.h"
#include "resource/CResMgr.h"
#include "support/FakeGpuDevice.h"
#include "support/TempDir.h"
#include "world/C3dGround.h"
#include "world/CActorPickNode.h"
#include "world/CGameObject.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A figure that counts its drawings and registers its box under the pointer
// each time, as an actor does.
class CountingFigure : public CGameObject {
public:
    // The matrix is ignored and the box is fixed in screen coordinates, so neither the count nor
    // the hit depends on the camera. Each call adds one entry, so a second drawing in a frame
    // shows in both numbers.
    void Render(const Matrix&) override {
        ++renders;
        PickEntry entry;
        entry.x1 = 100.0f;
        entry.y1 = 100.0f;
        entry.x2 = 140.0f;
        entry.y2 = 180.0f;
        entry.nearDepth = entry.farDepth = 0.5f;
        entry.gid = 4242;
        GetActorPickRoot().AddObject(entry);
    }
    // Runs on over all frames, which lets the test compare it with the frame number.
    int renders = 0;
};

class GameModeDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto device = std::make_unique<tal::test::FakeGpuDevice>(800, 600);
        // The renderer needs the device after the display has taken ownership of it, so the plain
        // pointer is kept before the move.
        tal::test::FakeGpuDevice* gpu = device.get();
        ASSERT_EQ(display.Attach(std::move(device)), 0);
        display.ReadCaps(false);
        renderer = std::make_unique<CRenderer>(gpu, &display);
        renderer->SetSize(800, 600);
        g_renderer = renderer.get();
    }
    // Runs even when SetUp stops at its assertion, so the renderer may still be null here. The
    // world is left first, while the renderer and the resources still stand, and the display is
    // released last.
    void TearDown() override {
        mode.LeaveWorld();
        GetActorPickRoot().Reset();
        g_renderer = nullptr;
        renderer.reset();
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
        display.Release();
    }

    // An entry may lie in the root's own list or in a child's, so both are counted; deeper levels
    // are not visited.
    static size_t PickEntries() {
        size_t n = GetActorPickRoot().entries.size();
        for (const auto& child : GetActorPickRoot().children)
            if (child) n += child->entries.size();
        return n;
    }

    CDisplayDevice& display = CDisplayDevice::GetInstance();
    std::unique_ptr<CRenderer> renderer;
    CTalConnection connection;
    // Declared after the connection it is built on, so it is destroyed before it.
    CGameMode mode{connection};
};

TEST_F(GameModeDrawTest, EachFrameDrawsAndRegistersEveryObjectOnce) {
    tal::test::TempDir dir(true);
    for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
    tal::Register3dResourceTypes();
    GetGameState().SetStartPos(tal::tools::kSampleGroundCells, tal::tools::kSampleGroundCells, 0);
    mode.mapName = "sample.rsw";
    mode.EnterWorld();
    ASSERT_NE(mode.world, nullptr);
    // What the map's own objects register in a frame.
    mode.Draw();
    // Counted rather than written as a number, so the test does not depend on what the sample map
    // holds.
    const size_t others = PickEntries();
    auto* figure = new CountingFigure;
    mode.world->AddObject(figure);
    for (int frame = 1; frame <= 3; ++frame) {
        mode.Draw();
        EXPECT_EQ(figure->renders, frame) << "drawn once a frame";
        // If entries were kept from frame to frame, 5 map entries would make 11 in frame 1 (5 from
        // the first drawing, then 6) instead of 6.
        EXPECT_EQ(PickEntries(), others + 1) << "frame " << frame << ": last frame's entries are gone";
        const PickEntry* found = GetActorPickRoot().FindAt(120.0f, 140.0f);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->gid, 4242u);
    }
}

TEST_F(GameModeDrawTest, TicksStepTheWaterAndMarkTheNextFrame) {
    tal::test::TempDir dir(true);
    for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
    tal::Register3dResourceTypes();
    GetGameState().SetStartPos(tal::tools::kSampleGroundCells, tal::tools::kSampleGroundCells, 0);
    mode.mapName = "sample.rsw";
    mode.EnterWorld();
    ASSERT_NE(mode.world, nullptr);
    ASSERT_NE(mode.world->ground, nullptr);
    C3dGround15& ground = *mode.world->ground;
    const int32_t before = ground.waterFrame;
    // The first run finds its last tick at 0: three ticks are due.
    mode.RunLogicTicks(3 * CGameMode::kTickMs);
    EXPECT_EQ(ground.waterFrame, before + 3) << "one water step a tick";
    mode.Draw();
    // A flag and not a count: three ticks still give 1, and the next drawing without a tick brings
    // it back to 0.
    EXPECT_EQ(mode.view->frameHadTick, 1) << "the frame after ticks animates";
    mode.Draw();
    EXPECT_EQ(mode.view->frameHadTick, 0) << "a second frame without a tick does not";
    // The argument is a point in time, not a span: this is half a tick after the third, so nothing
    // is due.
    mode.RunLogicTicks(3 * CGameMode::kTickMs + CGameMode::kTickMs / 2);
    mode.Draw();
    EXPECT_EQ(mode.view->frameHadTick, 0) << "no tick was due";
    EXPECT_EQ(ground.waterFrame, before + 3);
    // Only half a tick after the previous call but a whole one after the third tick. The step
    // comes only if a run without a due tick leaves the last tick's time alone.
    mode.RunLogicTicks(4 * CGameMode::kTickMs);
    mode.Draw();
    EXPECT_EQ(mode.view->frameHadTick, 1);
    EXPECT_EQ(ground.waterFrame, before + 4);
}

}  // namespace
