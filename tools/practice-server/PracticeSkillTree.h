#pragma once
// The practice character's skill tree as the server keeps it: the levels it
// has learned, the skill points left, and the raises (0x0112) it grants one
// level at a time when the points, the skill's top level and the levels its
// needs ask for allow. Guild skills (10000 and above) are not its own.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tal::practice {

class PracticeSkillTree {
public:
    static constexpr int32_t kStartPoints = 6;
    static constexpr uint16_t kSkillPointParam = 12;
    static constexpr uint16_t kSkillUpdate = 0x010E;

    using Packets = std::vector<std::vector<uint8_t>>;

    PracticeSkillTree();

    // The points and the whole list, at map entry.
    Packets Enter() const;
    // True for a well-formed raise of a player skill.
    static bool IsOwnRaise(const uint8_t* packet, size_t size);
    // The new points and the raised skill; nothing when the raise is refused.
    Packets Raise(const uint8_t* packet, size_t size);

    int32_t Points() const { return points_; }
    int LevelOf(uint16_t skillId) const;

    // The learned levels by skill id, kept with the character between sessions.
    using Levels = std::vector<std::pair<uint16_t, uint16_t>>;
    Levels KeptLevels() const;
    // Skills the tree does not hold are passed over, levels above a skill's top cut.
    void Restore(int32_t points, const Levels& levels);

private:
    struct Need {
        uint16_t id;
        uint16_t level;
    };
    struct Row {
        uint16_t id;
        uint32_t type;
        uint16_t level;
        uint16_t maxLevel;
        uint16_t spCost;
        uint16_t range;
        const char* idName;
        std::vector<Need> needs;
    };
    std::vector<uint8_t> Update(const Row& row) const;

    std::vector<Row> rows_;
    int32_t points_ = kStartPoints;
};

}  // namespace tal::practice
