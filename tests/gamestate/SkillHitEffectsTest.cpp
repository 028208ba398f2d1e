/*
 * Checks which effects, sounds and camera shakes a skill shows when it hits a target or the
 * ground. RecordingStage takes the place of the game world: the tested code asks it for positions,
 * facing and running effects, and each launch becomes a line of text. Hit sends one skill of level
 * 3 through PlaySkillHitEffect and returns those lines in order. Lua data, once DescribeInLua has
 * defined it, replaces the built-in row of a skill it describes; ground skills have Lua data only.
 * Tests steer the outcome through the stage's public fields and the alternativeEffects option.
 */
#include "gamestate/GameTopicTestSupport.h"
#include "gamestate/PlayerValues.h"
#include "gamestate/SkillEffectStage.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Events = std::vector<std::string>;

// Three stand-in actors (source id 1 at (10, 0, 20), target id 2 at
// (30, 0, 40), player id 3 at the origin) on a map of 10-unit cells whose
// ground lies at height 1; everything asked is written down as text.
class RecordingStage : public tal::SkillEffectStage {
public:
    // The three actors are told apart by address alone. The pointers lead into this object's own
    // tokens_, so a copied stage would still point at the first one's tokens.
    RecordingStage() {
        actors_[source] = {1, {10, 0, 20}};
        actors_[target] = {2, {30, 0, 40}};
        actors_[player] = {3, {0, 0, 0}};
    }

    // at() throws for a null or unknown actor, so a hit that asks about a missing actor fails the
    // test instead of recording a made-up value.
    uint32_t GetId(CGameActor* actor) override { return actors_.at(actor).id; }
    void GetPosition(CGameActor* actor, float out[3]) override {
        const Actor& a = actors_.at(actor);
        std::copy(a.pos, a.pos + 3, out);
    }
    float GetHeading(CGameActor*) override { return heading; }
    float GetScale(CGameActor*) override { return scale; }
    bool HasEffect(CGameActor* actor, int effectId) override { return carried.count({Name(actor), effectId}) != 0; }
    CGameActor* GetPlayer() override { return hasPlayer ? player : nullptr; }
    // The request is written down even when the effect is refused. The null result then tells the
    // caller that there is nothing to send a point or level to.
    CGameObject* LaunchOn(CGameActor* actor, int effectId) override {
        Note("on " + Name(actor) + " " + std::to_string(effectId));
        return refused.count(effectId) ? nullptr : reinterpret_cast<CGameObject*>(&effectToken_);
    }
    void SendPoint(CGameObject*, const float p[3]) override { Note("point " + Point(p)); }
    void SendLevel(CGameObject*, int level) override { Note("level " + std::to_string(level)); }
    bool IsRegistered(int effectId) override { return registered.count(effectId) != 0; }
    // Notes the effect whether or not its id is in registered; that set only answers IsRegistered,
    // so the choice between a manager effect and an attached one stays with the tested code.
    CEffect* LaunchManagerEffect(uint32_t owner, int effectId, const float p[3], uint32_t second) override {
        Note("manager " + std::to_string(effectId) + " owner " + std::to_string(owner) + " at " + Point(p) +
             " second " + std::to_string(second));
        return reinterpret_cast<CEffect*>(&effectToken_);
    }
    bool HasOwnerEffect(uint32_t owner, int effectId) override { return owned.count({owner, effectId}) != 0; }
    void SetStartDelay(CEffect*, int ms) override { Note("delay " + std::to_string(ms)); }
    // Without an entry the life time is 100. The count test keeps operator[] from inserting a 0
    // for an unknown id.
    int GetLifeTime(int effectId) override { return lifeTimes.count(effectId) ? lifeTimes[effectId] : 100; }
    void LaunchActorEffect(int effectId, CGameActor* from, CGameActor* to) override {
        Note("actor effect " + std::to_string(effectId) + " " + Name(from) + " " + Name(to));
    }
    void LaunchDummyEffect(const float p[3], int effectId, int duration) override {
        Note("dummy " + std::to_string(effectId) + " at " + Point(p) + " for " + std::to_string(duration));
    }
    void LaunchArrow(const float from[3], const float to[3], float delay) override {
        Note("arrow " + Point(from) + " to " + Point(to) + " delay " + Num(delay));
    }
    // Cells count along x and z: the target at (30, 0, 40) lies in cell (3, 4). A plain cast would
    // round negative positions towards zero and put them in the wrong cell; floor does not.
    bool GetCell(const float p[3], int& x, int& y) override {
        if (!onMap) return false;
        x = static_cast<int>(std::floor(p[0] / 10));
        y = static_cast<int>(std::floor(p[2] / 10));
        return true;
    }
    // Gives the middle of the cell at ground height 1, so cell (3, 4) is (35, 1, 45) and a
    // computed point cannot be mistaken for the target's own 30 0 40.
    bool GetCellPoint(int x, int y, float out[3]) override {
        if (!onMap) return false;
        out[0] = x * 10.0f + 5;
        out[1] = 1;
        out[2] = y * 10.0f + 5;
        return true;
    }
    float GetViewLongitude() override { return longitude; }
    void ShakeCamera() override { Note("shake"); }
    void PlayWave(const std::string& name, float x, float y, float z, int maxDistance, int minDistance,
                  float factor) override {
        const float at[3] = {x, y, z};
        Note("wave " + name + " at " + Point(at) + " max " + std::to_string(maxDistance) + " min " +
             std::to_string(minDistance) + " factor " + Num(factor));
    }

