/*
 * Keeps the two shortcut bars, the two extra slots of bar 0 and the names and keys beside them,
 * and places and removes the cool-down clocks drawn over skill icons. A position on screen becomes
 * a stored slot by adding the bar's page offset and wrapping at the end. Edits through the slot
 * setters clear duplicates first, then store the new slot and announce it through the host,
 * whereas the bulk clears and ReadShortcutBar change local state only. Cool-down records hold an
 * end time and a total; clocks are made from them and later found again by their pixel position.
 */
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "script/CSkillInfo.h"

#include <algorithm>

namespace {

constexpr int kSlotsPerPage = 9;
constexpr int kPages = 4;
constexpr int kExtraSlots = 2;
constexpr const char* kNoName = "nothing";

// Bar 0 or 1; null for any other bar number.
std::array<ShortcutSlot, kShortcutBarSlots>* Bar(SkillShortcutBlocks& blocks, int bar) {
    if (bar == 0) return &blocks.bar0;
    if (bar == 1) return &blocks.bar1;
    return nullptr;
}

bool InBar(int slot) { return slot >= 0 && slot < kShortcutBarSlots; }

// Empties a slot: a skill's slot leaves the cool-down display first; the
// slot goes to the server.
int EmptySlot(std::array<ShortcutSlot, kShortcutBarSlots>& slots, int target, int cooldownSlot, int kind, int bank) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    ShortcutSlot& record = slots[static_cast<size_t>(target)];
    // Has to come before the reset, since it needs the id the slot still holds. The display goes
    // by cooldownSlot, which can differ from target when the bar's pages are shifted.
    if (kind != 0) host.RemoveCooldownSlot(record.id, cooldownSlot, false);
    record = ShortcutSlot{};
    return host.AnnounceShortcutSlot(target, bank);
}

// A bank's row offset moves a number of pages on, wrapping at 36 slots.
int Shifted(int slot, int rowOffset) {
    if (rowOffset == 0) return slot;
    const int shifted = slot + kSlotsPerPage * rowOffset;
    // Slot 30 with offset 1 gives 39, which wraps to 3. Only one turn is taken off, so a larger
    // offset can still end outside the bar; SetShortcutSlot checks for that.
    return shifted >= kShortcutBarSlots ? shifted - kShortcutBarSlots : shifted;
}

}  // namespace

// One slot takes 7 bytes: kind (1), id (4), count (2). The order must stay the same as in
// WriteShortcutSlot.
ShortcutSlot ReadShortcutSlot(tal::ByteReader& reader) {
    ShortcutSlot slot;
    slot.kind = reader.U8();
    slot.id = reader.U32();
    slot.count = reader.U16();
    return slot;
}

void WriteShortcutSlot(tal::ByteWriter& writer, const ShortcutSlot& slot) {
    writer.U8(slot.kind);
    writer.U32(slot.id);
    writer.U16(slot.count);
}

// This one empties bar 0, and ClearSkillSlots empties bar 1. Neither announces the change nor
// touches the cool-down display.
void CGameState::ClearSkillSlots2() { m_skillShortcuts.bar0.fill(ShortcutSlot{}); }

void CGameState::ClearSkillSlots() { m_skillShortcuts.bar1.fill(ShortcutSlot{}); }

void CGameState::ClearBar0ExtraSlots() { m_skillShortcuts.bar0Extra.fill(ShortcutSlot{}); }

void CGameState::ClearShortcutSkillLevels() { m_skillShortcuts.levels.fill(0); }

int CGameState::GetShortcutSkillLevel(int slot) const {
    return InBar(slot) ? m_skillShortcuts.levels[static_cast<size_t>(slot)] : 0;
}

std::string CGameState::GetShortcutItemName(int index) const {
    return InBar(index) ? m_shortcutNames[static_cast<size_t>(index)] : std::string();
}

void CGameState::SetShortcutItemName(const std::string& text, int index) {
    // A name appears once in the shown row: with row 2, slots 18 to 26 are searched and matches
    // reset. This has to precede the store below, or the sweep would wipe the name just set.
    const int row = m_shortcutMaps.nameRow;
    if (row < kPages)
        for (int i = row * kSlotsPerPage; i < (row + 1) * kSlotsPerPage; ++i)
            if (m_shortcutNames[static_cast<size_t>(i)] == text) m_shortcutNames[static_cast<size_t>(i)] = kNoName;
    if (InBar(index)) m_shortcutNames[static_cast<size_t>(index)] = text.empty() ? kNoName : text;
}

