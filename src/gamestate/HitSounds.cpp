// The wave files played when an actor is struck.
#include "gamestate/CGameState.h"
#include "gamestate/JobRanges.h"
#include "script/LuaCall.h"

#include <cstdlib>

namespace {

const char* const kNormalHits[] = {"_enemy_hit_normal1.wav", "_enemy_hit_normal2.wav", "_enemy_hit_normal3.wav",
                                   "_enemy_hit_normal4.wav"};
const char* const kFistHits[] = {"_hit_fist1.wav", "_hit_fist2.wav", "_hit_fist3.wav", "_hit_fist4.wav"};

}  // namespace

// Fills every slot with the cloth sound first, so a job in neither list below keeps it. The table
// holds bare pointers, which is fine for string literals because they live as long as the program.
void CGameState::BuildBodyHitSoundTable() {
    std::vector<const char*>& armour = m_lookNames.hitSounds.armour;
    armour.assign(kJobSlotCount, "player_clothes.wav");
    // Job ids run past 4000, so JobSlot turns them into table positions; the raw id must not be
    // used as an index.
    for (int job : {1, 7, 14, 15, 4002, 4008, 4015, 4016, 4024, 4030, 4037, 4038, 4047, 4048, 4051, 4054, 4060,
                    4066, 4070, 4073, 4077, 4226, 4238, 4239, 4241})
        armour[size_t(JobSlot(job))] = "player_metal.wav";
    for (int job : {3, 6, 11, 12, 17, 19, 20, 24, 25, 4004, 4007, 4012, 4013, 4018, 4020, 4021, 4026, 4029, 4034,
                    4035, 4040, 4042, 4043, 4046, 4050, 4056, 4059, 4062, 4065, 4068, 4069, 4072, 4075, 4076, 4079,
                    4211, 4212, 4222, 4223, 4224, 4225, 4228, 4229})
        armour[size_t(JobSlot(job))] = "player_wooden_male.wav";
}

// Weapon classes the scripts name no sound for hit with the mace's.
void CGameState::BuildWeaponHitSoundTable() {
    std::vector<std::string>& sounds = m_lookNames.hitSounds.weapon;
    sounds.assign(kWeaponClassCount, "_hit_mace.wav");
    for (int cls = 0; cls < kWeaponClassCount; ++cls) {
        std::string name;
        // A failed call or an empty answer leaves the mace default in place.
        if (CallLuaFunction(GetLuaMgr(), "ReqWeaponHitWaveName", "d>s", cls, &name) && !name.empty())
            sounds[size_t(cls)] = name;
    }
}

// Class -1 draws one of the four normal hits and needs no table. Other classes give null until
// BuildWeaponHitSoundTable has run. The pointer may lead into a string of that table, so it must
// not be kept across a rebuild.
const char* CGameState::WeaponHitSound(int cls) {
    if (cls == -1) return kNormalHits[std::rand() % 4];
    const std::vector<std::string>& weapon = m_lookNames.hitSounds.weapon;
    // The unsigned cast lets one test catch both ends: -2 becomes 4294967294 and fails the size
    // check.
    if (weapon.empty() || static_cast<unsigned>(cls) >= weapon.size()) return nullptr;
    const int drawn = GetDisplayJob();
    // These two displayed jobs are tested before the fist case, so class 0 gives them the table's
    // sound instead of a random fist hit.
    if (drawn == 4046 || drawn == 4225) return weapon[size_t(cls)].c_str();
    if (cls == 0) return kFistHits[std::rand() % 4];
    return weapon[size_t(cls)].c_str();
}

const char* CGameState::GetHitSoundNameByJob(int job) {
    using tal::looks::In;
    // Negative jobs and these ranges are answered by weapon class and never reach the armour
    // table.
    if (job < 0 || In(job, {{31, 999}, {1001, 3998}, {20021, 31999}})) return WeaponHitSound(GetRealWeaponId(-1));
    // Ids past the last slot have no armour of their own.
    const int slot = CheckedJobSlot(job);
    const std::vector<const char*>& armour = m_lookNames.hitSounds.armour;
    // Also covers a table that is not built yet: its size is 0, so every slot gives null.
    if (slot < 0 || size_t(slot) >= armour.size()) return nullptr;
    return armour[size_t(slot)];
}

const char* CGameState::GetHitSoundNameByWeapon(int item) { return WeaponHitSound(GetRealWeaponId(item)); }

// Kinds 3 and 4 choose between two sounds of their own; any other value falls back to the four
// normal hits.
const char* CGameState::GetEnemyHitSoundName(int kind) {
    if (kind == 3) return std::rand() % 2 ? "_enemy_hit_fire2.wav" : "_enemy_hit_fire1.wav";
    if (kind == 4) return std::rand() % 2 ? "_enemy_hit_wind2.wav" : "_enemy_hit_wind1.wav";
    return kNormalHits[std::rand() % 4];
}
