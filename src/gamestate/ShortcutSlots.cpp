#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "script/CSkillInfo.h"

#include <algorithm>

namespace {

constexpr int kSlotsPerPage = 9;
constexpr int kPages = 4;
constexpr int kExtraSlots = 2;
constexpr uint32_t kFirstGuildSkill = 10000;
constexpr uint32_t kLastGuildSkill = 10019;
constexpr const char* kNoName = "nothing";

// Bar 0 or 1; null for any other bar number.
std::array<ShortcutSlot, kShortcutBarSlots>* Bar(SkillShortcutBlocks& blocks, int bar) {
    if (bar == 0) return &blocks.bar0;
    if (bar == 1) return &blocks.bar1;
    return nullptr;
}

bool InBar(int slot) { return slot >= 0 && slot < kShortcutBarSlots; }

void EmptySlot(std::array<ShortcutSlot, kShortcutBarSlots>& slots, int slot, int bar) {
    slots[static_cast<size_t>(slot)] = ShortcutSlot{};
    tal::GetGameStateHost().ShortcutSlotChanged(slot, bar, true);
}

}  // namespace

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
    const int row = m_shortcutMaps.nameRow;
    if (row < kPages)
        for (int i = row * kSlotsPerPage; i < (row + 1) * kSlotsPerPage; ++i)
            if (m_shortcutNames[static_cast<size_t>(i)] == text) m_shortcutNames[static_cast<size_t>(i)] = kNoName;
    if (InBar(index)) m_shortcutNames[static_cast<size_t>(index)] = text.empty() ? kNoName : text;
}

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

void CGameState::SetShortcutSlot(int kind, uint32_t id, int level, int visible, int bar) {
    auto* slots = Bar(m_skillShortcuts, bar);
    const int slot = GetShortcutSlotIndex(visible, bar);
    // A page or position outside the bar names no slot.
    if (!slots || !InBar(slot)) return;
    if (id == 0) {
        EmptySlot(*slots, slot, bar);
        return;
    }
    // The same item or skill leaves the place it held on the shown page.
    const int pageStart = slot / kSlotsPerPage * kSlotsPerPage;
    const bool byLevel = kind != 0 && IsLevelUseSkill(static_cast<int>(id));
    for (int i = pageStart; i < pageStart + kSlotsPerPage; ++i) {
        ShortcutSlot& other = (*slots)[static_cast<size_t>(i)];
        if (other.kind == kind && other.id == id && (!byLevel || other.count == level)) other = ShortcutSlot{};
    }
    (*slots)[static_cast<size_t>(slot)] = {static_cast<uint8_t>(kind), id, static_cast<uint16_t>(level)};
    tal::GetGameStateHost().ShortcutSlotChanged(slot, bar, false);
}

void CGameState::RefreshSkillSlots() {
    for (int bar = 0; bar < 2; ++bar) {
        auto& slots = *Bar(m_skillShortcuts, bar);
        for (int i = 0; i < kShortcutBarSlots; ++i) {
            const ShortcutSlot& s = slots[static_cast<size_t>(i)];
            // Guild skills stop working with the guild membership.
            if (s.id != 0 && s.kind != 0 && s.id >= kFirstGuildSkill && s.id <= kLastGuildSkill) EmptySlot(slots, i, bar);
        }
    }
}

ShortcutSlot CGameState::GetShortcutSlot(int bar, int n) const {
    if (bar == 0 && n >= kShortcutBarSlots && n < kShortcutBarSlots + kExtraSlots)
        return m_skillShortcuts.bar0Extra[static_cast<size_t>(n - kShortcutBarSlots)];
    if (!InBar(n)) return ShortcutSlot{};
    if (bar == 0) return m_skillShortcuts.bar0[static_cast<size_t>(n)];
    if (bar == 1) return m_skillShortcuts.bar1[static_cast<size_t>(n)];
    return ShortcutSlot{};
}

bool CGameState::ReadShortcutBar(int bar, tal::ByteReader& reader) {
    if (bar != 0 && bar != 1) return false;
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
