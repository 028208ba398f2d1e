// NPCs and monsters: the sprite folder by job, the special jobs (portal,
// emitter), the state rules of NPC classes and hurts, marks, the silhouette
// of hidden monsters, and the companion AI of the player's homunculus with a
// broken script reported once and tried again after a growing pause.
#include "CharacterFixture.h"
#include "3dlib/Matrix.h"
#include "actor/CMsgEffect.h"
#include "actor/CNpc.h"
#include "actor/CPc.h"
#include "gamestate/ActiveStatusList.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "support/FakeCompanionAIHost.h"
#include "ui/controls/UIPcGage.h"
#include "foundation/UserNotice.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using tal::test::CharacterTest;
using tal::test::Cp949;

class NpcTest : public CharacterTest {
protected:
    CNpc* Npc(uint32_t gid, int job, uint8_t objectType = 6) {
        auto* npc = Spawn<CNpc>(gid);
        npc->objectType = objectType;
        npc->SetJobAndSex(job, 0, 0);
        npc->SendMsg(nullptr, 61, 10, 10);
        return npc;
    }
};

TEST_F(NpcTest, SpriteFoldersByJob) {
    CNpc* monster = Npc(1, kMonsterJob, 5);
    ASSERT_NE(monster->GetSprRes(), nullptr);
    EXPECT_EQ(std::string(monster->GetSprName()), Cp949("sprite\\몬스터\\frost_blob.spr"));
    EXPECT_EQ(monster->classId, kMonsterJob);
    EXPECT_EQ(monster->paletteId, 0);
}

// Told the same job again the body keeps its files; every change of job,
// of the job names or of the sprites set by other code shows at once.
TEST_F(NpcTest, RepeatedJobsKeepTheirFilesAndChangesShowAtOnce) {
    for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters())
        if (const size_t at = name.find("frost_blob"); at != std::string::npos)
            dir.Write("data/" + name.substr(0, at) + "ice_mote" + name.substr(at + 10), bytes);
    const std::string blob = Cp949("sprite\\몬스터\\frost_blob.spr");
    const std::string mote = Cp949("sprite\\몬스터\\ice_mote.spr");
    CNpc* monster = Npc(1, kMonsterJob, 5);
    const CSprRes* held = monster->GetSprRes();
    ASSERT_NE(held, nullptr);
    const int references = held->RefCount();
    monster->SetJobAndSex(kMonsterJob, 0, 0);
    EXPECT_EQ(monster->GetSprRes(), held);
    EXPECT_EQ(held->RefCount(), references);

    struct Step {
        const char* what;
        std::function<void()> change;
        int job;
        std::string spr, act;
    } steps[] = {
        {"another job", [] {}, kMonsterJob + 1, "", ""},
        {"the first again", [] {}, kMonsterJob, blob, Cp949("sprite\\몬스터\\frost_blob.act")},
        {"sprites set by other code", [&] { monster->SetSprName(Cp949("몬스터\\ice_mote.spr")); }, kMonsterJob, blob,
         Cp949("sprite\\몬스터\\frost_blob.act")},
        {"new job names",
         [&] {
             Script("function ReqJobName(id) if id == 1002 then return 'ice_mote' end error('none') end");
             GetGameState().BuildJobNameTable();
         },
         kMonsterJob, mote, Cp949("sprite\\몬스터\\ice_mote.act")},
    };
    for (const Step& step : steps) {
        step.change();
        monster->SetJobAndSex(step.job, 0, 0);
        EXPECT_EQ(monster->GetSprName() ? std::string(monster->GetSprName()) : "", step.spr) << step.what;
        EXPECT_EQ(monster->GetActName() ? std::string(monster->GetActName()) : "", step.act) << step.what;
    }

    // Files that did not load are asked for again when the resource manager
    // would try them, not before.
    Script("function ReqJobName(id) if id == 1002 then return 'late_mote' end error('none') end");
    GetGameState().BuildJobNameTable();
    monster->SetJobAndSex(kMonsterJob, 0, 0);
    EXPECT_EQ(monster->GetSprRes(), nullptr);
    for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters())
        if (const size_t at = name.find("frost_blob"); at != std::string::npos)
            dir.Write("data/" + name.substr(0, at) + "late_mote" + name.substr(at + 10), bytes);
    clock.Advance(CResMgr::kIdlePurgeMs - 1);
    monster->SetJobAndSex(kMonsterJob, 0, 0);
    EXPECT_EQ(monster->GetSprRes(), nullptr) << "the manager still answers its failure";
    clock.Advance(1);
    monster->SetJobAndSex(kMonsterJob, 0, 0);
    ASSERT_NE(monster->GetSprName(), nullptr);
    EXPECT_EQ(std::string(monster->GetSprName()), Cp949("sprite\\몬스터\\late_mote.spr"));
    ASSERT_NE(monster->GetActName(), nullptr);
    EXPECT_EQ(std::string(monster->GetActName()), Cp949("sprite\\몬스터\\late_mote.act"));
}

