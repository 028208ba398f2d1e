/*
 * Checks which sound file name CGameState gives for a hit, by the job of the one hit, by the
 * weapon class and by the element. The body and weapon tables must be built before the job and
 * weapon lookups, and the weapon table takes its names from Lua functions that the test defines
 * first.
 */
#include "gamestate/LookTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tal::test::LookTest;

// A null name counts as no match, so a missing sound fails the expectation and does not crash the
// test.
bool StartsWith(const char* text, const char* prefix) {
    return text && std::string(text).rfind(prefix, 0) == 0;
}

TEST_F(LookTest, ArmourSoundsByJob) {
    state->BuildBodyHitSoundTable();
    // Job 32000 has a sound although it is larger than the table, so a job number is not always
    // the place in it; 32001 is the first without one.
    EXPECT_EQ(state->m_lookNames.hitSounds.armour.size(), 28051u);
    struct Case {
        int job;
        const char* sound;
    } cases[] = {{7, "player_metal.wav"},         {4241, "player_metal.wav"},
                 {4004, "player_wooden_male.wav"}, {4224, "player_wooden_male.wav"},
                 {4001, "player_clothes.wav"},      {1000, "player_clothes.wav"},
                 {20020, "player_clothes.wav"},     {32000, "player_clothes.wav"},
                 {32001, nullptr},                  {1 << 30, nullptr}};
    for (const Case& c : cases) {
        const char* sound = state->GetHitSoundNameByJob(c.job);
        if (c.sound)
            EXPECT_STREQ(sound, c.sound) << c.job;
        else
            EXPECT_EQ(sound, nullptr) << c.job;
    }
}

TEST_F(LookTest, WeaponSoundsFollowTheWeaponRule) {
    state->BuildBodyHitSoundTable();
    Script(R"(
        function ReqWeaponHitWaveName(n) if n == 2 then return "_hit_sword.wav" end if n == 3 then return "" end error("x") end
        function GetRealWeaponId(n) if n == 1201 then return 2 end if n == 9 then return -1 end return n end
    )");
    // Weapon 1201 becomes 2, whose name the script gives. For 3 the script's name is empty and the
    // mace sound steps in, while 9 becomes -1 and gets the normal enemy hit.
    state->BuildWeaponHitSoundTable();
    EXPECT_STREQ(state->GetHitSoundNameByWeapon(1201), "_hit_sword.wav");
    EXPECT_STREQ(state->GetHitSoundNameByWeapon(3), "_hit_mace.wav");
    EXPECT_TRUE(StartsWith(state->GetHitSoundNameByWeapon(9), "_enemy_hit_normal"));
    EXPECT_TRUE(StartsWith(state->GetHitSoundNameByWeapon(0), "_hit_fist"));
    for (int cls : {105, 1000, -2, -1000}) EXPECT_EQ(state->GetHitSoundNameByWeapon(cls), nullptr) << cls;

    // With these jobs the bare hand sounds like a mace. The job is read at the lookup, so the
    // table needs no rebuild.
    state->m_identity.job = 4046;
    EXPECT_STREQ(state->GetHitSoundNameByWeapon(0), "_hit_mace.wav");
    state->m_identity.job = 4225;
    EXPECT_STREQ(state->GetHitSoundNameByWeapon(0), "_hit_mace.wav");
}

TEST_F(LookTest, MonstersSoundLikeTheUnarmedAttacker) {
    state->BuildBodyHitSoundTable();
    Script("function GetRealWeaponId(n) return n end");
    state->BuildWeaponHitSoundTable();
    for (int job : {1002, 31, -4, 25000}) EXPECT_TRUE(StartsWith(state->GetHitSoundNameByJob(job), "_enemy_hit_normal")) << job;
}

TEST_F(LookTest, WeaponSoundsBeforeTheTableIsBuilt) {
    EXPECT_EQ(state->GetHitSoundNameByWeapon(2), nullptr);
    EXPECT_EQ(state->GetHitSoundNameByJob(7), nullptr);
}

TEST(HitSounds, ElementalHits) {
    // Repeated because only the start of the name is fixed here; the ending may differ between
    // calls.
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(StartsWith(CGameState::GetEnemyHitSoundName(3), "_enemy_hit_fire"));
        EXPECT_TRUE(StartsWith(CGameState::GetEnemyHitSoundName(4), "_enemy_hit_wind"));
        EXPECT_TRUE(StartsWith(CGameState::GetEnemyHitSoundName(-1), "_enemy_hit_normal"));
    }
}

}  // namespace
