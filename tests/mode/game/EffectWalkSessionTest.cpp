// Every effect id through the practice server's chat words, end to end on
// the sample data with a display: "!effects" walks the ids a few at a time
// onto the player, "!effect N" and "!effectmob N" play one, the game mode's
// effect host starts them, the world steps them and the frame draws them.
// Leaving the map leaves nothing of them behind: a second walk ends where
// the first did.
#include "GameModeSessionFixture.h"
#include "ProgramStartUp.h"
#include "PracticeEffectWords.h"
#include "SampleData.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CPlayer.h"
#include "app/ClientInfo.h"
#include "app/ShellHosts.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/EffectToolHooks.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/TalEffectHost.h"
#include "foundation/Sanitizers.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "platform/MessageBox.h"
#include "resource/CResMgr.h"
#include "script/CChampionMonsterMgr.h"
#include "script/CTownInfoMgr.h"
#include "support/ChatLineProbe.h"
#include "support/HeadlessFrame.h"
#include "support/HeapFigures.h"
#include "support/NoticeCapture.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>

namespace effect_walk_session_test {

using tal::test::GameModeSession;
using tal::test::HeapInUse;

constexpr int kArrivalTicks = 60;

void Say(CGameMode& game, const std::string& text) {
    std::array<std::string, 3> texts{text, "", ""};
    CMode& asMode = game;
    asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0);
}

class EffectWalkSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        const tal::tools::SampleDataSet set = tal::tools::BuildSampleData();
        for (const auto& [name, bytes] : set.archive) dir.Write(name, bytes);
        for (const auto& [name, bytes] : set.disk) dir.Write(name, bytes);
        GetClientInfo().serviceType = 0;
        GetClientInfo().serverType = 0;
        tal::InstallShellHosts();
        // A missing picture of some effect is not what this walk is about.
        tal::platform::SetMessageBoxHandler([](const std::string&, const std::string&, int) { return 1; });
        tal::SetNoticeBoxHandler([](const std::string&, const std::string&, int) { return 1; });
        tal::test::ChatLineProbe::Lines().clear();
        UIWindowMgr::RegisterWindowClass(1, [] { return new tal::test::ChatLineProbe; });
    }
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        startUp.End();
        GameModeSession::TearDown();
    }
    // Start-up as the program makes it, with the effect host whole.
    void StartUp() { startUp.Begin(); }
    static std::set<int32_t> PlayerEffects(CGameMode& game) {
        std::set<int32_t> ids;
        const uint32_t self = game.world->GetPlayer()->gid;
        for (CGameObject* object : game.world->objects)
            if (const auto* effect = dynamic_cast<const CTalEffect*>(object))
                if (effect->owner && effect->owner->gid == self) ids.insert(effect->effectId);
        return ids;
    }
        bool SawLine(const std::string& text) const {
        const std::vector<std::string>& lines = tal::test::ChatLineProbe::Lines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    // Packets alone, no logic ticks: what the server sent is in the world and
    // nothing in it has aged, however long a loaded machine's frames take.
    bool ReceiveUntil(CGameMode& game, const std::function<bool()>& done) {
        const uint32_t until = tal::platform::TimeGetTime() + 60000;
        while (!done()) {
            if (tal::platform::TimeGetTime() > until) return false;
            f.server.Step(1);
            game.ProcessReceivedPackets();
        }
        return true;
    }
    // Logic ticks of the world, a drawn frame every tenth; the end of a
    // frame frees the effects that ended in it.
    void Play(CGameMode& game, tal::test::HeadlessDisplay& screen, int ticks) {
        for (int tick = 1; tick <= ticks; ++tick) {
            game.world->OnProcess();
            if (tick % 10 != 0) continue;
            CRenderer& renderer = *screen.renderer;
            renderer.ClearToBackgroundColour();
            ++renderer.framesTotal;
            game.view->Build();
            game.view->Draw();
            EXPECT_TRUE(renderer.DrawScene());
            renderer.Flip(false);
            renderer.ClearRenderLists();
        }
    }
    // Every id onto the player, a batch at a time, each played 20 ticks.
    void Walk(CGameMode& game, tal::test::HeadlessDisplay& screen) {
        using namespace tal::practice;
        for (int first = kEffectWalkFirst; first <= kEffectWalkLast; first += kEffectWalkStep) {
            Say(game, "!effects");
            const int last = std::min(first + kEffectWalkStep - 1, kEffectWalkLast);
            const std::string prefix = "Effects " + std::to_string(first) + " to " + std::to_string(last) + " of";
            ASSERT_TRUE(RunUntil(game, [&] {
                const std::vector<std::string>& lines = tal::test::ChatLineProbe::Lines();
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
            })) << first;
            Play(game, screen, 20);
            if (HasFailure()) return;
        }
    }
    // Leaves the map by the warp word and comes back to it.
    std::unique_ptr<CGameMode> LeaveAndReturn(std::unique_ptr<CGameMode> game) {
        Say(*game, "!warp");
        EXPECT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
        game->Exit();
        game.reset();
        auto back = std::make_unique<CGameMode>(f.connection);
        back->Init("sample");
        EXPECT_TRUE(back->IsMapEntered());
        EXPECT_TRUE(RunUntil(*back, [&] { return back->world->GetActorByAID(20001) != nullptr; }));
        return back;
    }

    tal::test::ProgramStartUp startUp;
    tal::test::NoticeCapture capture;
};