    CGameActor* source = reinterpret_cast<CGameActor*>(&tokens_[0]);
    CGameActor* target = reinterpret_cast<CGameActor*>(&tokens_[1]);
    CGameActor* player = reinterpret_cast<CGameActor*>(&tokens_[2]);
    Events events;
    float heading = 0, longitude = 0, scale = 1;
    bool hasPlayer = true, onMap = true;
    std::set<int> registered, refused;
    std::set<std::pair<std::string, int>> carried;  // (actor name, effect id)
    std::set<std::pair<uint32_t, int>> owned;       // (owner id, manager effect id)
    std::map<int, int> lifeTimes;

private:
    struct Actor {
        uint32_t id;
        float pos[3];
    };
    void Note(const std::string& e) { events.push_back(e); }
    std::string Name(CGameActor* a) const {
        return a == source ? "source" : a == target ? "target" : a == player ? "player" : "?";
    }
    static std::string Num(float v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    static std::string Point(const float p[3]) { return Num(p[0]) + " " + Num(p[1]) + " " + Num(p[2]); }

    std::map<CGameActor*, Actor> actors_;
    int tokens_[3] = {};
    int effectToken_ = 0;
};

const std::string kSourcePoint = "point 10 0 20";
const std::string kTargetPoint = "point 30 0 40";
// Every sound of a skill impact: at the listener, 250 and 40, full volume.
std::string Wave(const std::string& name) { return "wave " + name + " at 0 0 0 max 250 min 40 factor 1"; }

class SkillHitEffectsTest : public tal::test::GameTopicTest {
protected:
    // The option is reached through a free function and is not part of the fixture, so a value set
    // by one test would carry over into the next.
    void TearDown() override {
        GetActorViewOptions().alternativeEffects = 0;
        GameTopicTest::TearDown();
    }
    // A hit of level 3 from the source on the target.
    Events Hit(int skill, bool expectLua = false) {
        // Events of an earlier hit are dropped so the returned list holds this one alone. The
        // expected return value is true when Lua data decided the hit.
        stage.events.clear();
        EXPECT_EQ(State().PlaySkillHitEffect(stage, skill, 3, stage.source, stage.target), expectLua) << skill;
        return stage.events;
    }
    // Replaces Info as a whole, so a second call forgets the skills of the first. Plain entries
    // are the effect ids counted from 1, n overrides their count, and an absent entry answers -1.
    // The target and ground questions read the same table.
    void DescribeInLua(const std::string& data) {
        RunLua("Info = {" + data +
               "}\n"
               "function HaveSkillEffectInfo(id) return Info[id] ~= nil end\n"
               "function GetTargetEffectWaveFileName(id) return Info[id].wave or '' end\n"
               "function GetTargetEffectNum(id) return Info[id].n or #Info[id] end\n"
               "function GetTargetEffectID(id, i) return Info[id][i] or -1 end\n"
               "function GetEffectWaveFileName(id) return Info[id].wave or '' end\n"
               "function GetGroundEffectNum(id) return Info[id].n or #Info[id] end\n"
               "function GetGroundEffectID(id, i) return Info[id][i] or -1 end\n");
    }

