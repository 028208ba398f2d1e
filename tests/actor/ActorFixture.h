#pragma once
// A map for the actor tests: a 20 x 20 attribute grid of 5-unit cells in a
// world served by the test doubles of the game mode and the effects, a hand
// driven clock, a data folder for sprite actions and an actor class that
// steps its states as the concrete actors do.
#include "3dlib/TrigTables.h"
#include "ActWriter.h"
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "resource/C3dAttr.h"
#include "resource/CResMgr.h"
#include "support/FakeWorldHost.h"
#include "ui/framework/UIWindowMgr.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "world/CPathFinder.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tal::test {

class TestActor : public CGameActor {
public:
    bool OnProcess() override {
        ProcessDelayedMessages();
        return ProcessState();
    }
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override {
        received.push_back(msg);
        if (msg >= 1000) return 0;  // the hit messages of these tests
        return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
    }
    void SetJobAndSex(int newJob, int newSex, int) override {
        SetJob(newJob);
        SetSex(newSex);
    }
    std::vector<int64_t> received;
};

// An action file whose actions have the given frame counts and delays.
inline std::vector<uint8_t> MakeAct(const std::vector<int>& frames, const std::vector<float>& delays,
                                    const std::vector<std::string>& events = {},
                                    const std::vector<std::pair<int, int>>& frameEvents = {}) {
    tal::tools::ActFile act;
    for (int n : frames) act.actions.emplace_back(static_cast<size_t>(n));
    for (const auto& [frame, event] : frameEvents) act.actions[0][static_cast<size_t>(frame)].eventId = event;
    act.events = events;
    act.delays = delays;
    return tal::tools::BuildAct(act);
}

class ActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTrigTables();
        grid.SetSize(20, 20);
        world.attr = &grid;
        GetPathFinder().SetAttr(&grid);
        GetGameState().SetServerTick(100000);
    }
    void TearDown() override {
        world.ClearObjects();
        // The windows the actors gave back are deleted at the next input pass.
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        world.attr = nullptr;
        GetPathFinder().SetAttr(nullptr);
        CResMgr::GetInstance().UnloadAll();
        GetGameState().m_identity.accountId = 0;
    }

    template <typename T = TestActor>
    T* Spawn(uint32_t gid = 0) {
        auto* actor = new T;
        world.AddObject(actor);
        world.AddActor(actor);
        if (gid) actor->SetGid(gid);
        return actor;
    }

    // The cell an actor stands on, from its position.
    std::pair<int, int> CellOf(const CGameActor& actor) {
        int x = 0, y = 0, sx = 0, sy = 0;
        host.WorldToCellSub(actor.pos[0], actor.pos[2], x, y, sx, sy);
        return {x, y};
    }

    ManualMillisecondClock clock{50000};
    TempDir dir{true};
    C3dAttr grid;
    CWorld world;
    FakeWorldHost host{&world};
    FakeEffectHost effects;
};

}  // namespace tal::test
