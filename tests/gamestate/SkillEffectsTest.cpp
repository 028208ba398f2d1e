/*
 * Checks how skills choose their effects, from built-in tables or from Lua functions that can
 * replace them. The fixture loads the tables and defines those functions over one global Lua
 * table, Info, so a test describes a skill by adding an entry. Lookups return a pair of effect and
 * motion, while launches and sounds are recorded as text in the event list. A begin effect from
 * the scripts takes the place of the built-in effect number, and answers are kept until further
 * Lua is run.
 */
#include "gamestate/GameTopicTestSupport.h"

#include <gmock/gmock.h>

#include <climits>
#include <utility>

namespace {

using tal::test::GameTopicTest;
using ::testing::ElementsAre;
using Kind = std::pair<int, int>;

// Apart from HaveSkillEffectInfo, the Lua functions index Info[id] without a check, so they rely
// on that question being asked first; for an absent skill they would raise a Lua error.
class SkillEffectTest : public GameTopicTest {
protected:
    void SetUp() override {
        GameTopicTest::SetUp();
        State().InitSkillTables();
        // No skill has script info unless a test says so.
        RunLua("Info = {}\n"
               "function HaveSkillEffectInfo(id) return Info[id] ~= nil end\n"
               "function GetBeginEffectID(id) return Info[id].begin end\n"
               "function GetEffectWaveFileName(id) return Info[id].wave or '' end\n"
               "function GetEffectNum(id) return #Info[id].effects end\n"
               "function GetEffectID(id, i) return Info[id].effects[i] end\n"
               "function IsOnTarget(id) return Info[id].onTarget end\n");
        // Drops whatever the set-up recorded, so that a test expecting no events starts from an
        // empty list.
        events.clear();
    }
};

TEST_F(SkillEffectTest, CasterAndTargetTablesAnswerMinusOneOutside) {
    // Effect 0 is a real answer, as skill 0 shows for its target, so none has to be -1. Negative
    // ids and the int limits get the same -1.
    struct {
        int id, caster, target;
    } cases[] = {{7, 16, 17},   {13, 15, 1},  {0, -1, 0},     {2518, -1, 1},   {763, 89, -1},
                 {12, -1, -1},  {5389, -1, -1}, {5390, -1, -1}, {-1, -1, -1},  {INT_MAX, -1, -1}, {INT_MIN, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(State().GetSkillCasterEffect(c.id), c.caster) << c.id;
        EXPECT_EQ(State().GetSkillTargetEffect(c.id), c.target) << c.id;
    }
}

TEST_F(SkillEffectTest, ResultLookupUsesTheBuiltInTableWithoutScriptInfo) {
    // The pair 16 and 7 is the general answer for ids without one of their own, such as -5 and
    // INT_MAX. 65535 and 65536 stand on both sides of the 16-bit limit.
    struct {
        int id;
        Kind expected;
    } cases[] = {
        {1, {16, 7}},      {446, {-1, -1}},  {2218, {-1, -1}}, {2221, {-1, -1}}, {29, {-1, 0}},
        {9, {12, 7}},      {27, {12, 7}},    {28, {-1, 7}},    {3004, {16, 9}},  {3005, {16, 36}},
        {3007, {-1, 36}},  {3013, {16, 37}}, {2028, {16, -1}}, {8410, {56, 7}},  {2497, {911, 7}},
        {3003, {16, 7}},   {-5, {16, 7}},    {INT_MAX, {16, 7}}, {65535, {16, 7}}, {65536, {16, 7}},
    };
    // The second pass answers from what the first kept.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) EXPECT_EQ(State().GetSkillEffectKind(c.id), c.expected) << c.id << " pass " << pass;
    EXPECT_TRUE(events.empty());
}

TEST_F(SkillEffectTest, CastLookupColoursTheGenericEffectAndPlaysCastSounds) {
    // The element recolours skill 9's generic effect 12 to 54, 55 or 58 for elements 1, 3 and 6
    // and leaves it for 0 and 7, while skill 1 keeps 16 even with element 3. The minEffect option
    // swaps 1260 for 1430 and leaves the sound in place.
    struct {
        int id, element;
        bool minEffect;
        Kind expected;
        const char* sound;
    } cases[] = {
        {9, 3, false, {55, 8}, nullptr},       {9, 0, false, {12, 8}, nullptr},    {9, 7, false, {12, 8}, nullptr},
        {9, 1, false, {54, 8}, nullptr},       {9, 6, false, {58, 8}, nullptr},    {736, 5, false, {59, -1}, nullptr},
        {1, 3, false, {16, 8}, nullptr},       {3006, 0, false, {16, 36}, nullptr}, {3007, 0, false, {16, 8}, nullptr},
        {3026, 2, false, {16, 37}, nullptr},   {2222, 0, false, {1260, 7}, "effect\\EF_BeginSpell.wav"},
        {2222, 4, true, {1430, 7}, "effect\\EF_BeginSpell.wav"},
        {2229, 0, true, {1430, 7}, "effect\\EF_BeginSpell.wav"},
        {2352, 0, false, {840, 16}, "effect\\\xB4\xDE\xBA\xFB\xBC\xBC\xB7\xB9\xB3\xAA\xB5\xA5.wav"},
        {2419, 0, false, {840, 16}, "effect\\\xB3\xAA\xB6\xF4\xC0\xC7\xB3\xEB\xB7\xA1.wav"},
        {2431, 0, false, {843, 16}, "effect\\\xB7\xB9\xB6\xF3\xB5\xE5\xC0\xC7\xC0\xCC\xBD\xBD.wav"},
        {2350, 0, true, {840, 16}, nullptr},   {-1, 3, false, {16, 8}, nullptr},
    };
    for (const auto& c : cases) {
        topic.minEffect = c.minEffect;
        events.clear();
        EXPECT_EQ(State().GetCastEffectKind(c.id, c.element), c.expected) << c.id << " " << c.element;
        std::vector<std::string> expected;
        if (c.sound) expected.push_back(std::string("PlayWave ") + c.sound);
        EXPECT_EQ(events, expected) << c.id;
    }
}

TEST_F(SkillEffectTest, ScriptBeginEffectReplacesTheTablesButKeepsTheMotion) {
    RunLua("Info[3005] = {begin = 777, effects = {}} Info[9] = {begin = 12, effects = {}}"
           " Info[2222] = {begin = -1, effects = {}}");
    EXPECT_EQ(State().GetSkillEffectKind(3005), Kind(777, 36));
    EXPECT_EQ(State().GetCastEffectKind(3005, 0), Kind(777, 8));
    // The script's 12 is the same number as the generic effect, yet no element recolours it.
    for (int element : {0, 1, 3, 6}) EXPECT_EQ(State().GetCastEffectKind(9, element), Kind(12, 8)) << element;
    // A begin effect of -1 means none: the built-in answer, with its sound.
    EXPECT_EQ(State().GetCastEffectKind(2222, 0), Kind(1260, 7));
    EXPECT_THAT(events, ElementsAre("PlayWave effect\\EF_BeginSpell.wav"));
}

TEST_F(SkillEffectTest, ScriptDescribedEffectsLaunchEachListedEffect) {
    RunLua("Info[100] = {effects = {}, wave = 'effect\\\\x.wav'}\n"
           "Info[101] = {effects = {500, -1, 600}, onTarget = true}\n"
           "Info[102] = {effects = {600}, onTarget = false}\n");
    // Id 500 goes out as an effect object, which is given the target at launch; 600 is launched on
    // the source and then moved to the target. The -1 in the list is skipped.
    topic.effectObjects = {500};
    CGameState& s = State();

    struct {
        const char* name;
        int id;
        bool made;
        CGameActor* source;
        CGameActor* target;
        bool result;
        std::vector<std::string> expected;
    } cases[] = {
        {"no script info", 5, true, topic.source, topic.target, false, {}},
        {"only a sound", 100, true, topic.source, topic.target, true, {"PlayWave effect\\x.wav"}},
        {"effect object and actor effect moved on",
         101, true, topic.source, topic.target, true,
         {"LaunchEffectObject 500 source target", "LaunchActorEffect 600 source", "MoveEffectToActor target"}},
        {"target is the source", 101, true, topic.source, topic.source, true,
         {"LaunchEffectObject 500 source none", "LaunchActorEffect 600 source", "MoveEffectToActor source"}},
        {"no target", 101, true, topic.source, nullptr, true,
         {"LaunchEffectObject 500 source none", "LaunchActorEffect 600 source"}},
        {"no effect made", 101, false, topic.source, topic.target, true,
         {"LaunchEffectObject 500 source target", "LaunchActorEffect 600 source"}},
        {"not on target", 102, true, topic.source, topic.target, true, {"LaunchActorEffect 600 source"}},
        {"no source", 101, true, nullptr, topic.target, true, {}},
    };
    for (const auto& c : cases) {
        // This flag decides whether launching an actor effect yields one; without it there is
        // nothing to move, so the MoveEffectToActor line is absent.
        topic.actorEffectMade = c.made;
        events.clear();
        EXPECT_EQ(s.PlaySkillEffectInfo(c.id, c.source, c.target), c.result) << c.name;
        EXPECT_EQ(events, c.expected) << c.name;
    }

    // Skill 101 answered true above. Running new Lua drops that kept answer, so the broken count
    // is met and the whole description is refused, without a partial launch.
    RunLua("function GetEffectNum(id) error('broken') end");
    events.clear();
    EXPECT_FALSE(s.PlaySkillEffectInfo(101, topic.source, topic.target));
    EXPECT_TRUE(events.empty());
}

// The data files answer the same until a script changes them: each skill is
// asked once, and asked again after the scripts changed.
TEST_F(SkillEffectTest, ScriptAnswersAreAskedOncePerSkillUntilTheScriptsChange) {
    // The wrapper counts the questions and hands them on to the earlier function, held in a local
    // so that it does not call itself.
    RunLua("asked = 0\n"
           "Info[100] = {begin = 70, effects = {600}, wave = 'effect\\\\x.wav'}\n"
           "local have = HaveSkillEffectInfo\n"
           "function HaveSkillEffectInfo(id) asked = asked + 1 return have(id) end\n");
    CGameState& s = State();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.GetSkillEffectKind(100).first, 70);
        s.GetSkillEffectKind(5);
        events.clear();
        EXPECT_TRUE(s.PlaySkillEffectInfo(100, topic.source, topic.target));
        EXPECT_THAT(events, ElementsAre("PlayWave effect\\x.wav", "LaunchActorEffect 600 source")) << i;
    }
    // Nine calls about two skills came down to three questions. The assert stands first because a
    // Lua error ends the chunk there, leaving begin at 70 and failing the check that follows.
    RunLua("assert(asked == 3, asked)\n"
           "Info[100].begin = 71\n"
           "Info[100].effects = {601}\n");
    EXPECT_EQ(s.GetSkillEffectKind(100).first, 71);
    events.clear();
    EXPECT_TRUE(s.PlaySkillEffectInfo(100, topic.source, topic.target));
    EXPECT_THAT(events, ElementsAre("PlayWave effect\\x.wav", "LaunchActorEffect 601 source"));
}

}  // namespace
