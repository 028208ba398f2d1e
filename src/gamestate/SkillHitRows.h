#pragma once
// The built-in hit rows of the skills that the Lua skill-effect data does
// not describe: per skill id, the steps shown in order.
#include <array>

namespace tal::skillhit {

enum class Act : unsigned char {
    None,
    // An effect attached to the source, the target or the local player.
    Source,
    Target,
    Player,
    // The game mode's effect from the source aimed at the target.
    ActorEffect,
    // An invisible launcher of the effect at the source's or target's place.
    DummyAtSource,
    DummyAtTarget,
    Wave,
    Shake,
};

// What an attached effect is told after its launch.
enum class Msg : unsigned char { None, Level, ToTarget, ToSource, ToPoint };

struct Step {
    Act act = Act::None;
    int id = 0;
    Msg first = Msg::None;
    Msg second = Msg::None;
    const char* wave = nullptr;
};

constexpr int kMaxSteps = 6;

struct Row {
    // The skill ids sharing the row (0 ends the list).
    std::array<int, 3> skills;
    std::array<Step, kMaxSteps> steps;
};

// Null for a skill id without a row.
const Row* FindRow(int skillId);

}  // namespace tal::skillhit
