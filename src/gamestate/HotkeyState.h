#pragma once
// The shortcut member groups of the game state; the options and the hot keys
// give them their operations.
#include <array>
#include <cstdint>
#include <map>
#include <string>

struct ShortcutMaps {
    std::map<int, int> first;
    std::map<int, int> second;
    int32_t word = 0;
    int32_t optionWord = 0;  // read and saved with the options
    uint8_t nameRow = 0;     // the shown row of the shortcut names, 0 to 3
};

using ShortcutNames = std::array<std::string, 36>;
using ShortcutKeys = std::array<int32_t, 36>;

// The window procedure and the window manager's shortcut keys act only while
// the mode is on and not suspended.
struct ShortcutKeyMode {
    int32_t on = 0;
    int32_t toggled = 0;  // flipped by a game-mode request, tested by its input step
    int32_t suspended = 0;
    int32_t afterSuspended = 0;
};

// One key binding of the data scripts' hot key lists; a failed lookup gives
// 0, 0 and two empty texts.
struct HotKeyDefinition {
    int first = 0;  // the key code
    int second = 0;
    std::string firstText;
    std::string secondText;
};

// One slot of a shortcut bar; 7 bytes in the packets that carry it.
struct ShortcutSlot {
    uint8_t kind = 0;  // 0 an item, else a skill
    uint32_t id = 0;   // 0: empty
    uint16_t count = 0;
};

inline constexpr int kShortcutSlotBytes = 7;
inline constexpr int kShortcutBarSlots = 36;

namespace tal {
class ByteReader;
class ByteWriter;
}  // namespace tal

// Field by field: kind (1 byte), id (4), count (2), little-endian.
ShortcutSlot ReadShortcutSlot(tal::ByteReader& reader);
void WriteShortcutSlot(tal::ByteWriter& writer, const ShortcutSlot& slot);

struct SkillShortcutBlocks {
    std::array<int32_t, 36> levels{};
    std::array<ShortcutSlot, 36> bar0{};
    std::array<ShortcutSlot, 36> bar1{};
    int32_t bar1Page = 0;
    std::array<ShortcutSlot, 2> bar0Extra{};
    int32_t bar0Page = 0;
};