// Turns a visible position into a stored slot: visible 20 on page 2 gives 20 + 18 = 38, which
// wraps to 2. An unknown bar, or page 0, returns the position unchanged.
int CGameState::GetShortcutSlotIndex(int visible, int bar) const {
    int page = 0;
    if (bar == 0)
        page = m_skillShortcuts.bar0Page;
    else if (bar == 1)
        page = m_skillShortcuts.bar1Page;
    else
        return visible;
    if (page == 0) return visible;
    int slot = visible + kSlotsPerPage * page;
    if (slot >= kShortcutBarSlots) slot -= kShortcutBarSlots;
    return slot;
}

int CGameState::SetShortcutSlot(int kind, uint32_t id, int amount, int slot, int bank) {
    auto* slots = Bar(m_skillShortcuts, bank);
    if (!slots) return 0;
    const int page = m_shortcutMaps.nameRow;
    const int rowOffset = bank == 0 ? m_skillShortcuts.bar0Page : m_skillShortcuts.bar1Page;
    // Base is the first stored slot of the shown page, target the stored slot for the given
    // position. With page 1 and offset 3, base is 9 + 27 = 36, wrapped to 0, and position 10
    // becomes 1.
    const int base = Shifted(kSlotsPerPage * page, rowOffset);
    const int target = Shifted(slot, rowOffset);
    // A page, offset or position outside the bank names no slot.
    if (!InBar(slot) || !InBar(target)) return 0;
    // Id 0 means clear. The kind tested there is the caller's, so the cool-down display is updated
    // only if a non-zero kind is passed along.
    if (id == 0) return EmptySlot(*slots, target, slot, kind, bank);

    // What the shown page already holds of the same thing leaves it.
    tal::GameStateHost& host = tal::GetGameStateHost();
    // For a skill used by level, the level is part of its identity: levels 3 and 5 can share a
    // page. For others, the same id and kind is a duplicate whatever the amount.
    const bool byLevel = IsLevelUseSkill(static_cast<int>(id));
    // The sweep runs before the new slot is stored, because target may lie on this page and would
    // otherwise be wiped as its own duplicate.
    for (int i = base; i < base + kSlotsPerPage && InBar(i); ++i) {
        ShortcutSlot& other = (*slots)[static_cast<size_t>(i)];
        if (other.id != id || other.kind != kind || (byLevel && other.count != amount)) continue;
        // The display wants the unshifted position, the announcement the stored one: on page 1,
        // the fifth slot is 9 + 4 = 13 here, while i starts from the shifted base.
        if (other.kind != 0) host.RemoveCooldownSlot(other.id, kSlotsPerPage * page + (i - base), true);
        other = ShortcutSlot{};
        host.AnnounceShortcutSlot(i, bank);
    }
    (*slots)[static_cast<size_t>(target)] = {static_cast<uint8_t>(kind), id, static_cast<uint16_t>(amount)};
    return host.AnnounceShortcutSlot(target, bank);
}

int CGameState::SetExtraShortcutSlot(int kind, uint32_t id, int amount, int index) {
    if (index < 0 || index >= kExtraSlots) return 0;
    tal::GameStateHost& host = tal::GetGameStateHost();
    for (int e = 0; e < kExtraSlots; ++e) {
        ShortcutSlot& held = m_skillShortcuts.bar0Extra[static_cast<size_t>(e)];
        const bool same = held.id == id && held.count == amount && held.kind == kind;
        // Cleared on a full match, or on the id alone when the held skill is not used by level.
        // Both extra slots are checked, so moving a skill from one to the other leaves no copy.
        if (!same && !(held.id == id && !IsLevelUseSkill(static_cast<int>(held.id)))) continue;
        held = ShortcutSlot{};
        host.AnnounceShortcutSlot(kShortcutBarSlots + e, 0);
    }
    ShortcutSlot& slot = m_skillShortcuts.bar0Extra[static_cast<size_t>(index)];
    slot = id == 0 ? ShortcutSlot{} : ShortcutSlot{static_cast<uint8_t>(kind), id, static_cast<uint16_t>(amount)};
    // The extra slots are numbered on from the end of bar 0: index 0 is announced as 36 and index
    // 1 as 37.
    return host.AnnounceShortcutSlot(kShortcutBarSlots + index, 0);
}

