/*
 * Keeps one number per skill id and sorts ids into player, homunculus, mercenary and guild by
 * fixed ranges. Each companion or guild table is a vector indexed by the id minus the first id of
 * its range, and player values live in the skill bundle. InitSkillValueTables gives the tables
 * their size; while a table is empty, its reads give 0 and its writes do nothing. The remaining
 * functions compare actor and job ids and clear companion status words.
 */
#include "gamestate/CGameState.h"

#include <algorithm>

namespace {

constexpr int kFirstHomunSkill = 8000;
constexpr int kLastHomunSkill = 8044;
// Mercenary ids form two inclusive ranges with a gap from 8242 to 8399.
constexpr int kFirstMercSkill = 8200;
constexpr int kLastMercSkillLow = 8241;
constexpr int kFirstMercSkillHigh = 8400;
constexpr int kLastMercSkill = 8457;
constexpr int kFirstGuildSkill = 10000;
constexpr int kLastGuildSkill = 10019;

// The table entry of an id counted from first; null outside the table, so
// no id from a packet reaches past it.
template <typename Vector>
auto* Entry(Vector& table, int skillId, int first) {
    // Subtracts in 64 bits so that a very low id can't overflow. Id 8241 counted from 8200 gives
    // index 41.
    const int64_t index = int64_t{skillId} - first;
    return index >= 0 && index < static_cast<int64_t>(table.size()) ? &table[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void CGameState::InitSkillValueTables() {
    m_skillValues.guildSkillLevels.assign(kLastGuildSkill - kFirstGuildSkill + 1, 0);
    m_skillValues.homunSkillValues.assign(kLastHomunSkill - kFirstHomunSkill + 1, 0);
    // One table spans both mercenary ranges and the gap: 8457 - 8200 + 1 = 258 entries.
    m_skillValues.mercSkillValues.assign(kLastMercSkill - kFirstMercSkill + 1, 0);
    m_skillLists.playerSkills.ResetSkillValues();
}

int CGameState::GetSkillValue(int skillId) const {
    // The player's table comes first, so an id below its size never reaches the checks after it.
    // Mercenary ids have no branch here; GetAnySkillValue sends them to their own table.
    if (skillId >= 1 && skillId < CPlayerSkillBundle::kSkillTableSize)
        return m_skillLists.playerSkills.GetSkillValue(skillId);
    if (IsHomunSkill(skillId)) return GetHomunSkillValue(skillId);
    // The guild table starts at 10000, which itself reads 0.
    if (skillId > kFirstGuildSkill)
        if (const int* v = Entry(m_skillValues.guildSkillLevels, skillId, kFirstGuildSkill)) return *v;
    return 0;
}

int CGameState::GetHomunSkillValue(int skillId) const {
    const int* v = Entry(m_skillValues.homunSkillValues, skillId, kFirstHomunSkill);
    return v ? *v : 0;
}

void CGameState::SetHomunSkillValue(int skillId, int value) {
    if (int* v = Entry(m_skillValues.homunSkillValues, skillId, kFirstHomunSkill)) *v = value;
}

// Checks the table's bounds, not IsMercenarySkill, so an id in the gap such as 8300 has an entry
// too.
int CGameState::GetMercenarySkillValue(int skillId) const {
    const int* v = Entry(m_skillValues.mercSkillValues, skillId, kFirstMercSkill);
    return v ? *v : 0;
}

void CGameState::SetMercenarySkillValue(int skillId, int value) {
    if (int* v = Entry(m_skillValues.mercSkillValues, skillId, kFirstMercSkill)) *v = value;
}

int CGameState::GetAnySkillValue(int skillId) const {
    if (IsHomunSkill(skillId)) return GetHomunSkillValue(skillId);
    if (IsMercenarySkill(skillId)) return GetMercenarySkillValue(skillId);
    return GetSkillValue(skillId);
}

bool CGameState::IsHomunSkill(int skillId) { return skillId >= kFirstHomunSkill && skillId <= kLastHomunSkill; }

bool CGameState::IsMercenarySkill(int skillId) {
    return (skillId >= kFirstMercSkill && skillId <= kLastMercSkillLow) ||
           (skillId >= kFirstMercSkillHigh && skillId <= kLastMercSkill);
}

bool CGameState::IsGuildSkill(int skillId) { return skillId >= kFirstGuildSkill && skillId <= kLastGuildSkill; }

// A homunculus id of -1 means there is none, so without the first test -1 would match.
bool CGameState::IsOwnHomun(int id) const { return id != -1 && id == m_companions.homun.id; }

bool CGameState::IsOwnMercenary(int id) const { return id != -1 && id == m_companions.merc.id; }

bool CGameState::IsCompanionId(int id) const {
    return id != -1 && (id == m_companions.homun.id || id == m_companions.merc.id || id == m_pet.id ||
                        id == m_companions.otherCompanionId);
}

bool CGameState::IsCompanionId3(int id) const { return id != -1 && id == m_pet.id; }

bool CGameState::IsId6001To6052(int job) { return job >= 6001 && job <= 6052; }
bool CGameState::IsId6018To6052(int job) { return job >= 6018 && job <= 6052; }
// Leaves out 6017 to 6047.
bool CGameState::IsId6001To6016Or6048To6052(int job) { return (job >= 6001 && job <= 6016) || IsId6048To6052(job); }
bool CGameState::IsId6048To6052(int job) { return job >= 6048 && job <= 6052; }

// Zeroes values 21 to 26 only; HP, level and the last warned hunger at 30 stay.
void CGameState::ClearHomunStatus() {
    auto first = m_companions.homun.values.begin() + HomunculusBlock::kClearedFirst;
    std::fill(first, first + 6, 0);
}

// Zeroes values 19 to 24 of the mercenary's 27.
void CGameState::ClearMercenaryStatus() {
    auto first = m_companions.merc.values.begin() + MercenaryBlock::kClearedFirst;
    std::fill(first, first + 6, 0);
}
