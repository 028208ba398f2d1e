// Equipment, skill-window and script helpers of the game state: costume
// items taken off, the view kind of two weapons, skill window refreshes,
// compose slots given back, the hot-key reset and the skill tree rebuilt
// along the job's inheritance.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kComposeWindow = 264;
using tal::gamestate::kMsgRebuild;
using tal::gamestate::kMsgRefresh;
using tal::gamestate::kParamChangeWindow;
using tal::gamestate::kAmmunitionLocation;
using tal::gamestate::kUnequippedMsg;
using tal::gamestate::kUnequippedColour;
using tal::gamestate::kEquipLineKind;
constexpr size_t kEmotionTexts = 10;

// The view kind depends only on these classes, so two ids in the same class are interchangeable
// for GetDualWeaponViewKind.
enum class WeaponClass { A, B, C, Other };

// Both ends of a range count, so 1100 and 1149 are A while 1150 is Other. The ranges do not
// overlap, so the order of the tests does not matter. Id 0, an empty hand, falls to Other.
WeaponClass ClassOf(int id) {
    auto in = [id](int first, int last) { return id >= first && id <= last; };
    if (in(1100, 1149) || in(13400, 13499) || in(500000, 509999)) return WeaponClass::A;
    if (in(1200, 1249) || in(13000, 13099) || in(28700, 28899) || in(510000, 519999)) return WeaponClass::B;
    if (in(1300, 1349) || in(520000, 529999)) return WeaponClass::C;
    return WeaponClass::Other;
}

}  // namespace

// An empty right hand is swapped away first, so a lone weapon is judged the same in either hand:
// (0, 1201) becomes (1201, 0), B with Other, and gives 1. A with B gives 28 in both orders. Two
// empty hands give 0.
int GetDualWeaponViewKind(int rightItemId, int leftItemId) {
    if (rightItemId == 0) std::swap(rightItemId, leftItemId);
    const WeaponClass a = ClassOf(rightItemId), b = ClassOf(leftItemId);
    switch (a) {
    case WeaponClass::A: return b == WeaponClass::A ? 26 : b == WeaponClass::B ? 28 : b == WeaponClass::C ? 30 : 2;
    case WeaponClass::B: return b == WeaponClass::A ? 28 : b == WeaponClass::B ? 25 : b == WeaponClass::C ? 29 : 1;
    case WeaponClass::C: return b == WeaponClass::C ? 27 : 6;
    default: return 0;
    }
}

// Ammunition has no costume record here, so its location only resets the ammo index. The windows
// are refreshed and true is returned even when nothing was worn at the location.
bool CGameState::UnequipCostumeLocation(int32_t location) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (location == kAmmunitionLocation) {
        SetAmmoIndex(0);
    } else {
        std::array<int, 3> slots;
        GetSlotsOfLocation(location, slots);
        // A slot that holds nothing puts no empty record into the inventory.
        if (slots[0] >= 0 && slots[0] < 10 && m_tenSlotSets.costume[slots[0]].index != 0) {
            // A copy is needed because the loop below clears the slot this record comes from.
            ItemInfo item = m_tenSlotSets.costume[slots[0]];
            host.PrintChatLine(item.GetDisplayName() + MsgStr(kUnequippedMsg), kUnequippedColour, kEquipLineKind);
            // Reset before the item is added, so that the inventory record is not marked as worn.
            item.wearState = 0;
            AddInventoryItem(item, true);
            // One item can fill up to three slots. Only the first slot's record went to the
            // inventory; the others are just emptied, which keeps the item from being returned
            // more than once.
            for (int s : slots)
                if (s >= 0 && s < 10) m_tenSlotSets.costume[s].Clear();
        }
    }
    RefreshEquipWindows();
    host.SendWindowMsg(kParamChangeWindow, kMsgRefresh);
    return true;
}

