#pragma once
// The practice character's achievements: the first map entry completes
// one, strikes on the practice monsters count toward another, and the
// reward of a completed one can be claimed once, which puts its item in
// the bag. Every change is sent as the achievement's update with the
// character's totals.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace tal {
class ByteWriter;
}

namespace tal::practice {

class PracticeItems;
struct StoredAchievement;

class PracticeAchievements {
public:
    static constexpr uint16_t kList = 0x0A23, kUpdate = 0x0A24, kClaim = 0x0A25, kClaimed = 0x0A26;
    static constexpr uint32_t kExperiencePerLevel = 50;

    using Packets = std::vector<std::vector<uint8_t>>;

    // now: seconds since 1970, the completion time given. Every map load
    // starts with the list of all states; the first one also completes the
    // map-entry achievement, told by its own update after the list.
    Packets EnterMap(int32_t now);
    Packets Strike(int32_t now);
    // A claim request; a claimed reward item goes into items (itemsChanged set).
    Packets Claim(const uint8_t* packet, size_t length, PracticeItems& items, bool& itemsChanged);

    // The states a character keeps from one session to the next, claimed
    // rewards included; Restore takes them back at the next login.
    std::vector<StoredAchievement> Keep() const;
    void Restore(const std::vector<StoredAchievement>& kept);

private:
    struct State {
        uint8_t completed = 0;
        int32_t counters[10] = {};
        int32_t time = 0;
        uint8_t rewardTaken = 0;
    };
    void Totals(ByteWriter& w) const;
    std::vector<uint8_t> Update(int32_t id) const;
    // 0x0A23 with every state but the one left out.
    std::vector<uint8_t> List(int32_t leftOut) const;
    // Raises line 0 by one up to its target; completes the achievement there.
    Packets Advance(int32_t id, int32_t now);

    std::map<int32_t, State> states_;
    bool entered_ = false;
};

}  // namespace tal::practice