TEST_F(NpcTest, SpecialJobsAndStateRules) {
    // A portal launches its effect once, at its first state change while shown.
    CNpc* portal = Npc(2, 45);
    portal->SetState(CGameActor::kStand, 1);
    portal->SetState(CGameActor::kWalk, 1);
    int launched = 0;
    for (auto* e : effects.made) launched += e->effectId == 321;
    EXPECT_EQ(launched, 1);

    // An emitter relaunches its effect (its move-speed word) every interval.
    CNpc* emitter = Npc(3, 104);
    emitter->spawnWordA = 3;
    emitter->moveSpeed = 777;
    auto emitted = [&] {
        int n = 0;
        for (auto* e : effects.made) n += e->effectId == 777;
        return n;
    };
    emitter->lastEmitTime = clock.Now();
    clock.Advance(2999);
    emitter->OnProcess();
    EXPECT_EQ(emitted(), 0);
    clock.Advance(2);
    emitter->OnProcess();
    EXPECT_EQ(emitted(), 1);
    emitter->OnProcess();
    EXPECT_EQ(emitted(), 1);

    // An NPC class told to attack stays in its stand action; job 565 attacks.
    CNpc* talker = Npc(4, 50, 6);
    talker->SetState(CGameActor::kAttack, 1);
    EXPECT_EQ(talker->baseAction, 0);
    CNpc* fighter = Npc(5, 565, 6);
    fighter->SetState(CGameActor::kAttack, 1);
    EXPECT_EQ(fighter->baseAction, 16);

    // A hurt while a timed motion runs changes nothing, not even the state.
    CNpc* monster = Npc(6, kMonsterJob, 5);
    monster->SetState(CGameActor::kStand, 1);
    monster->SetTimedMotion(16, 0, 1, 16, 1, 1, 1000, 0);
    monster->SetState(CGameActor::kHurt, 1);
    EXPECT_EQ(monster->state, CGameActor::kStand);
    monster->timedMotionOn = 0;
    monster->SetState(CGameActor::kHurt, 1);
    EXPECT_EQ(monster->state, CGameActor::kHurt);
    EXPECT_EQ(monster->baseAction, 24);
}

TEST_F(NpcTest, MarksOverNpcs) {
    struct MarkHost : tal::test::FakeWorldHost {
        using FakeWorldHost::FakeWorldHost;
        bool FindNpcMark(uint32_t gid, int& kind, int& second) override {
            if (gid != 7 || markKind < 0) return false;
            kind = markKind;
            second = 0;
            return true;
        }
        int markKind = -1;
    };
    MarkHost marks(&world);
    CNpc* npc = Npc(7, 50);
    marks.markKind = 3;
    npc->UpdateMarkEffect();
    auto* mark = dynamic_cast<CMsgEffect*>(world.FindBySerial(npc->markEffect));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->baseAction, 39) << "kind 3 shows message-effect kind 39";
    npc->UpdateMarkEffect();
    EXPECT_EQ(world.FindBySerial(npc->markEffect), mark) << "the same mark stays";
    marks.markKind = 7;
    npc->UpdateMarkEffect();
    auto* other = dynamic_cast<CMsgEffect*>(world.FindBySerial(npc->markEffect));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->baseAction, 61);
    EXPECT_EQ(mark->ended, 1) << "the old mark winds down";
    marks.markKind = -1;
    npc->UpdateMarkEffect();
    EXPECT_EQ(npc->markEffect, 0u);
    EXPECT_EQ(npc->markKind, CNpc::kNoMark);
}

// The world's marked ids put a mark over NPCs and player characters alike
// while marking is on, as the companion's target does over an NPC; a shown
// mark goes once neither holds.
TEST_F(NpcTest, WorldMarksOverNpcsAndPlayerCharacters) {
    struct TargetHost : tal::test::FakeWorldHost {
        using FakeWorldHost::FakeWorldHost;
        bool IsCompanionTarget(uint32_t gid) const override { return gid == target; }
        uint32_t target = 0;
    };
    TargetHost targets(&world);
    CNpc* npc = Npc(41, 50);
    auto* pc = Spawn<CPc>(42);
    auto tick = [&] {
        clock.Advance(16);
        npc->OnProcess();
        pc->OnProcess();
        return std::pair{npc->linked[11] != 0, pc->linked[11] != 0};
    };
    using Marks = std::pair<bool, bool>;
    EXPECT_EQ(tick(), Marks(false, false));
    GetGameState().m_worldWords.markActors = 1;
    world.MarkActor(41);
    world.MarkActor(42);
    EXPECT_EQ(tick(), Marks(true, true));
    const uint64_t shown = npc->linked[11];
    EXPECT_EQ(tick(), Marks(true, true));
    EXPECT_EQ(npc->linked[11], shown) << "the same mark stays";
    GetGameState().m_worldWords.markActors = 0;
    EXPECT_EQ(tick(), Marks(false, false)) << "marking off: the world is not asked";
    targets.target = 42;
    EXPECT_EQ(tick(), Marks(false, false)) << "only an NPC shows the companion's target";
    targets.target = 41;
    EXPECT_EQ(tick(), Marks(true, false));
    targets.target = 0;
    EXPECT_EQ(tick(), Marks(false, false));
}