void CGameState::SetShortcutSlotName(const std::string& name, int32_t key, int slot) {
    const int first = kSlotsPerPage * m_shortcutMaps.nameRow;
    for (int i = first; i < first + kSlotsPerPage && InBar(i); ++i) {
        // Name and key must both match before an entry is dropped, so the same name under another
        // key stays.
        if (m_shortcutNames[static_cast<size_t>(i)] != name || m_shortcutKeys[static_cast<size_t>(i)] != key) continue;
        m_shortcutNames[static_cast<size_t>(i)] = kNoName;
        m_shortcutKeys[static_cast<size_t>(i)] = 0;
    }
    if (!InBar(slot)) return;
    m_shortcutNames[static_cast<size_t>(slot)] = name.empty() ? kNoName : name;
    // An emptied slot also loses its key, so no old key stays behind the placeholder name.
    m_shortcutKeys[static_cast<size_t>(slot)] = name.empty() ? 0 : key;
}

void CGameState::SetShortcutSlotKey(int32_t key, int slot) {
    if (InBar(slot)) m_shortcutKeys[static_cast<size_t>(slot)] = key;
}

void CGameState::ClearShortcutKeys() { m_shortcutKeys.fill(0); }

// Empties the guild skill slots of both bars without asking whether the player is still in a
// guild; the caller decides when that applies.
void CGameState::RefreshSkillSlots() {
    for (int bar = 0; bar < 2; ++bar) {
        auto& slots = *Bar(m_skillShortcuts, bar);
        for (int i = 0; i < kShortcutBarSlots; ++i) {
            const ShortcutSlot& s = slots[static_cast<size_t>(i)];
            // Guild skills stop working with the guild membership.
            if (s.id != 0 && s.kind != 0 && IsGuildSkill(static_cast<int>(s.id)))
                EmptySlot(slots, i, i, s.kind, bar);
        }
    }
}

ShortcutSlot CGameState::GetShortcutSlot(int bar, int n) const {
    // Numbers 36 and 37 reach the extra slots, on bar 0 only. Other numbers or bars out of range
    // give an empty slot.
    if (bar == 0 && n >= kShortcutBarSlots && n < kShortcutBarSlots + kExtraSlots)
        return m_skillShortcuts.bar0Extra[static_cast<size_t>(n - kShortcutBarSlots)];
    if (!InBar(n)) return ShortcutSlot{};
    if (bar == 0) return m_skillShortcuts.bar0[static_cast<size_t>(n)];
    if (bar == 1) return m_skillShortcuts.bar1[static_cast<size_t>(n)];
    return ShortcutSlot{};
}

bool CGameState::ReadShortcutBar(int bar, tal::ByteReader& reader) {
    if (bar != 0 && bar != 1) return false;
    // Filled locally and copied over only after the reader reports success, so a packet that is
    // too short leaves the bars as they were. Bar 0 needs 38 slots of 7 bytes, 266 in all; bar 1
    // needs 252.
    std::array<ShortcutSlot, kShortcutBarSlots> slots{};
    for (ShortcutSlot& slot : slots) slot = ReadShortcutSlot(reader);
    std::array<ShortcutSlot, kExtraSlots> extra{};
    if (bar == 0)
        for (ShortcutSlot& slot : extra) slot = ReadShortcutSlot(reader);
    if (!reader.Ok()) return false;
    if (bar == 0) {
        m_skillShortcuts.bar0 = slots;
        m_skillShortcuts.bar0Extra = extra;
    } else {
        m_skillShortcuts.bar1 = slots;
    }
    return true;
}

int CGameState::GetShortcutPageOffset(int set) const {
    if (set == 0) return m_skillShortcuts.bar0Page;
    if (set == 1) return m_skillShortcuts.bar1Page;
    return 0;
}

void CGameState::SetShortcutPageOffset(int set, int offset) {
    if (set == 0) m_skillShortcuts.bar0Page = offset;
    if (set == 1) m_skillShortcuts.bar1Page = offset;
}