// The words' packets: 10-byte actor-effect notices, then the server's line.
TEST(EffectWords, PlayWhatTheyNameAndRefuseWhatTheyCannot) {
    using namespace tal::practice;
    const EffectWordTargets targets{7, 20001};
    const EffectWordTargets alone{7, 0};
    const struct {
        const char* line;
        EffectWordTargets to;
        int notices;  // actor-effect notices
        uint32_t actor;
        int32_t id;
    } cases[] = {
        {"!effect 16", targets, 1, 7, 16},         {"!effectmob 312", targets, 1, 20001, 312},
        {"!effect 60000", targets, 1, 7, 60000},   {"!effectmob 5", alone, 0, 0, 0},
        {"!effect", targets, 0, 0, 0},             {"!effect -1", targets, 0, 0, 0},
        {"!effect 60001", targets, 0, 0, 0},       {"!effect 12x", targets, 0, 0, 0},
        {"!effect 99999999999", targets, 0, 0, 0}, {"!effect  4", targets, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(IsEffectWord(c.line));
        EffectWalk walk;
        const auto out = EffectWordReply(c.line, c.to, walk);
        ASSERT_EQ(out.size(), static_cast<size_t>(c.notices) + 1) << "and one line";
        if (c.notices) {
            EXPECT_EQ(out[0], BuildActorEffect(c.actor, c.id));
        }
    }
    EXPECT_FALSE(IsEffectWord("!effectsx"));
    EXPECT_FALSE(IsEffectWord("effect 3"));

    // The walk: each batch stops the last and plays the next; past the end it starts again.
    EffectWalk walk;
    auto first = EffectWordReply("!effects", targets, walk);
    ASSERT_EQ(first.size(), static_cast<size_t>(kEffectWalkStep) + 1);
    EXPECT_EQ(first[0], BuildActorEffect(7, 0));
    auto second = EffectWordReply("!effects", targets, walk);
    ASSERT_EQ(second.size(), static_cast<size_t>(2 * kEffectWalkStep) + 1);
    EXPECT_EQ(second[0], BuildActorEffectRemoved(7, 0));
    EXPECT_EQ(second[kEffectWalkStep], BuildActorEffect(7, kEffectWalkStep));
    EffectWordReply("!effects " + std::to_string(kEffectWalkLast), targets, walk);
    EXPECT_EQ(walk.next, kEffectWalkLast + 1);
    const auto again = EffectWordReply("!effects", targets, walk);
    EXPECT_EQ(again[1], BuildActorEffect(7, kEffectWalkFirst));
}

TEST_F(EffectWalkSession, EveryEffectIdPlaysFromTheChatWordsAndLeavesNothingWhenTheMapIsLeft) {
    // Every frame is still drawn, on a small screen: the pixels are not what
    // this walk checks, and the software rasteriser's time goes with them.
    tal::test::HeadlessDisplay screen(160, 120);
    ASSERT_TRUE(screen.Open());
    screen.renderer->SetDeletedEffectsFlush([] {
        if (CEffectMgr* effects = CEffectMgr::GetInstance()) effects->FlushDeleted();
    });
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) != nullptr; }));
    // What the server puts on the player at entry and keeps there (statuses
    // it starts with); the spring's greeting at each arrival lives 50 ticks.
    Play(*game, screen, kArrivalTicks);
    const std::set<int32_t> atEntry = PlayerEffects(*game);

    // One id on the player and one on the nearest monster.
    Say(*game, "!effect 16");
    ASSERT_TRUE(RunUntil(*game, [&] { return SawLine("Effect 16 on you."); }));
    Say(*game, "!effectmob 0");
    ASSERT_TRUE(ReceiveUntil(*game, [&] { return SawLine("Effect 0 on the nearest monster."); }));
    size_t onMonster = 0;
    for (CGameObject* object : game->world->objects)
        if (const auto* effect = dynamic_cast<const CTalEffect*>(object))
            onMonster += effect->effectId == 0 && effect->owner && effect->owner->gid != game->world->GetPlayer()->gid;
    EXPECT_EQ(onMonster, 1u);
    Say(*game, "!effect 70000");
    ASSERT_TRUE(RunUntil(*game, [&] { return SawLine("Effect ids run from 0 to 60000."); }));
    Play(*game, screen, 20);

    // Three walks, each ending with the map left: the third keeps nothing
    // more than the second (what the first two loaded stays cached; the
    // second still loads what only a return to the map asks for).
    size_t afterWalk[3] = {};
    for (size_t& bytes : afterWalk) {
        Walk(*game, screen);
        ASSERT_FALSE(HasFailure());
        game = LeaveAndReturn(std::move(game));
        ASSERT_TRUE(game && game->IsMapEntered());
        // Nothing of the walk is left on the player.
        Play(*game, screen, kArrivalTicks);
        const uint32_t self = game->world->GetPlayer()->gid;
        for (const int32_t id : PlayerEffects(*game)) EXPECT_TRUE(atEntry.count(id)) << id;
        EXPECT_EQ(CEffectMgr::GetInstance()->ownerEffects.count(static_cast<int32_t>(self)), 0u);
        bytes = HeapInUse();
    }
    EXPECT_LE(afterWalk[2], afterWalk[1] + 2 * 1024 * 1024) << afterWalk[1] << " then " << afterWalk[2];

    game->Exit();
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
    CResMgr::GetInstance().UnloadAll();
    screen.Close();
}

}  // namespace effect_walk_session_test
