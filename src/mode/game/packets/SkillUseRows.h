#pragma once
// What a skill-use notice shows after the caster's announcement and facing:
// per skill id, a list of steps run in order, or one of a few cases with
// logic of their own. Ids without a row take the Lua skill-effect data.
#include <cstdint>
#include <vector>

namespace tal::skilluse {

enum class Op : uint8_t {
    Effect,        // an effect attached to the actor; then the point message
    EffectIfNone,  // the same, only when the actor has none of that id
    Stop,          // actor message 109: one running effect of the id stops
    StopIfHas,     // message 109 only when the actor has the effect
    StopAll,       // message 109 while the actor has the effect
    Object,        // an effect-manager effect
    Scatter,       // four effect-manager effects scattered around the target
    Wave,
    Shake,
    Motion,    // a timed motion of the source (id: index into TimedMotions())
    Interval,  // the source's logic ticks per animation frame (id)
    Message,   // actor message id with p1 = arg
    Number,    // actor message 88: the value in the colour arg, kind 114
    ActorFx,   // the game mode's effect of the source aimed at the target
    Special,   // a case with its own logic (id: a Special value)
};

enum class Who : uint8_t { None, Source, Target, Player, Ground };

// Which actors a step needs. Own: the actors the step itself names.
enum class Guard : uint8_t { Own, Always, Source, Target, Both, SourceIsPlayer };

// The point an attached effect is told after its launch (effect message 14).
enum class Point : uint8_t { None, TargetPos, SourcePos, TargetId, SourceId, BothIds, Offset2 };

// Where an effect-manager effect starts.
enum class Where : uint8_t { Zero, SourcePos, TargetPos };

// A wave's position relative to the listener.
enum class Vec : uint8_t {
    Listener,
    TargetFromPlayer,
    SourceFromPlayer,
    PlayerFromSource,
    TargetFromSource,
    SourceFromTarget,
    Up50,
    Up100,
    Up150,
};

// A number an effect or message carries: none, the packet's raw value, the
// capped level, or the step's arg.
enum class Value : uint8_t { None, Raw, Level, Fixed };

enum class Special : uint8_t {
    Heal,
    RechargeGauge,
    PlayerJobMark,
    HomeServiceOnly,
    GroundIcon,
    SenseChat,
    ShadowForm,
    EffectSwitch,
    LevelAura,
    MarkedSelf,
    FrostRing,
    CellGrid,
    Cutter,
    CartCannon,
    GroundObject,
    BeginSpellRings,
};

struct Step {
    Op op = Op::Effect;
    Who who = Who::None;
    int id = 0;
    // The id chosen while the minimal-effects option is on; 0: id.
    int minId = 0;
    Guard guard = Guard::Own;
    Point point = Point::None;
    Where where = Where::Zero;
    bool withTarget = false;  // an Object's target is the target actor
    Value value = Value::None;
    int arg = 0;
    Vec vec = Vec::Listener;
    const char* wave = nullptr;
};

// Which actors the whole row needs before any step runs.
enum class Need : uint8_t { None, Source, Target, Both };

struct Row {
    std::vector<uint16_t> skills;
    Need need = Need::None;
    std::vector<Step> steps;
};

struct TimedMotion {
    int action, first, last, nextAction, nextFrame;
    uint32_t durationMs;
    int lastArg;
};

const std::vector<TimedMotion>& TimedMotions();

// Null for a skill id without a row (the Lua path).
const Row* FindRow(int skillId);
// Every row, for the tests and the bench.
const std::vector<Row>& AllRows();

}  // namespace tal::skilluse