namespace {

constexpr int kShortcutClockLeft = 16;
constexpr int kShortcutClockTop = 4;
constexpr int kShortcutClockColumn = 29;
constexpr int kShortcutClockRow = 33;
constexpr int32_t kShortcutSharedCooldown = 9999;
constexpr int32_t kShortcutCommonCooldown = 577;

// The pointer leads into the vector, so it must not be kept across a call that adds or removes
// records.
CooldownRecord* ShortcutFindCooldown(std::vector<CooldownRecord>& list, int32_t skillId) {
    for (CooldownRecord& record : list)
        if (record.skillId == skillId) return &record;
    return nullptr;
}

}  // namespace

// Works the slot out from the clock's pixel position: x 74 and y 37 give column 58 / 29 = 2 and
// row 33 / 33 = 1, so slot 2 + 9 = 11.
int BarClockSlot(const CCooltimer& clock) {
    const int column = (clock.x - kShortcutClockLeft) / kShortcutClockColumn;
    const int row = (clock.y - kShortcutClockTop) / kShortcutClockRow;
    return column + kSlotsPerPage * row;
}

bool CooldownRunning(const CooldownRecord& record, uint32_t now) {
    // The signed difference keeps working when the timer wraps: an end time of 5 seen from
    // 0xFFFFFFFB is 10 ahead, so still running. An end time equal to now counts as finished.
    return static_cast<int32_t>(static_cast<uint32_t>(record.endTime) - now) > 0;
}

void PruneCooldowns(uint32_t now) {
    // The clocks are held inside their record, so they go with it.
    std::erase_if(GetGameState().m_cooldowns, [now](const CooldownRecord& r) { return !CooldownRunning(r, now); });
}

// Besides its own skill, id 577 covers skills that are not homunculus ones, and 9999 covers
// homunculus and mercenary ones. A mercenary skill is thus covered by both.
bool CooldownCovers(int32_t cooldownId, int32_t skillId) {
    if (cooldownId == skillId) return true;
    if (cooldownId == kShortcutCommonCooldown) return !CGameState::IsHomunSkill(skillId);
    return cooldownId == kShortcutSharedCooldown &&
           (CGameState::IsHomunSkill(skillId) || CGameState::IsMercenarySkill(skillId));
}

int AddSlotClocks(const CooldownRecord& record, const std::vector<SkillIconSlot>& icons,
                     std::list<CCooltimer>& clocks) {
    int made = 0;
    // Worked back from the end: an end time of 12000 with a total of 5000 gives a start of 7000.
    // Unsigned arithmetic lets this wrap with the timer.
    const uint32_t start = static_cast<uint32_t>(record.endTime) - static_cast<uint32_t>(record.total);
    for (const SkillIconSlot& icon : icons) {
        if (!CooldownCovers(record.skillId, icon.skillId)) continue;
        // An icon position that already has a clock in this list gets no second one, so calling
        // again for the same icons adds nothing and returns 0.
        const bool held = std::any_of(clocks.begin(), clocks.end(),
                                      [&icon](const CCooltimer& c) { return c.x == icon.x && c.y == icon.y; });
        if (held) continue;
        clocks.emplace_back(icon.slot, icon.x, icon.y, record.total, start, 0, 0);
        ++made;
    }
    return made;
}

bool CGameState::RemoveBarClock(int32_t skillId, int slot, bool onlyRunning) {
    CooldownRecord* record = ShortcutFindCooldown(m_cooldowns, skillId);
    // The skill's own record comes first; only a homunculus or mercenary skill without one falls
    // back to the shared record 9999. The common record 577 is not tried.
    if (!record && (IsHomunSkill(skillId) || IsMercenarySkill(skillId)))
        record = ShortcutFindCooldown(m_cooldowns, kShortcutSharedCooldown);
    if (!record || (onlyRunning && !CooldownRunning(*record, CooltimerNow()))) return false;
    auto& clocks = record->shortcutClocks;
    // Matches by the slot computed from the clock's position, so slot must be a position on the
    // visible bar.
    const auto it = std::find_if(clocks.begin(), clocks.end(), [slot](const CCooltimer& c) { return BarClockSlot(c) == slot; });
    if (it == clocks.end()) return false;
    // Only this one clock goes; the cool-down record and its end time remain.
    clocks.erase(it);
    return true;
}
