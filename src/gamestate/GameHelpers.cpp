/*
 * Answers small questions about the game state and makes small changes to it, mostly without one
 * function relying on another. The pending request ids, the selections and the pet words are
 * changed in place, and -1 stands for an unset selection or target. Questions about actors,
 * accounts and map properties are passed on to the game state host. The rest are fixed tests on
 * numbers and a conversion of map file names, which need no state.
 */
#include "3dlib/ScreenOverlays.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"

#include <algorithm>

namespace {

constexpr int kListedKind = 7;
// The distortion mode in which the screen is drawn mirrored.
constexpr uint8_t kMirroredMode = 2;

const int32_t* MapProperty(int mapKey, int property) {
    return tal::GetGameStateHost().GetMapProperty(mapKey, property);
}

}  // namespace

void CGameState::SetStartPos(int x, int y, int dir) {
    m_worldBlock.startX = x;
    m_worldBlock.startY = y;
    m_worldBlock.startDir = dir;
}

// Whatever the chosen source word holds, the stored state is reduced to 0 or 1.
void CGameState::SetShiftState(int useFirst) {
    const int32_t source = useFirst ? m_gameModeWords.shiftSource1 : m_gameModeWords.shiftSource2;
    m_identity.shiftState = source != 0 ? 1 : 0;
}

// The first pair with the id answers. A stored value of -1 can't be told from a missing id.
int CGameState::FindPairValue(int id) const {
    for (const auto& [pairId, value] : m_idPairs)
        if (pairId == id) return value;
    return -1;
}

void CGameState::AddPendingRequestId(int id) { m_clientTables.pendingRequestIds.push_back(id); }

// Takes out one occurrence. The list accepts duplicates, so an id added twice is still found by
// IsInIdList after one removal.
void CGameState::RemovePendingRequestId(int id) {
    std::list<int>& ids = m_clientTables.pendingRequestIds;
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) ids.erase(it);
}

void CGameState::ClearPendingRequestIds() { m_clientTables.pendingRequestIds.clear(); }

int CGameState::IsInIdList(int id) const {
    const std::list<int>& ids = m_clientTables.pendingRequestIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end() ? 1 : 0;
}

// The arguments run opposite to the fields: the last one resets the first selection and the first
// one the third. An argument of 0x101 resets, since its low byte is 1, while 0x100 does not.
void CGameState::ResetSelections(int c, int b, int a) {
    // Only the low byte of each argument counts.
    if ((a & 0xFF) == 1) m_selections.first = -1;
    if ((b & 0xFF) == 1) m_selections.second = -1;
    if ((c & 0xFF) == 1) m_selections.third = -1;
}

// The third selection outranks the second and the second the first. With all three unset the
// result is -1.
int CGameState::GetEffectiveId() const {
    if (m_selections.third != -1) return m_selections.third;
    if (m_selections.second != -1) return m_selections.second;
    return m_selections.first;
}

void CGameState::ResetTargets() {
    m_pet.classId = -1;
    m_pet.itemIndex = -1;
}

int CGameState::IsPlayerId(uint32_t id) const {
    // An id of 0 is refused outright, so it can't match even if the host reports 0 as the player's
    // actor.
    return id != 0 && id == tal::GetGameStateHost().GetPlayerActorId() ? 1 : 0;
}

int CGameState::IsListedIdKind7(int kind) const {
    return kind == kListedKind && tal::GetGameStateHost().IsAdminAccount(m_identity.accountId) ? 1 : 0;
}

CGameActor* CGameState::FindActor(uint32_t id) const {
    tal::GameStateHost& host = tal::GetGameStateHost();
    // Actors are asked for only while the game mode runs; at other times the result is null.
    return host.IsGameModeRunning() ? host.GetActorByAID(id) : nullptr;
}

const int32_t* CGameState::GetMapProperty7() const { return MapProperty(m_mapPropertyKey, 7); }
const int32_t* CGameState::GetMapProperty8() const { return MapProperty(m_mapPropertyKey, 8); }
const int32_t* CGameState::GetMapProperty9() const { return MapProperty(m_mapPropertyKey, 9); }
const int32_t* CGameState::GetMapProperty15() const { return MapProperty(m_mapPropertyKey, 15); }
const int32_t* CGameState::GetMapProperty16() const { return MapProperty(m_mapPropertyKey, 16); }
const int32_t* CGameState::GetMapProperty17() const { return MapProperty(m_mapPropertyKey, 17); }
const int32_t* CGameState::GetMapProperty18() const { return MapProperty(m_mapPropertyKey, 18); }
const int32_t* CGameState::GetMapProperty19() const { return MapProperty(m_mapPropertyKey, 19); }

// The number in the name is one above the flag that is asked for: 2 reads flag 1 and 3 reads flag
// 2.
int32_t CGameState::GetWorldMapFlag2() const { return tal::GetGameStateHost().GetMapKindFlag(1); }
int32_t CGameState::GetWorldMapFlag3() const { return tal::GetGameStateHost().GetMapKindFlag(2); }

bool CGameState::IsGlobalMode2() {
    // The mode counts only while at least one distortion is active.
    return g_screenOverlays.distortionCount != 0 && g_screenOverlays.distortionMode == kMirroredMode;
}

// Swaps the last three characters, so "town.gat" becomes "town.rsw". The old ending is not
// checked, so the name must end in a three-letter extension. Names of four characters or fewer
// come back unchanged.
std::string CGameState::ToRswName(const std::string& mapName) {
    std::string name = mapName;
    if (name.size() > 4) name.replace(name.size() - 3, 3, "rsw");
    return name;
}

// Fills in a value that is still 0 and leaves any other alone. Kinds 1 to 6 give 2 to 7, so kind 3
// gives 4, and every other kind gives 1. The caller's variable is changed, and the result refers
// to it.
int& CGameState::DefaultFromKind(int& value, int kind) {
    if (value == 0) value = kind >= 1 && kind <= 6 ? kind + 1 : 1;
    return value;
}

bool CGameState::IsId1285To1287(int id) { return id >= 1285 && id <= 1287; }
bool CGameState::IsId2039Or2464(int id) { return id == 2039 || id == 2464; }
// 296 lies inside the range but is left out on purpose by the last test.
bool CGameState::IsId291To303(int id) { return id >= 291 && id <= 303 && id != 296; }
bool CGameState::IsZeroOrFour(int value) { return value == 0 || value == 4; }
bool CGameState::ReturnFalse() { return false; }
