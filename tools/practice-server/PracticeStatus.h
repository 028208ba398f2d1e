#pragma once
// The practice character's status: the six parameters, their raise costs,
// the points to spend, the values derived from them, experience and weight.
// The server tells them all at each map entry, raises a parameter when the
// points cover its cost, and raises the base level on the "!levelup" word.
#include "network/GamePackets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

class PracticeStatus {
public:
    static constexpr uint16_t kRaiseRequest = 0x00BB;
    static constexpr uint16_t kRaiseAnswer = 0x00BC;
    static constexpr uint16_t kAllValues = 0x00BD;
    static constexpr uint16_t kCostValue = 0x00BE;
    static constexpr uint16_t kLongValue = 0x0ACB;
    static constexpr uint16_t kLongValueOld = 0x00B1;
    // Points a fresh character starts with and a level rise gives.
    static constexpr int kStartPoints = 48;
    static constexpr int kPointsPerLevel = 5;
    static constexpr int kParameterCap = 99;
    static constexpr int kMaxBaseLevel = 99;

    using Packets = std::vector<std::vector<uint8_t>>;

    // Takes the character's level, parameters and experience.
    void Begin(const tal::net::CharacterRecord& record);
    // Every value the player's windows show.
    Packets EntryPackets() const;
    // The answer to a raise request (0x00BB); nothing for a malformed one.
    Packets Raise(const uint8_t* packet, int length);
    // One base level more: the new level, the points it gives, experience
    // starting over with a larger need; nothing at the highest level.
    Packets LevelUp();
    static bool IsLevelUpWord(const std::string& line);
    // Experience gained (a felled monster's): the new values, and a level
    // rise for each need the base experience reaches.
    Packets Gain(int64_t base, int64_t job);
    // A plain blow's damage, the attack the status window shows.
    int AttackDamage() const { return std::max(1, Derived(41)); }

    // What a level and the parameters of the character record do not carry,
    // kept with the character's holdings between sessions.
    struct Kept {
        int points = kStartPoints;
        int jobLevel = 1;
        int64_t baseExp = 0;
        int64_t jobExp = 0;
    };
    Kept Keep() const { return {points, jobLevel, baseExp, jobExp}; }
    // Values a damaged store could hold are brought into range.
    void Restore(const Kept& kept);

    // The cost of raising a parameter from its value by one.
    static int RaiseCost(int value) { return value / 10 + 2; }

    int baseLevel = 1;
    bool olderForms = false;  // on the map that speaks the older forms
    int jobLevel = 1;
    int points = kStartPoints;
    std::array<int, 6> parameters{};
    int64_t baseExp = 0;
    int64_t jobExp = 0;

private:
    std::vector<uint8_t> AllValues() const;
    int64_t BaseNeed() const { return static_cast<int64_t>(baseLevel) * 120; }
    int64_t JobNeed() const { return static_cast<int64_t>(jobLevel) * 80; }
    int Derived(int param) const;
};

}  // namespace tal::practice
