// The replay's companion chunk (chunk 9, group 5000), memorial-dungeon chunk
// (chunk 10, group 5500) and shortcut chunk (chunk 13, group 7000).
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/ReplayChunkFields.h"

#include <vector>

namespace {

using tal::replay::BlockOf;
using tal::replay::BufferedText;
using tal::replay::ChunkField;

constexpr uint16_t kCompanionsBegin = 5000;
constexpr uint16_t kDungeonBegin = 5500;
constexpr uint16_t kShortcutsBegin = 7000;
constexpr uint16_t kBarSlots = 7100;
constexpr uint16_t kExtraSlotsKey = 7101;
constexpr int kDungeonWindow = 137;

// Element i gets key firstKey + i, so an array's size is part of the record layout: the dungeon
// values from 5511 can be four at most, as 5515 is the name. The entries point into the array,
// which must outlive the table.
template <size_t N>
void AddValues(std::vector<ChunkField>& f, uint16_t firstKey, std::array<int32_t, N>& values) {
    for (size_t i = 0; i < N; ++i) f.push_back({static_cast<uint16_t>(firstKey + i), &values[i]});
}

// Each companion block has its own hundred of keys, from 5101, 5201, 5301 and 5401. The table
// points into c, so one table serves both writing and reading, and is valid only as long as c is.
std::vector<ChunkField> CompanionFields(CompanionBlocks& c) {
    std::vector<ChunkField> f;
    f.reserve(96);  // room for the whole table
    f.push_back({5101, &c.homun.id});
    f.push_back({5102, BlockOf(c.homun.name)});
    AddValues(f, 5103, c.homun.values);
    f.push_back({5201, &c.merc.id});
    f.push_back({5202, BlockOf(c.merc.name)});
    AddValues(f, 5203, c.merc.values);
    f.push_back({5301, &c.third.id});
    f.push_back({5302, &c.third.value});
    f.push_back({5303, BlockOf(c.third.name)});
    AddValues(f, 5304, c.third.values);
    f.push_back({5401, &c.fourth.id});
    AddValues(f, 5402, c.fourth.values);
    return f;
}

std::vector<ChunkField> DungeonFields(MemorialDungeonState& d) {
    std::vector<ChunkField> f;
    f.reserve(16);  // room for the whole table
    f.push_back({5510, &d.state});
    AddValues(f, 5511, d.values);
    // The name is written whole, but reading bounds it by the 260-byte buffer.
    f.push_back({5515, BufferedText{&d.name, 260}});
    AddValues(f, 5516, d.shownValues);
    return f;
}

// The slots follow each other with no key or count, so a slot is known only by its position in the
// array.
template <size_t N>
std::vector<uint8_t> SlotBytes(const std::array<ShortcutSlot, N>& slots) {
    tal::ByteWriter w;
    for (const ShortcutSlot& slot : slots) WriteShortcutSlot(w, slot);
    return std::move(w.Bytes());
}

// The record's bytes over the (cleared) slots, at most the slots' bytes.
template <size_t N>
void ReadSlots(std::array<ShortcutSlot, N>& slots, std::span<const uint8_t> value) {
    // Starting from the slots' present bytes means a short record changes only the front; slots
    // past its end are read back as they were.
    std::vector<uint8_t> bytes = SlotBytes(slots);
    tal::OverlayBytes(bytes, value);
    tal::ByteReader r(bytes.data(), bytes.size());
    for (ShortcutSlot& slot : slots) slot = ReadShortcutSlot(r);
}

}  // namespace

std::vector<uint8_t> CGameState::WriteReplayCompanions() const {
    // The cast is needed because the table holds writable pointers for the reader's sake;
    // WriteField only reads through them.
    return tal::replay::WriteFieldGroup(kCompanionsBegin,
                                        CompanionFields(const_cast<CGameState&>(*this).m_companions));
}

// Records go into m_companions as they are read, and nothing already applied is undone when the
// result is negative. A group that is not valid gives -1 before any change.
int CGameState::ReadReplayCompanions(std::span<const uint8_t> bytes) {
    return tal::replay::ReadFieldGroup(bytes, kCompanionsBegin, CompanionFields(m_companions), [](uint16_t) {});
}

std::vector<uint8_t> CGameState::WriteReplayGroup5500() const {
    return tal::replay::WriteFieldGroup(kDungeonBegin, DungeonFields(const_cast<CGameState&>(*this).m_memorialDungeon));
}

int CGameState::ReadReplayGroup5500(std::span<const uint8_t> bytes) {
    const int result =
        tal::replay::ReadFieldGroup(bytes, kDungeonBegin, DungeonFields(m_memorialDungeon), [](uint16_t) {});
    // The window waits until the whole group is read, so that the name and values that follow the
    // state record are in place. A negative result makes no window, even with state 1.
    if (result >= 0 && m_memorialDungeon.state == 1) tal::GetGameStateHost().MakeWindow(kDungeonWindow);
    return result;
}

std::vector<uint8_t> CGameState::WriteReplayGroup7000() const {
    tal::ChunkRecordWriter out;
    out.Empty(kShortcutsBegin);
    out.Bytes(kBarSlots, SlotBytes(m_skillShortcuts.bar0));
    out.Bytes(kExtraSlotsKey, SlotBytes(m_skillShortcuts.bar0Extra));
    out.Empty(kShortcutsBegin + 1);
    return out.Take();
}

// Each bar is cleared only when its own record turns up, so a group without key 7101 leaves the
// extra slots alone. Records with other keys are skipped.
int CGameState::ReadReplayGroup7000(std::span<const uint8_t> bytes) {
    tal::ChunkGroupReader group(bytes, kShortcutsBegin);
    if (!group.Valid()) return -1;
    tal::ChunkRecord record;
    while (group.Next(record)) {
        if (record.key == kBarSlots) {
            // The clearing must come first: ReadSlots keeps what the slots hold beyond the
            // record's end, so old shortcuts would otherwise remain after a short record.
            ClearSkillSlots2();
            ReadSlots(m_skillShortcuts.bar0, record.value);
        } else if (record.key == kExtraSlotsKey) {
            ClearBar0ExtraSlots();
            ReadSlots(m_skillShortcuts.bar0Extra, record.value);
        }
    }
    return group.Result();
}