    RecordingStage stage;
};

// Without any script the built-in rows decide; each kind of step once.
TEST_F(SkillHitEffectsTest, BuiltInRowsRunTheirStepsInOrder) {
    // A dummy effect is to last ten longer than its life time: 40 gives 50 for effect 142 of skill
    // 2323, and the default 100 gives 110 for skill 490.
    stage.lifeTimes[142] = 40;
    struct {
        int skill;
        Events expected;
    } cases[] = {
        {14, {"on target 26", "level 3"}},
        {56, {"on source 148", "level 3", kSourcePoint}},
        {267, {"on source 265", kTargetPoint, "level 3"}},
        {59, {"on source 80", kTargetPoint, "on source 151", kSourcePoint}},
        {219, {"on player 227", kSourcePoint}},
        {152, {"actor effect 308 source target"}},
        {490, {"dummy 537 at 30 0 40 for 110"}},
        {2323, {"on source 886", "dummy 142 at 10 0 20 for 50", Wave("effect\\LG_EARTHDRIVE.wav")}},
        {271, {"shake", Wave("effect\\mon_\xbe\xc6\xbc\xf6\xb6\xf3 \xc6\xd0\xc8\xb2\xb1\xc7.wav"), "on target 266"}},
        {654, {Wave("effect\\EF_FireWall.wav")}},
        {2426, {"on source 863", kTargetPoint, "shake", "on target 466", Wave("effect\\LG_EARTHDRIVE.wav")}},
        {715, {"on target 1030", "on target 1030", kSourcePoint, Wave("effect\\LG_CANNONSPEAR.wav")}},
        {2202, {"on target 730", "on player 798", kTargetPoint}},
        {469, {"on target 425", "on source 553", "point 35 1 45", "on target 431", "on target 554"}},
        {8426, {Wave("effect\\\xc8\xad\xbf\xb0\xc1\xf8.wav"), "on source 24", "on target 17", kTargetPoint}},
        {2022, {"on source 768", "on source 834", "on source 121", kTargetPoint, "on source 143", kSourcePoint,
                "on source 836", kTargetPoint}},
        {2324, {"on source 886", "on target 886", "on target 899", "on target 894", "on target 906",
                Wave("effect\\LG_HESPERUSLIT.wav")}},
        // Rows shared by several ids.
        {338, {"on target 245"}},
        {2023, {"on source 457", "on source 439", kTargetPoint, "on target 458"}},
        {2448, {Wave("effect\\S\xc6\xf7\xc0\xcc\xc1\xf0\xb9\xf6\xbd\xba\xc5\xcd.wav"), "on target 923"}},
        {5004, {Wave("dragon_breath.wav")}},
        {8038, {"on target 966"}},
    };
    // A point or level line belongs to the "on" line before it, so the order within a row matters
    // as much as its content. Skill 469's 35 1 45 is the middle of the target's cell, not the
    // target's position.
    for (const auto& c : cases) EXPECT_THAT(Hit(c.skill), ElementsAreArray(c.expected)) << c.skill;
}

TEST_F(SkillHitEffectsTest, SkillsWithoutARowAndMissingActorsShowNothing) {
    for (int skill : {0, 1, 13, 9999, 5389, -1, INT_MIN, INT_MAX}) EXPECT_THAT(Hit(skill), IsEmpty()) << skill;

    // Skill 14 has Lua data here and still shows nothing, because both actors are required even
    // then. Skill 2037 has none and covers a built-in row.
    DescribeInLua("[14] = {wave = 'x.wav', 500}");
    for (auto [source, target] : {std::pair{stage.source, (CGameActor*)nullptr}, {nullptr, stage.target},
                                  {nullptr, nullptr}}) {
        EXPECT_FALSE(State().PlaySkillHitEffect(stage, 14, 3, source, target));
        EXPECT_FALSE(State().PlaySkillHitEffect(stage, 2037, 3, source, target));
    }
    EXPECT_THAT(stage.events, IsEmpty());
}

TEST_F(SkillHitEffectsTest, AnEffectThatIsNotMadeIsToldNothingAndTheRowGoesOn) {
    // Skill 59 normally sends the target's point to effect 80; with that effect refused the point
    // is dropped and the row continues with 151.
    stage.refused = {80};
    EXPECT_THAT(Hit(59), ElementsAre("on source 80", "on source 151", kSourcePoint));
    stage.hasPlayer = false;
    EXPECT_THAT(Hit(2202), ElementsAre("on target 730")) << "no player, no player effect";
}

TEST_F(SkillHitEffectsTest, ComputedPointsAreTheGroundOfTheTargetsCell) {
    EXPECT_THAT(Hit(540), ElementsAre("on source 621", "point 35 1 45", "level 3"));
    stage.onMap = false;
    EXPECT_THAT(Hit(540), ElementsAre("on source 621", kTargetPoint, "level 3")) << "off the map: the target";
}

TEST_F(SkillHitEffectsTest, ArrowShowerCoversTheEightCellsAroundTheTarget) {
    const std::string from = "arrow 10 0 20 to ";
    // The first arrow flies to the target's exact position. The rest go to the neighbours of cell
    // (3, 4), those at x 45 first, then 25, then 35; the centre of the target's own cell, 35 1 45,
    // is left out.
    EXPECT_THAT(Hit(47), ElementsAre(from + "30 0 40 delay 18", from + "45 1 45 delay 18", from + "45 1 55 delay 18",
                                     from + "45 1 35 delay 18", from + "25 1 45 delay 18", from + "25 1 55 delay 18",
                                     from + "25 1 35 delay 18", from + "35 1 55 delay 18",
                                     from + "35 1 35 delay 18"));
    stage.onMap = false;
    EXPECT_THAT(Hit(47), ElementsAre(from + "30 0 40 delay 18"));
}

TEST_F(SkillHitEffectsTest, ArrowStormNeedsAnotherTargetAndStaggersItsVolleys) {
    stage.events.clear();
    EXPECT_FALSE(State().PlaySkillHitEffect(stage, 728, 3, stage.source, stage.source));
    EXPECT_THAT(stage.events, IsEmpty());
    const std::string at = " owner 2 at 30 0 40 second 0";
    // A delay line applies to the manager effect before it. The storm is one 1293 at once,
    // followed by three 1294 effects delayed by 600, 800 and 1000.
    const Events plain = {Wave("arrowstorm.wav"),  "manager 1293" + at, "manager 1294" + at, "delay 600",
                          "manager 1294" + at, "delay 800", "manager 1294" + at, "delay 1000"};
    EXPECT_THAT(Hit(728), ElementsAreArray(plain));
    EXPECT_THAT(Hit(2233), ElementsAreArray(plain));
    GetActorViewOptions().alternativeEffects = 1;
    EXPECT_THAT(Hit(728), ElementsAre(Wave("arrowstorm.wav"), "manager 1457" + at, "manager 1458" + at, "delay 600",
                                      "manager 1458" + at, "delay 800", "manager 1458" + at, "delay 1000"));
}

TEST_F(SkillHitEffectsTest, DirectionRowsPickTheirEffectFromTheFacingOnScreen) {
    // Heading and view longitude are added and brought into one turn: 150 + 20 = 170 selects 1315,
    // and 350 + 20 becomes 10. Skill 2037 has sectors centred on the axes, so 22.5 still gives
    // 1319 and 23 gives 1318. Skill 2308 has quarters that begin there, so 10 already gives 1374
    // while 0 gives 1375. A NaN heading is answered like 0.
    struct {
        float heading, longitude;
        int sector;   // skill 2037's first effect
        int quarter;  // skill 2308's first effect
    } cases[] = {
        {0, 0, 1319, 1375},    {22.5f, 0, 1319, 1374}, {23, 0, 1318, 1374},  {100, 0, 1317, 1373},
        {150, 20, 1315, 1373}, {200, 0, 1315, 1376},   {250, 0, 1321, 1376}, {300, 0, 1320, 1375},
        {336, 0, 1320, 1375},  {337, 0, 1319, 1375},   {350, 20, 1319, 1374}, {-10, 0, 1319, 1375},
        {NAN, 0, 1319, 1375},
    };
    for (const auto& c : cases) {
        stage.heading = c.heading;
        stage.longitude = c.longitude;
        EXPECT_EQ(Hit(2037).at(0), "manager " + std::to_string(c.sector) + " owner 1 at 10 0 20 second 0")
            << c.heading << " " << c.longitude;
        EXPECT_EQ(Hit(2308).at(0), "manager " + std::to_string(c.quarter) + " owner 1 at 10 0 20 second 0")
            << c.heading << " " << c.longitude;
    }
    stage.heading = 100;
    stage.longitude = 0;
    EXPECT_THAT(Hit(2037), ElementsAre("manager 1317 owner 1 at 10 0 20 second 0",
                                       "manager 1314 owner 2 at 30 0 40 second 0", "on source 769", "point 35 1 45",
                                       "on target 550"));
    // Both manager ids move by 163 with the option, 1317 to 1480 and 1314 to 1477, while the
    // attached effects 769 and 550 stay the same.
    GetActorViewOptions().alternativeEffects = 1;
    EXPECT_THAT(Hit(2037), ElementsAre("manager 1480 owner 1 at 10 0 20 second 0",
                                       "manager 1477 owner 2 at 30 0 40 second 0", "on source 769", "point 35 1 45",
                                       "on target 550"));
}

TEST_F(SkillHitEffectsTest, ScaledDelaysAndSecondOwners) {
    // The scale of 1.5 yields a delay of 250, sent after each of the three effects. The last one
    // has owner 0 and names the target, id 2, as its second value.
    stage.scale = 1.5f;
    EXPECT_THAT(Hit(2288), ElementsAre("manager 1296 owner 2 at 30 0 40 second 0", "delay 250",
                                       "manager 1297 owner 2 at 30 0 40 second 0", "delay 250",
                                       "manager 1324 owner 0 at 10 0 20 second 2", "delay 250"));
    stage.heading = 45;
    GetActorViewOptions().alternativeEffects = 1;
    EXPECT_THAT(Hit(2308), ElementsAre("manager 1508 owner 1 at 10 0 20 second 0", "delay 250",
                                       "manager 1503 owner 2 at 30 0 40 second 0", "delay 250",
                                       "manager 1504 owner 2 at 30 0 40 second 0", "delay 250",
                                       "manager 1505 owner 1 at 10 0 20 second 0",
                                       "manager 1506 owner 1 at 10 0 20 second 0",
                                       Wave("effect\\LG_BANISHINGPOINT.wav")));
    GetActorViewOptions().alternativeEffects = 0;
    // Converting NaN to an int is undefined in C++, so a broken scale has to be caught before the
    // delay becomes a whole number.
    stage.scale = NAN;
    EXPECT_EQ(Hit(2288).at(1), "delay 0") << "a broken scale gives no delay";
    EXPECT_THAT(Hit(2040), ElementsAre(Wave("effect\\AB_adoramus.wav"), "manager 1258 owner 2 at 30 0 40 second 3",
                                       "manager 1259 owner 2 at 30 0 40 second 3"))
        << "the level as second value";
    EXPECT_THAT(Hit(5026), ElementsAre("manager 1101 owner 0 at 10 0 20 second 0",
                                       "manager 1100 owner 1 at 10 0 20 second 0"));
}

TEST_F(SkillHitEffectsTest, RowsThatShowOnceWhileTheirEffectLives) {
    // A stance the source already holds is not launched again.
    EXPECT_THAT(Hit(2280), ElementsAre("manager 1363 owner 1 at 10 0 20 second 0",
                                       "manager 1364 owner 1 at 10 0 20 second 0"));
    // One owned effect stops the whole row: 1364 is not launched either, though only 1363 is held.
    stage.owned = {{1, 1363}};
    EXPECT_THAT(Hit(2280), IsEmpty());
    // The option also changes the id that is looked for, so owning 1363 does not stop the
    // alternative pair 1494 and 1495.
    GetActorViewOptions().alternativeEffects = 1;
    EXPECT_THAT(Hit(2280), ElementsAre("manager 1494 owner 1 at 10 0 20 second 0",
                                       "manager 1495 owner 1 at 10 0 20 second 0"));
    // For skill 2307 an owned effect removes just the manager launches; the attached effect and
    // the sound still come. 1519 counts for the alternative set, so with the option off 1408 and
    // 1400 are launched although it is still owned.
    stage.owned = {{1, 1519}};
    EXPECT_THAT(Hit(2307), ElementsAre("on source 1409", kTargetPoint, Wave("effect\\LG_CANNONSPEAR.wav")));
    GetActorViewOptions().alternativeEffects = 0;
    stage.heading = 180;
    EXPECT_THAT(Hit(2307), ElementsAre("manager 1408 owner 1 at 10 0 20 second 0",
                                       "manager 1400 owner 1 at 10 0 20 second 0", "delay 200", "on source 1409",
                                       kTargetPoint, Wave("effect\\LG_CANNONSPEAR.wav")));

    // Attached effects that the actor already carries.
    EXPECT_THAT(Hit(2320), ElementsAre("on source 886", "on source 890", Wave("effect\\LG_MOONSLASHER.wav"),
                                       "on source 58", "on source 885"));
    // The source's 890 suppresses 886, 890 and the sound of skill 2320 but leaves 58 and 885. The
    // target's 460 suppresses just that effect in skill 8435.
    stage.carried = {{"source", 890}, {"target", 460}};
    EXPECT_THAT(Hit(2320), ElementsAre("on source 58", "on source 885"));
    EXPECT_THAT(Hit(2327), ElementsAre("on target 548", "on target 550"));
    EXPECT_THAT(Hit(8435), ElementsAre("on target 466"));
    stage.carried.clear();
    EXPECT_THAT(Hit(8435), ElementsAre("on target 466", "on target 460"));
}

TEST_F(SkillHitEffectsTest, LuaDataReplacesTheBuiltInRow) {
    DescribeInLua("[14] = {wave = 'effect\\\\lua.wav', 500, -1, 600, 70000, -5},"
                  "[15] = {wave = 'only.wav', n = 0},"
                  "[17] = {n = 2, 501}");
    // Being registered sends 500 to the manager with the target's id as owner, while the
    // unregistered 600 is attached to the target.
    stage.registered = {500};
    EXPECT_THAT(Hit(14, true), ElementsAre(Wave("effect\\lua.wav"), "manager 500 owner 2 at 30 0 40 second 0",
                                           "on target 600"))
        << "-1 and ids no launch takes are skipped; the built-in row does not run";
    EXPECT_THAT(Hit(15, true), ElementsAre(Wave("only.wav")));
    stage.registered = {501};
    EXPECT_THAT(Hit(17, true), ElementsAre("manager 501 owner 2 at 30 0 40 second 0"))
        << "a count beyond the entries: the absent ones are skipped";
    stage.registered.clear();
    EXPECT_THAT(Hit(17, true), ElementsAre("on target 501"));
    // A skill the data does not describe keeps its row.
    EXPECT_THAT(Hit(19), ElementsAre("on target 31", "level 3"));

    // Rows with their own logic give way to the data as well.
    DescribeInLua("[47] = {wave = 'a.wav'}, [728] = {900}, [8435] = {n = 0}");
    EXPECT_THAT(Hit(47, true), ElementsAre(Wave("a.wav")));
    EXPECT_THAT(Hit(728, true), ElementsAre("on target 900"));
    // An empty list is still a description, so the answer is true and the built-in row stays
    // silent.
    EXPECT_THAT(Hit(8435, true), IsEmpty());
}

TEST_F(SkillHitEffectsTest, BrokenLuaDataFallsBackOrEndsTheList) {
    DescribeInLua("[14] = {wave = 'w.wav', 500}, [20] = {n = 1e9, 700}");
    RunLua("function GetTargetEffectNum(id) if id == 14 then error('broken') end return Info[id].n end");
    EXPECT_THAT(Hit(14, true), ElementsAre(Wave("w.wav"))) << "a failed count ends after the sound";

    // Every entry present: an absurd count stops at the cap, not a billion launches.
    RunLua("function GetTargetEffectID(id, i) if id == 20 then return 700 end return Info[id][i] or -1 end");
    const Events many = Hit(20, true);
    EXPECT_EQ(many.size(), 64u);
    EXPECT_THAT(many, Each(Eq("on target 700")));

    // A failing sound question or entry costs only itself.
    RunLua("function GetTargetEffectWaveFileName(id) error('broken') end\n"
           "function GetTargetEffectNum(id) return 3 end\n"
           "function GetTargetEffectID(id, i) if i == 2 then error('broken') end return 500 + i end");
    // Entry 2 raises an error and is passed over, so 500 + 1 and 500 + 3 remain; the failed sound
    // question leaves no wave line.
    EXPECT_THAT(Hit(14, true), ElementsAre("on target 501", "on target 503"));

    RunLua("function HaveSkillEffectInfo(id) error('broken') end");
    EXPECT_THAT(Hit(14), ElementsAre("on target 26", "level 3")) << "a failed question means no data";
    RunLua("function HaveSkillEffectInfo(id) return false end");
    EXPECT_THAT(Hit(14), ElementsAre("on target 26", "level 3"));
    stage.events.clear();
    // Called directly, the Lua half reports false and shows nothing; falling back to the built-in
    // row is the work of PlaySkillHitEffect.
    EXPECT_FALSE(State().PlayLuaSkillHitEffect(stage, 14, 3, stage.source, stage.target));
    EXPECT_THAT(stage.events, IsEmpty());
}

TEST_F(SkillHitEffectsTest, GroundSkillsShowOnlyTheirLuaData) {
    const float cell[3] = {55, 2, 65};
    auto ground = [&](int skill, bool expected) {
        stage.events.clear();
        EXPECT_EQ(State().PlayLuaGroundSkillEffect(stage, skill, cell), expected) << skill;
        return stage.events;
    };
    EXPECT_THAT(ground(21, false), IsEmpty()) << "no scripts";
    DescribeInLua("[21] = {wave = 'g.wav', 800, -1, 801, 60001}, [22] = {wave = 'h.wav'}, [23] = {802}");
    stage.registered = {800};
    // Effect 801 lasts 30 + 10 = 40. For 802, adding ten to INT_MAX would overflow, so the
    // duration has to stop at INT_MAX.
    stage.lifeTimes = {{801, 30}, {802, INT_MAX}};
    // There is no actor to attach to: the registered 800 goes to the manager with owner 0 at the
    // cell, and the unregistered 801 becomes a dummy effect there. 60001 is skipped like the -1.
    EXPECT_THAT(ground(21, true),
                ElementsAre(Wave("g.wav"), "manager 800 owner 0 at 55 2 65 second 0", "dummy 801 at 55 2 65 for 40"));
    EXPECT_THAT(ground(22, true), ElementsAre(Wave("h.wav")));
    EXPECT_THAT(ground(23, true), ElementsAre("dummy 802 at 55 2 65 for " + std::to_string(INT_MAX)));
    EXPECT_THAT(ground(24, false), IsEmpty()) << "not described";
    // The sound does not depend on the count, so it still plays and the answer stays true when the
    // count fails.
    RunLua("function GetGroundEffectNum(id) error('broken') end");
    EXPECT_THAT(ground(21, true), ElementsAre(Wave("g.wav")));
}

}  // namespace