// False needs at least ten entries in both lists and the first ten equal. An entry missing on
// either side counts as a change: with ten texts and nine saved ones, i = 9 finds no copy and the
// answer is true.
bool CGameState::EmotionHotkeysChanged() const {
    const std::vector<std::string>& texts = m_pingAndEmotions.emotionKeys;
    const std::vector<std::string>& saved = m_pingAndEmotions.savedEmotionKeys;
    if (saved.empty()) return true;
    for (size_t i = 0; i < kEmotionTexts; ++i) {
        const std::string* text = i < texts.size() ? &texts[i] : nullptr;
        const std::string* copy = i < saved.size() ? &saved[i] : nullptr;
        if (!text || !copy || *text != *copy) return true;
    }
    return false;
}

void CGameState::RefreshHomunSkillWindows() { tal::GetGameStateHost().RedrawHomunSkillWindows(); }

void CGameState::RefreshMercenarySkillWindows() { tal::GetGameStateHost().RedrawMercSkillWindows(); }

void CGameState::RefreshSkillWindows() { tal::GetGameStateHost().RedrawSkillWindows(); }

void CGameState::ReturnComposeItem(int32_t index, int32_t count) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    for (ItemInfo& slot : m_mailAttachments.items) {
        // A slot given back in full keeps its index with a count of 0, so the count is tested as
        // well as the index.
        if (slot.count == 0 || slot.index != index) continue;
        const int32_t held = slot.count;
        // The slot briefly holds the returned amount, because AddInventoryItem takes the whole
        // record. With 10 held and 3 returned, the inventory receives 3 and the slot is left with
        // 7.
        slot.count = count;
        AddInventoryItem(slot, false);
        slot.count = held - count;
        host.RefreshItemWindows();
        break;
    }
    host.SendWindowMsg(kComposeWindow, kMsgRebuild);
}

bool CGameState::ResetHotKeys() {
    CallLuaFunction(GetLuaMgr(), "ResetTheHotKey", "dddd", 2, 132, 192, 18);
    // The answer is that of this second call alone.
    return CallLuaFunction(GetLuaMgr(), "ResetTheHotKey", "dddd", 2, 135, 36, 18);
}

void CGameState::InitSkillTreeView() {
    int depth = -1;
    // Leaving before anything is cleared keeps the present tree when the script call fails or
    // leaves depth at -1.
    if (!CallLuaFunction(GetLuaMgr(), "GetInheritJob", "d>d", m_identity.job, &depth) || depth == -1) return;
    CPlayerSkillBundle& bundle = m_skillLists.playerSkills;
    bundle.ClearTabs();
    bundle.ClearOutsideSkills();
    bundle.ResetLevelChanges();
    // Runs from the deepest level down to 1, so the script receives the jobs in that order.
    for (int level = depth; level >= 1; --level) {
        const int job = GetJobInheritValue(level);
        int kind = 1;
        // Tested before the group check, so these cases get kind 0 even for a job that would
        // otherwise get 2.
        if (job == 0 || GetJobInheritValue(level + 1) == 0 || job == 4218 || job == 4220)
            kind = 0;
        else if (IsJobGroupA(job) || (job >= 4239 && job <= 4242))
            kind = 2;
        CallLuaFunction(GetLuaMgr(), "InitSkillTreeView", "dd", job, kind);
    }
    // A list that came before the tree was made gives the new tree its levels.
    const std::list<CSkillInfo> owned = bundle.m_skills;
    // Walks a copy, so changes UpdateSkill makes to the bundle's own list cannot disturb the loop.
    for (const CSkillInfo& skill : owned) UpdateSkill(skill, false, true);
}

// Overwrites the first pair with this id and appends one only when none is found, so repeated
// calls for an actor do not grow the list.
void CGameState::SetActorTimer(int32_t actorId, int32_t value) {
    for (auto& [id, held] : m_idPairs) {
        if (id != actorId) continue;
        held = value;
        return;
    }
    m_idPairs.emplace_back(actorId, value);
}

// A kind outside 0 to 2 is ignored, which keeps the write inside the array.
void CGameState::SetPlayerLookValue(int32_t value, int kind) {
    if (kind >= 0 && kind < 3) m_looks.playerLookValues[static_cast<size_t>(kind)] = value;
}

// A failed script call reads as "not an accessory", whatever the flag holds.
bool CGameState::IsPetAccessory(int itemId) {
    bool accessory = false;
    return CallLuaFunction(GetLuaMgr(), "IsPetAccessory", "d>b", itemId, &accessory) && accessory;
}
