#pragma once
// A map for the character tests: the actor test map with the synthetic
// character sprites of sprtool in its data folder, the game state's name
// tables built from the client's words, and the script functions the
// character drawing asks (invented headgear, weapon and monster names).
#include "ActorFixture.h"
#include "CharacterSprites.h"
#include "actor/ActorRecords.h"
#include "actor/CNpc.h"
#include "actor/CPc.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "support/Cp949.h"

#include <lua.hpp>

#include <memory>
#include <string>

namespace tal::test {

class CharacterTest : public ActorTest {
protected:
    // The monster job of the fixtures and its invented sprite name.
    static constexpr int kMonsterJob = 1002;
    // The headgear and weapon views the fixtures draw.
    static constexpr int kCapView = 5;
    static constexpr int kBladeView = 1;

    void SetUp() override {
        ActorTest::SetUp();
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
        CGameState& game = GetGameState();
        game.m_luaMgr = std::make_unique<CLuaMgr>();
        game.m_luaMgr->Init();
        Script(tal::tools::CharacterScript());
        game.BuildJobNameTableKR();
        game.BuildJobNameTable();
    }

    void TearDown() override {
        ActorTest::TearDown();
        GetGameState().CloseLuaMgr();
    }

    void Script(const std::string& code) {
        ASSERT_EQ(luaL_dostring(GetGameState().m_luaMgr->GetState(), code.c_str()), 0) << code;
    }

    // A monster of the fixtures' job standing on a cell.
    CNpc* Monster(uint32_t gid, int x = 10, int y = 10) {
        auto* m = Spawn<CNpc>(gid);
        m->SetJobAndSex(kMonsterJob, 0, 0);
        m->objectType = 5;
        m->SendMsg(nullptr, 61, x, y);
        m->SetState(CGameActor::kStand, 1);
        return m;
    }

    // A skill hit record of a caster's message 37 without a hit cell, with
    // the plain attack motion and hurt times.
    static SkillHitRecord SkillHit(int skill, int type, uint32_t target, int level, int count, int damage) {
        SkillHitRecord r;
        r.words[0] = skill;
        r.words[1] = damage;
        r.words[2] = type;
        r.words[3] = static_cast<int32_t>(target);
        r.words[5] = level;
        r.words[6] = count;
        r.words[7] = r.words[8] = -1;
        r.words[9] = 432;
        r.words[10] = 288;
        return r;
    }

    // A novice with the cap and the blade, of the hair style the fixtures
    // have for the sex (male 1, female 2).
    template <typename T = CPc>
    T* SpawnCharacter(uint32_t gid, int sex = 1) {
        auto* pc = Spawn<T>(gid);
        pc->SetLooks(0, sex, sex == 1 ? 1 : 2, kBladeView, 0, 0, kCapView, 0, 0, 0, 0);
        return pc;
    }
};

}  // namespace tal::test