TEST_F(NpcTest, HiddenMonstersShowAsSilhouettesUnderStatus184) {
    CNpc* monster = Npc(8, kMonsterJob, 5);
    monster->shown = 0;
    Matrix view;
    monster->Render(view);
    EXPECT_EQ(monster->colorR, 255) << "hidden, and no status: not drawn at all";
    GetActiveStatuses().push_back({184});
    monster->Render(view);
    EXPECT_EQ(monster->colorR, 0);
    EXPECT_EQ(monster->colorA, 255) << "black, keeping its alpha";
    GetActiveStatuses().clear();
}

TEST_F(NpcTest, TheHomunculusAIReportsABrokenScriptOnceAndBacksOff) {
    tal::test::FakeCompanionAIHost ai;
    int aiBoxes = 0;
    tal::SetNoticeBoxHandler([&](const std::string& caption, const std::string&, int) {
        aiBoxes += caption == "AI.lua error";
        return 0;
    });
    ai.companionIds[0] = 9;
    ai.Add(9, 10, 10);
    dir.Write("AI/AI.lua", "function AI(id) oops(");
    CNpc* homun = Npc(9, 6001, 8);
    int loads = 0;
    for (int tick = 0; tick < 60 * 20; ++tick) {  // twenty seconds
        clock.Advance(16);
        homun->OnProcess();
        loads = 0;
        for (const auto& [id, msg] : ai.actorMsgs) loads += msg == 34;
    }
    ASSERT_TRUE(homun->companionAi.ai[0]);
    EXPECT_EQ(aiBoxes, 1) << "one report, not one per tick";
    EXPECT_GE(loads, 3);
    EXPECT_LE(loads, 6) << "loads at 0, 1, 3, 7 and 15 s";
    // Mended, it runs after the pause.
    dir.Write("AI/AI.lua", "function AI(id) TraceValue('ran') end");
    for (int tick = 0; tick < 60 * 20; ++tick) {
        clock.Advance(16);
        homun->OnProcess();
    }
    EXPECT_TRUE(homun->companionAi.ai[0]->HasState());
    EXPECT_EQ(homun->companionAi.retryDelay[0], 0u);
    EXPECT_EQ(aiBoxes, 1);
    tal::SetNoticeBoxHandler(nullptr);
}

}  // namespace

namespace {

// The gauge over the player's own companions reads the game state's values
// in place: the homunculus's HP, SP and hunger, the mercenary's HP and SP.
TEST_F(NpcTest, CompanionGaugesReadTheirCompanionsValues) {
    CGameState& state = GetGameState();
    auto& homun = state.m_companions.homun;
    auto& merc = state.m_companions.merc;
    homun.id = 901;
    merc.id = 902;
    CNpc* h = Npc(901, 6003, 8);
    CNpc* m = Npc(902, 6027, 9);
    h->ShowGauge(0, 0);
    m->ShowGauge(0, 0);
    ASSERT_NE(h->companionGauge, nullptr);
    ASSERT_NE(m->companionGauge, nullptr);
    using H = HomunculusBlock;
    using M = MercenaryBlock;
    const UIPlayerGage& hg = *h->companionGauge;
    EXPECT_EQ(hg.mode, UIPlayerGage::kThreeBars);
    EXPECT_EQ(hg.cur1, &homun.values[H::kHp]);
    EXPECT_EQ(hg.max1, &homun.values[H::kMaxHp]);
    EXPECT_EQ(hg.cur2, &homun.values[H::kSp]);
    EXPECT_EQ(hg.max2, &homun.values[H::kMaxSp]);
    EXPECT_EQ(hg.cur3, &homun.values[H::kHunger]);
    EXPECT_EQ(hg.max3, &homun.values[H::kMaxHunger]);
    const UIPlayerGage& mg = *m->companionGauge;
    EXPECT_EQ(mg.cur1, &merc.values[M::kHp]);
    EXPECT_EQ(mg.max1, &merc.values[M::kMaxHp]);
    EXPECT_EQ(mg.cur2, &merc.values[M::kSp]);
    EXPECT_EQ(mg.max2, &merc.values[M::kMaxSp]);
    homun.id = -1;
    merc.id = -1;
}

}  // namespace
