// The skill-use notices: the caster's announcement, state and facing, the
// rows of effects, sounds and messages, their guards and the Lua path.
#include "ActorNoticeFixture.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CTalEffectBase.h"
#include "ShortPacketCheck.h"
#include "mode/game/GameModeHosts.h"
#include "mode/game/packets/SkillUsePackets.h"
#include "mode/game/packets/SkillUseRows.h"
#include "network/SkillUsePackets.h"
#include "platform/Clock.h"
#include "script/CLuaMgr.h"
#include "app/ClientInfo.h"
#include "support/MessageTableText.h"

#include <gmock/gmock.h>
#include <lua.hpp>

#include <array>
#include <climits>
#include <set>

namespace {

using tal::test::ActorNoticeTest;
using tal::test::NoticeActor;
using ::testing::ElementsAre;

struct HeardWave {
    std::string name;
    float x, y, z;
};
// The wave player is set as a plain function, which carries no state of its own, so what it hears
// goes to this global list. SetUp empties it before each test; tests that count waves midway clear
// it themselves.
std::vector<HeardWave> g_heard;
void HearWave(const char* name, float x, float y, float z) { g_heard.push_back({name, x, y, z}); }

// An effect that keeps the points it is told (message 14 with a 3-vector).
class PointEffect : public tal::test::RecordingEffect {
public:
    using RecordingEffect::RecordingEffect;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) override {
        // p1 holds the address of three floats; the values are copied out at once, so the list
        // stays usable after the sender's floats are gone.
        if (msg == 14) {
            const auto* at = reinterpret_cast<const float*>(static_cast<intptr_t>(p1));
            points.push_back({at[0], at[1], at[2]});
        }
        if (msg == 44) level = {p1, p2, p3};
        return RecordingEffect::SendMsg(sender, msg, p1, p2, p3, p4);
    }
    std::vector<std::array<float, 3>> points;
    std::array<int64_t, 3> level{};
};

class PointEffectHost : public tal::test::FakeEffectHost {
public:
    CGameObject* MakeTalEffect(int id) override {
        // With refuse set no effect comes into being and made stays as it was, which lets a test
        // see what a handler does when the launch fails.
        if (refuse) return nullptr;
        auto* effect = new PointEffect(id, &deaths);
        made.push_back(effect);
        return effect;
    }
    void SetEffectVariant(CEffect* effect, int variant) override { variants.push_back({effect, variant}); }
    // The made effects of an id, in launch order.
    std::vector<PointEffect*> Of(int id) const {
        // The downcast below holds because MakeTalEffect above pushes PointEffect objects into
        // made; a host that adds another kind of effect there must not use it.
        std::vector<PointEffect*> out;
        for (tal::test::RecordingEffect* e : made)
            if (e->effectId == id) out.push_back(static_cast<PointEffect*>(e));
        return out;
    }
    // (owner, id) of every made effect.
    std::vector<std::pair<const CGameObject*, int>> Made() const {
        std::vector<std::pair<const CGameObject*, int>> out;
        for (tal::test::RecordingEffect* e : made) out.push_back({e->owner, e->effectId});
        return out;
    }
};

// An actor that also keeps its state changes and actions.
class CasterActor : public NoticeActor {
public:
    using NoticeActor::NoticeActor;
    // Notes the state and stores it without running the base class, so the list shows each request
    // in order but nothing else of a state change takes place. A test that needs the rest has to
    // use a plain CGameActor.
    void SetState(int s, int flag) override {
        states.push_back(s);
        state = s;
        (void)flag;
    }
    void SetAction(int action, int, int loop) override { actions.push_back({action, loop}); }
    std::vector<int> states;
    std::vector<std::pair<int, int>> actions;
};

// Expands a compact list: in 6, -9, 12 the 6 goes in and becomes last, -9 then adds 7, 8 and 9,
// and 12 stands alone. A range starts one after last since its first id is already in the set. A
// negative entry in front would count from 1, as last begins at 0.
std::set<int> ExpandIds(std::initializer_list<int> list) {
    std::set<int> ids;
    int last = 0;
    for (int v : list) {
        if (v < 0)
            for (int id = last + 1; id <= -v; ++id) ids.insert(id);
        else
            ids.insert(v);
        last = v < 0 ? -v : v;
    }
    return ids;
}

// The ids with a built-in case; a negative entry closes a range.
const std::set<int>& ListedIds() {
    // Built once and then shared. EveryListedIdHasARowAndOnlyThose checks the expanded size
    // against 442, so adding or removing an id needs that number changed too.
    static const std::set<int> ids = ExpandIds({
        6, -9, 12, 15, 16, 18, 24, 28, -35, 45, 50, 53, 54, 60, 61, 66, -68, 71, -76, 78, 81, 88, 108, 111, 
        -114, 124, 131, 138, 139, 141, 142, 155, 157, 162, -169, 173, 175, 196, 201, 205, 211, 214, -218, 
        231, 234, -237, 249, 252, 255, -258, 262, 264, 268, -270, 276, 277, 280, -283, 289, 304, 306, -313, 
        317, -322, 325, -330, 334, 335, 342, 343, 349, 350, 355, -357, 359, -361, 364, 366, 373, -375, 378, 
        380, 383, 384, 387, 389, 390, 395, 396, 402, 403, 406, 408, 411, 413, 420, 425, 426, 428, -434, 
        444, -465, 470, -472, 475, 476, 479, 482, 486, -489, 493, -495, 500, 504, -506, 508, 513, 516, 517, 
        527, 536, 539, 541, 555, 572, -575, 578, 601, 689, -695, 698, 707, 716, -722, 724, 727, 729, 730, 
        735, 738, 740, 741, 743, 746, -748, 771, 1002, 1005, 1008, 1010, 1011, 1013, 1017, -1019, 2001, 
        2003, 2005, 2006, 2009, 2011, 2013, -2021, 2026, -2029, 2035, 2036, 2039, 2041, -2043, 2045, -2048, 
        2050, -2054, 2057, 2204, -2207, 2209, 2218, -2224, 2229, 2230, 2240, 2241, 2262, -2265, 2267, 
        -2269, 2273, -2275, 2285, -2287, 2289, -2298, 2304, 2311, 2313, 2315, 2318, 2325, 2333, -2335, 
        2337, 2338, 2341, 2342, 2345, -2348, 2350, -2352, 2381, -2383, 2420, -2425, 2427, -2434, 2445, 
        2451, 2455, 2461, 2476, -2478, 2480, -2482, 2492, -2497, 2515, 2517, 2553, 2559, 2563, -2565, 2573, 
        2581, 2593, 2596, -2599, 2601, 2605, 2608, 2612, 3009, 5002, 5005, 5007, -5012, 5014, 5019, 5021, 
        5023, 5032, 5033, 5035, 5036, 5038, 5040, 5041, 5043, 5045, 5047, 5049, 5050, 5055, 5064, 5065, 
        5068, 5071, 5072, 5076, 8001, 8002, 8004, -8006, 8008, 8010, 8011, 8016, 8026, 8039, 8204, 8206, 
        8219, 8220, 8222, 8238, -8240
    });
    return ids;
}

// Runs whole notices through Dispatch, by default from actor 300 to actor 400, and reads the
// result from the actors, the effect host and g_heard. Ids without a built-in row go to Lua
// functions that SetUp defines over the table Info.
class SkillUseTest : public ActorNoticeTest {
protected:
    static constexpr uint32_t kCasterId = 300;
    static constexpr uint32_t kTargetId = 400;

    void SetUp() override {
        ActorNoticeTest::SetUp();
        InitTrigTables();
        // The table has to be on disk before LoadMsgStringTable reads it. Its one message takes a
        // text and a number, and the test of skill 211 looks for its M1617 prefix.
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText({{1617, "M1617 %s %d"}}));
        LoadMsgStringTable(1);
        tal::SetGameStateHost(&stateHost);
        tal::packets::SetSkillUseWavePlayer(HearWave);
        g_heard.clear();
        CGameState& state = GetGameState();
        // The game state may still hold a Lua manager from an earlier test, so one is made just
        // when there is none. Whatever was put in its globals before is then still there, which is
        // why Info is set anew.
        if (!state.m_luaMgr) {
            state.m_luaMgr = std::make_unique<CLuaMgr>();
            state.m_luaMgr->Init();
        }
        // HaveSkillEffectInfo has to be asked first: the other functions index Info[id] directly
        // and raise a Lua error for an id without an entry. Lua lists begin at 1, so GetEffectID
        // with 1 gives the first effect.
        Lua("Info = {}\n"
            "function HaveSkillEffectInfo(id) return Info[id] ~= nil end\n"
            "function GetEffectWaveFileName(id) return Info[id].wave or '' end\n"
            "function GetEffectNum(id) return #Info[id].effects end\n"
            "function GetEffectID(id, i) return Info[id].effects[i] end\n"
            "function IsOnTarget(id) return Info[id].onTarget end\n");
    }
    void TearDown() override {
        // The Lua manager outlives the fixture, so the entries a test made are dropped here.
        Lua("Info = {}");
        tal::packets::SetSkillUseWavePlayer(nullptr);
        tal::SetGameStateHost(nullptr);
        // The service type is global and the test of skill 71 sets it to 3; left so, it would
        // change what later tests show.
        GetClientInfo().serviceType = 0;
        world->ClearObjects();
        ActorNoticeTest::TearDown();
    }
    void Lua(const std::string& source) {
        ASSERT_EQ(luaL_dostring(GetGameState().GetLuaMgr()->GetState(), source.c_str()), 0) << source;
    }

    CasterActor* AddCaster(uint32_t id, int job, float x, float z) {
        auto* actor = new CasterActor(id, job);
        actor->pos[0] = x;
        actor->pos[2] = z;
        world->AddObject(actor);
        world->AddActor(actor);
        return actor;
    }
    // A caster of a player job at (10, 0, 10) and a target at (40, 0, 30).
    void AddPair() {
        caster = AddCaster(kCasterId, 4, 10.0f, 10.0f);
        target = AddCaster(kTargetId, 4, 40.0f, 30.0f);
    }
    // targetField is an actor's id for some skills and a packed cell for ground skills. An id that
    // no actor has, such as 999, stands for a missing actor; the packet is still handled and the
    // return value is still true.
    bool Use(int skill, int32_t value, uint32_t source = kCasterId, uint32_t targetField = kTargetId,
             uint8_t result = 1) {
        tal::net::SkillUseNotice n;
        n.skillId = static_cast<uint16_t>(skill);
        n.value = value;
        n.source = source;
        n.target = targetField;
        n.result = result;
        return Dispatch(tal::net::BuildSkillUseNotice(n));
    }
    std::vector<std::string> Heard() const {
        std::vector<std::string> names;
        for (const HeardWave& w : g_heard) names.push_back(w.name);
        return names;
    }
    // Everything a notice can show: effects made, manager effects, waves.
    size_t Shown() const { return effects.made.size() + effects.managerCalls.size() + g_heard.size(); }

    tal::GameModeStateHost stateHost;
    // Hides the effects member of ActorNoticeTest, so the tests below mean this host by that name.
    // No line here installs it, which leaves that to its construction.
    PointEffectHost effects;
    CasterActor* caster = nullptr;
    CasterActor* target = nullptr;
};

TEST_F(SkillUseTest, BothFormsAreReadAndShortOnesDropped) {
    AddPair();
    // The fields are filled in order: skill, value, target, source, result. The target comes
    // before the source, and swapping them would put effect 67 on the caster.
    tal::net::SkillUseNotice n{6, -3, kTargetId, kCasterId, 1};
    ASSERT_TRUE(Dispatch(tal::net::BuildSkillUseNoticeShort(n)));
    EXPECT_THAT(effects.Made(), ElementsAre(std::make_pair(static_cast<const CGameObject*>(target), 67)));
    tal::net::SkillUseNotice read;
    const std::vector<uint8_t> shortForm = tal::net::BuildSkillUseNoticeShort({9, -3, 1, 2, 1});
    ASSERT_TRUE(tal::net::ReadSkillUseNotice(shortForm.data(), static_cast<int>(shortForm.size()), read));
    EXPECT_EQ(read.value, -3) << "the 16-bit value is sign-extended";
    // The short form is 2+2+2+4+4+1 bytes with a 16-bit value; a 32-bit value makes the long form
    // two bytes longer.
    EXPECT_EQ(shortForm.size(), 15u);
    EXPECT_EQ(tal::net::BuildSkillUseNotice(n).size(), 17u);
    tal::test::ExpectShortPacketsDropped(mode, 0x011A, 15, 3);
    tal::test::ExpectShortPacketsDropped(mode, 0x09CB, 17, 5);
}

TEST_F(SkillUseTest, TheCasterIsAnnouncedSetInMotionAndTurnedFirst) {
    struct Case {
        const char* what;
        int skill;
        int job;
        uint8_t result;
        int announcements;       // message 7 texts over the caster
        std::vector<int> states;  // SetState calls in order
    };
    // The second part of the pair is the state the caster is expected to enter. It is read from
    // the game state instead of being written out, so the expectation follows the table.
    const int plain = GetGameState().GetSkillEffectKind(6).second;
    const int state2 = GetGameState().GetSkillEffectKind(249).second;
    const Case cases[] = {
        {"a player's skill", 6, 4, 1, 1, {plain}},
        {"skill 249 first enters state 2", 249, 4, 1, 1, {2, state2}},
        {"a skill that keeps the caster's state", 263, 4, 1, 1, {}},
        {"a monster announces once", 6, 1002, 1, 1, {plain}},
        {"skill 9 of a player is not announced", 9, 4, 1, 0, {GetGameState().GetSkillEffectKind(9).second}},
        {"result 0 still announces and moves", 6, 4, 0, 1, {plain}},
    };
    for (const Case& c : cases) {
        caster = AddCaster(kCasterId, c.job, 10.0f, 10.0f);
        target = AddCaster(kTargetId, 4, 40.0f, 30.0f);
        const size_t madeBefore = effects.made.size();
        ASSERT_TRUE(Use(c.skill, 5, kCasterId, kTargetId, c.result)) << c.what;
        EXPECT_EQ(caster->Count(7), c.announcements) << c.what;
        std::vector<int> expected = c.states;
        for (int& s : expected)
            if (s == 1) s = 7;  // state 1 becomes 7 for a caster not standing in 1
        EXPECT_EQ(caster->states, expected) << c.what;
        // A loose actor at the caster's place turns by the same FaceTo, which gives the angle to
        // compare with without working it out by hand.
        CasterActor probe(1, 4);
        probe.pos[0] = 10.0f;
        probe.pos[2] = 10.0f;
        probe.FaceTo(40.0f, 30.0f);
        EXPECT_FLOAT_EQ(caster->angle, probe.angle) << c.what << ": turned toward the target";
        if (c.result == 0) {
            EXPECT_EQ(effects.made.size(), madeBefore) << "no effect for result 0";
        }
        world->ClearObjects();
    }
}

TEST_F(SkillUseTest, OneNoticeStampsItsCastersBalloonAndStateWithOneMoment) {
    // A clock that moves on at every reading.
    static uint32_t reads;
    // A static can be used in the lambda without a capture. It keeps its value after the test, so
    // a repeated run has to start it again from 0.
    reads = 0;
    // Readings give 5001, 5002 and so on, no two alike, so two stamps can be equal just when they
    // come from one reading.
    tal::platform::SetClockSource([] { return 5000 + ++reads; });
    auto* plain = new CGameActor;
    plain->gid = kCasterId;
    plain->job = 4;
    world->AddObject(plain);
    world->AddActor(plain);
    target = AddCaster(kTargetId, 4, 40.0f, 30.0f);
    ASSERT_TRUE(Use(6, 5));
    EXPECT_NE(plain->balloonWnd, nullptr) << "the skill's name was shown";
    EXPECT_EQ(plain->balloonTime, plain->motionStartTime);
    const uint32_t first = plain->motionStartTime;
    ASSERT_TRUE(Use(6, 5));
    EXPECT_GT(plain->motionStartTime, first) << "the next notice is a new moment";
    EXPECT_EQ(plain->balloonTime, plain->motionStartTime);
    tal::platform::SetClockSource(nullptr);
}

TEST_F(SkillUseTest, GroundCellSkillsFaceTheCellAndSkill244ClosesTheHomunculusWindows) {
    AddPlayer(4);
    caster = AddCaster(kCasterId, 4, 10.0f, 10.0f);
    // The cell is packed into the target field with x in the upper 16 bits and y in the lower: 100
    // * 65536 + 50 = 6553650 is cell (100, 50).
    ASSERT_TRUE(Use(12, 1, kCasterId, (100u << 16) | 50u));
    float x = 0, z = 0;
    ASSERT_TRUE(mode.CellToWorld(100, 50, x, z));
    CasterActor probe(1, 4);
    probe.pos[0] = 10.0f;
    probe.pos[2] = 10.0f;
    probe.FaceTo(x, z);
    EXPECT_FLOAT_EQ(caster->angle, probe.angle);
    EXPECT_EQ(Shown(), 0u) << "12 has an empty row";

    CGameState& state = GetGameState();
    state.m_companions.homunSeen = 1;
    state.m_companions.homun.values[HomunculusBlock::kClearedFirst] = 9;
    ASSERT_TRUE(Use(244, 1, kCasterId, 0));
    EXPECT_EQ(state.m_companions.homunSeen, 1) << "another caster's 244 leaves the flag";
    ASSERT_TRUE(Use(244, 1, kOwnId, 0));
    EXPECT_EQ(state.m_companions.homunSeen, 0);
    EXPECT_EQ(state.m_companions.homun.values[HomunculusBlock::kClearedFirst], 0);
}

TEST_F(SkillUseTest, OneRowOfEachShape) {
    AddPlayer(4)->pos[0] = 5.0f;
    AddPair();
    const CGameObject* src = caster;
    const CGameObject* tgt = target;
    using Made = std::vector<std::pair<const CGameObject*, int>>;

    // made grows through the whole test, so the first steps compare the full list and later ones
    // its last entry or the effects of one id.
    ASSERT_TRUE(Use(6, 1));  // one effect on the target
    EXPECT_EQ(effects.Made(), (Made{{tgt, 67}}));
    ASSERT_TRUE(Use(7, 1));  // one effect on the source
    EXPECT_EQ(effects.Made(), (Made{{tgt, 67}, {src, 17}}));

    caster->msgs.clear();
    ASSERT_TRUE(Use(60, 1));  // restart: stop, then launch
    // Message 109 tells the caster to stop effect 130, the same id that is then launched again.
    EXPECT_THAT(caster->Firsts(109), ElementsAre(130));
    EXPECT_EQ(effects.Made().back(), std::make_pair(src, 130));

    ASSERT_TRUE(Use(16, 1));  // effect and a sound at the target, from the player
    EXPECT_EQ(effects.Made().back(), std::make_pair(tgt, 23));
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].name, "_stonecurse.wav");
    // The place of a sound is given relative to the player: target x 40 less the player's 5 is 35,
    // and z stays 30 with the player at 0. The manager effect below takes world coordinates
    // instead, as its 40 and 30 show.
    EXPECT_FLOAT_EQ(g_heard[0].x, 35.0f);
    EXPECT_FLOAT_EQ(g_heard[0].z, 30.0f);

    ASSERT_TRUE(Use(5036, 77));  // an effect-manager effect with the raw value
    ASSERT_EQ(effects.managerCalls.size(), 1u);
    const auto& call = effects.managerCalls[0];
    EXPECT_EQ(call.owner, 0u);
    EXPECT_EQ(call.id, 1099);
    EXPECT_FLOAT_EQ(call.at[0], 40.0f);
    EXPECT_FLOAT_EQ(call.at[2], 30.0f);
    EXPECT_EQ(call.parameter, 77);
    EXPECT_EQ(call.target, 0u);

    ASSERT_TRUE(Use(364, 1));  // timed motion, an effect told the target's place
    ASSERT_EQ(effects.Of(378).size(), 1u);
    EXPECT_EQ(effects.Of(378)[0]->owner, src);
    ASSERT_EQ(effects.Of(378)[0]->points.size(), 1u);
    EXPECT_FLOAT_EQ(effects.Of(378)[0]->points[0][0], 40.0f);
    EXPECT_EQ(effects.Of(379).size(), 1u);
    EXPECT_EQ(effects.Of(379)[0]->owner, tgt);

    ASSERT_TRUE(Use(374, 1));  // a point holding the target's id
    ASSERT_EQ(effects.Of(384).size(), 1u);
    EXPECT_THAT(effects.Of(384)[0]->points, ElementsAre(std::array<float, 3>{0.0f, 400.0f, 0.0f}));
}

// The point's float keeps ids exactly only up to 2^24: a skill effect is
// also handed the whole id.
TEST_F(SkillUseTest, ABeamsTargetIdAboveFloatPrecisionReachesTheSkillEffectWhole) {
    // Its effects are real CTalEffectBase objects, as the checks need the id such an effect
    // stores. The overrides below keep recording code away from them, and effectId is set by hand
    // since InitTalEffect does nothing here.
    class BeamHost : public PointEffectHost {
    public:
        CGameObject* MakeTalEffect(int id) override {
            auto* effect = new CTalEffectBase;
            effect->effectId = id;
            beams.push_back(effect);
            return effect;
        }
        // Not a recording effect: nothing of it to record.
        void InitTalEffect(CGameObject*, CGameObject*, int, float, float, float) override {}
        void SetForceRender(CGameObject*, bool) override {}
        std::vector<CTalEffectBase*> beams;
    } beamHost;
    // 2^24 + 1, the first whole number a float can't hold. Its neighbours are 16777216 and
    // 16777218, so converting it to a float and back gives another id.
    constexpr uint32_t kFarId = 16777217;
    caster = AddCaster(kCasterId, 4, 10.0f, 10.0f);
    target = AddCaster(kFarId, 4, 40.0f, 30.0f);
    ASSERT_TRUE(Use(374, 1, kCasterId, kFarId));  // its beam names the target
    const CTalEffectBase* beam = nullptr;
    for (const CTalEffectBase* e : beamHost.beams)
        if (e->effectId == 384) beam = e;
    ASSERT_NE(beam, nullptr);
    EXPECT_NE(static_cast<uint32_t>(beam->targetPoint.y), kFarId) << "the float alone loses the last digit";
    EXPECT_EQ(beam->SecondActorId(), kFarId);
}

TEST_F(SkillUseTest, ASkillOnItsOwnCasterIsShownOnTheCaster) {
    AddPair();
    const CGameObject* src = caster;
    using Made = std::vector<std::pair<const CGameObject*, int>>;
    const float angle = caster->angle;
    ASSERT_TRUE(Use(6, 1, kCasterId, kCasterId));  // the target's effect
    EXPECT_EQ(effects.Made(), (Made{{src, 67}}));
    EXPECT_EQ(caster->angle, angle) << "no turn toward itself";
}

TEST_F(SkillUseTest, StepsNeedTheirActors) {
    caster = AddCaster(kCasterId, 4, 0, 0);
    struct Case {
        const char* what;
        int skill;
        uint32_t target;
        size_t made, objects;
        std::vector<std::string> heard;
    } cases[] = {
        {"a target effect without a target", 6, 999, 0, 0, {}},
        {"a row that needs both", 741, 999, 0, 0, {}},
        {"a sound kept for the missing target", 2039, 999, 0, 0, {}},
        {"an always sound", 2422, 999, 0, 0, {"effect\\\xBE\xC8\xBD\xC4\xC0\xC7\xC0\xDA\xC0\xE5\xB0\xA1.wav"}},
        {"the source half of 747", 747, 999, 0, 1, {}},
    };
    for (const Case& c : cases) {
        effects.made.clear();
        effects.managerCalls.clear();
        g_heard.clear();
        ASSERT_TRUE(Use(c.skill, 1, kCasterId, c.target)) << c.what;
        EXPECT_EQ(effects.made.size(), c.made) << c.what;
        EXPECT_EQ(effects.managerCalls.size(), c.objects) << c.what;
        EXPECT_EQ(Heard(), c.heard) << c.what;
    }
}

TEST_F(SkillUseTest, EveryListedIdHasARowAndOnlyThose) {
    std::set<int> withRow;
    // insert tells in second whether the id was new, so an id in two rows, or twice in one, fails
    // here.
    for (const tal::skilluse::Row& row : tal::skilluse::AllRows())
        for (uint16_t id : row.skills) EXPECT_TRUE(withRow.insert(id).second) << "two rows for " << id;
    EXPECT_EQ(ListedIds().size(), 442u);
    for (int id : ListedIds()) EXPECT_NE(tal::skilluse::FindRow(id), nullptr) << id;
    std::vector<int> extra;
    for (int id : withRow)
        if (!ListedIds().count(id)) extra.push_back(id);
    EXPECT_THAT(extra, ElementsAre(244)) << "244 keeps only its own step before the rows";
    EXPECT_EQ(tal::skilluse::FindRow(-1), nullptr);
    EXPECT_EQ(tal::skilluse::FindRow(70000), nullptr);
}

TEST_F(SkillUseTest, EmptyRowsShowNothingAndUnlistedIdsTakeTheLuaPath) {
    AddPlayer(4);
    AddPair();
    for (int id : {12, 15, 18, 24, 264, 601, 2222, 2223, 2224, 2229, 2304}) {
        // Each id also gets Lua information with effect 500, so that showing nothing proves that
        // an empty row keeps the Lua effect out.
        Lua("Info[" + std::to_string(id) + "] = {effects = {500}}");
        ASSERT_TRUE(Use(id, 3));
        EXPECT_EQ(Shown(), 0u) << id;
    }
    // Covers three ways through the list: 501 isn't registered and is made as an effect of its
    // own, -1 is skipped, and 502 is registered and goes to the effect manager.
    Lua("Info[100] = {wave = 'effect\\lua.wav', effects = {501, -1, 502}, onTarget = true}");
    effects.registered.insert(502);
    ASSERT_TRUE(Use(100, 3));
    ASSERT_EQ(effects.Of(501).size(), 1u);
    EXPECT_EQ(effects.Of(501)[0]->owner, caster);
    EXPECT_THAT(effects.Of(501)[0]->points, ElementsAre(std::array<float, 3>{40.0f, 0.0f, 30.0f}));
    ASSERT_EQ(effects.managerCalls.size(), 1u);
    EXPECT_EQ(effects.managerCalls[0].id, 502);
    EXPECT_EQ(effects.managerCalls[0].owner, kCasterId);
    EXPECT_EQ(effects.managerCalls[0].target, kTargetId);
    effects.made.clear();
    ASSERT_TRUE(Use(101, 3));
    EXPECT_TRUE(effects.made.empty()) << "no Lua information, nothing";
}

TEST_F(SkillUseTest, NumbersHealsAndLevels) {
    AddPair();
    // Skill 28 picks its effect by the amount: 150 gives 7, 200 and 1999 give 312, 2000 gives 313
    // and 4000 gives 325. The number is shown as sent, also when negative for 8001, but skill 9
    // turns -4 into 1.
    struct Case {
        int skill;
        int32_t value;
        int effect;   // on the target; 0 none
        int64_t number;
        uint32_t colour;
    } cases[] = {
        {28, 4000, 325, 4000, 0xFF00FF00}, {28, 2000, 313, 2000, 0xFF00FF00}, {28, 1999, 312, 1999, 0xFF00FF00},
        {28, 200, 312, 200, 0xFF00FF00},   {28, 150, 7, 150, 0xFF00FF00},     {8001, -5, 7, -5, 0xFF00FF00},
        {9, 25, 0, 25, 0xFF0000FF},        {9, -4, 0, 1, 0xFF0000FF},         {335, 77, 253, 77, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        effects.made.clear();
        target->msgs.clear();
        ASSERT_TRUE(Use(c.skill, c.value));
        if (c.effect) {
            EXPECT_EQ(effects.Made(), (std::vector<std::pair<const CGameObject*, int>>{{target, c.effect}}))
                << c.skill << " " << c.value;
        }
        ASSERT_EQ(target->Count(88), 1) << c.skill;
        const NoticeActor::Msg& m = target->msgs.back();
        EXPECT_EQ(m.p1, c.number) << c.skill << " " << c.value;
        EXPECT_EQ(static_cast<uint32_t>(m.p2), c.colour);
        EXPECT_EQ(m.p3, 114);
    }
}

TEST_F(SkillUseTest, TheLevelAuraFollowsTheCappedLevel) {
    AddPair();
    // The level is held between 1 and 10 and added to 466: 1 gives 467 and 10 gives 476, while 0
    // counts as 1 and 99 as 10.
    for (const auto& [value, aura] : {std::pair{1, 467}, {10, 476}, {0, 467}, {99, 476}}) {
        effects.made.clear();
        g_heard.clear();
        ASSERT_TRUE(Use(425, value));
        EXPECT_EQ(effects.Made(), (std::vector<std::pair<const CGameObject*, int>>{{caster, 461}, {caster, aura}}))
            << value;
        EXPECT_EQ(g_heard.size(), 1u);
    }
    ASSERT_TRUE(Use(425, 5));
    ASSERT_TRUE(Use(425, 5));
    EXPECT_EQ(effects.Of(471).size(), 2u);
    int attached471 = 0;
    // made lists both launches, but the caster's own effect list holds what is still attached, so
    // it is this count that shows the first aura was stopped.
    for (const auto& e : caster->effects) attached471 += e.effectId == 471;
    EXPECT_EQ(attached471, 1) << "the running aura of the level is stopped before the new one";
}

TEST_F(SkillUseTest, TheCutterCountsItsCopiesAndKeepsTheFirstAngle) {
    AddPair();
    caster->angle = 123.5f;
    ASSERT_TRUE(Use(2036, 1, kCasterId, 0));
    // Variable 1 counts the copies and variable 0 holds the angle times 1000 as a whole number, so
    // 123.5 becomes 123500.
    EXPECT_EQ(caster->vars.Get(1), 1);
    EXPECT_EQ(caster->vars.Get(0), 123500);
    caster->angle = 200.0f;
    ASSERT_TRUE(Use(2036, 1, kCasterId, 0));
    EXPECT_EQ(caster->vars.Get(1), 2);
    EXPECT_EQ(caster->vars.Get(0), 123500) << "only the first copy saves the angle";
    EXPECT_EQ(effects.ManagerCount(1299), 2);
    EXPECT_EQ(effects.Of(837).size(), 2u);
    effects.refuse = true;
    ASSERT_TRUE(Use(2036, 1, kCasterId, 0));
    EXPECT_EQ(caster->vars.Get(1), 2) << "no cutter made, no count";
}

TEST_F(SkillUseTest, SkillSeventyOneShowsOnlyOnTheHomeService) {
    target = AddCaster(kTargetId, 4, 0, 0);
    ASSERT_TRUE(Use(71, 1, 999));
    EXPECT_EQ(effects.Of(136).size(), 1u) << "no caster, the target's effect still shows";
    GetClientInfo().serviceType = 3;
    ASSERT_TRUE(Use(71, 1, 999));
    EXPECT_EQ(effects.Of(136).size(), 1u);
}

TEST_F(SkillUseTest, TheRechargeGaugeIsComputedWideAndClamped) {
    AddPlayer(4);
    caster = AddCaster(kCasterId, 4, 0, 0);
    // The gauge is the value times 400: 70000 gives 28000000 and 10 gives 4000. 6000000 would give
    // 2400000000, over INT32_MAX, so it is held there, and a negative value gives 0. Message 83
    // goes to another caster but not to the player.
    struct Case {
        uint32_t source;
        int32_t value;
        int64_t gauge;
        int removals;
    } cases[] = {
        {kCasterId, 70000, 28000000, 1},
        {kCasterId, 6000000, INT32_MAX, 1},
        {kCasterId, INT32_MAX, INT32_MAX, 1},
        {kCasterId, -5, 0, 1},
        {kOwnId, 10, 4000, 0},
    };
    for (const Case& c : cases) {
        // The player isn't a CasterActor, so both branches meet in the shared base NoticeActor.
        CasterActor* who = c.source == kOwnId ? nullptr : caster;
        NoticeActor* actor = who ? static_cast<NoticeActor*>(who) : static_cast<NoticeActor*>(world->player);
        actor->msgs.clear();
        ASSERT_TRUE(Use(61, c.value, c.source, 0));
        EXPECT_THAT(actor->Firsts(82), ElementsAre(c.gauge)) << c.value;
        EXPECT_EQ(actor->Count(83), c.removals) << c.value;
    }
    EXPECT_EQ(caster->states.back(), 13);
}

TEST_F(SkillUseTest, MinimalEffectsChooseTheLighterObjectsAndStillScatter) {
    AddPair();
    int32_t* minEffect = CGameMode::GetCmdOnOffVariable(227);
    ASSERT_NE(minEffect, nullptr);
    // The switch belongs to the game mode and outlives the test. Running 1 before 0 leaves it off
    // at the end.
    for (int on : {1, 0}) {
        *minEffect = on;
        effects.managerCalls.clear();
        ASSERT_TRUE(Use(2218, 1));
        std::vector<int> ids;
        for (const auto& c : effects.managerCalls) ids.push_back(c.id);
        if (on)
            EXPECT_THAT(ids, ElementsAre(1436, 1432, 1278, 1278, 1278, 1278));
        else
            EXPECT_THAT(ids, ElementsAre(1270, 1266, 1278, 1278, 1278, 1278));
        // The scatter walks from the target by steps of 10 to 34.
        float x = 40.0f, z = 25.0f;
        // Each step starts at the place of the one before, beginning 5 below the target in z. The
        // signs make the differences positive: the first piece lies at x 50 to 74 and z 35 to 59,
        // and the second goes on from there, plus in x and minus in z.
        const int signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            const auto& c = effects.managerCalls[static_cast<size_t>(2 + i)];
            const float dx = (c.at[0] - x) * static_cast<float>(signs[i][0]);
            const float dz = (c.at[2] - z) * static_cast<float>(signs[i][1]);
            EXPECT_GE(dx, 10.0f);
            EXPECT_LE(dx, 34.0f);
            EXPECT_GE(dz, 10.0f);
            EXPECT_LE(dz, 34.0f);
            x = c.at[0];
            z = c.at[2];
        }
    }
    EXPECT_EQ(g_heard.size(), 6u);
}

TEST_F(SkillUseTest, PairsWithTheirOwnLogic) {
    AddPair();
    ASSERT_TRUE(Use(2596, 1));
    ASSERT_TRUE(Use(2598, 1));
    std::vector<int> objects;
    for (const auto& c : effects.managerCalls) objects.push_back(c.id);
    EXPECT_THAT(objects, ElementsAre(1228, 1237));

    g_heard.clear();
    ASSERT_TRUE(Use(740, 1, 999));
    EXPECT_EQ(g_heard.size(), 1u) << "the frost sound plays without a caster";
    EXPECT_TRUE(effects.Of(722).empty());
    ASSERT_TRUE(Use(740, 1));
    EXPECT_EQ(effects.Of(722).size(), 1u);

    ASSERT_TRUE(Use(720, 1));
    const std::vector<PointEffect*> ring = effects.Of(801);
    // The ten pieces are each told a point 80 away from the caster at (10, 10); the small
    // tolerance takes up rounding.
    ASSERT_EQ(ring.size(), 10u);
    for (const PointEffect* e : ring) {
        ASSERT_EQ(e->points.size(), 1u);
        EXPECT_NEAR(std::hypot(e->points[0][0] - 10.0f, e->points[0][2] - 10.0f), 80.0f, 0.01f);
    }

    effects.registered.insert(1059);
    effects.managerCalls.clear();
    ASSERT_TRUE(Use(5007, 1, kCasterId, 0));
    ASSERT_EQ(effects.managerCalls.size(), 9u);
    // The first and last of the nine launches lie at opposite corners of a square around the
    // caster, 3 cells out on each axis: low x with high z, then high x with low z.
    const float s = static_cast<float>(attr.cellSize) * 3.0f;
    EXPECT_FLOAT_EQ(effects.managerCalls[0].at[0], 10.0f - s);
    EXPECT_FLOAT_EQ(effects.managerCalls[0].at[2], 10.0f + s);
    EXPECT_FLOAT_EQ(effects.managerCalls[8].at[0], 10.0f + s);
    EXPECT_FLOAT_EQ(effects.managerCalls[8].at[2], 10.0f - s);

    ASSERT_TRUE(Use(5010, 1, kCasterId, 0));
    ASSERT_TRUE(Use(5010, 1, kCasterId, 0));
    ASSERT_EQ(effects.Of(1081).size(), 1u) << "once while it runs";
    EXPECT_EQ(effects.Of(1081)[0]->level[0], 0xFFFF);
    EXPECT_EQ(effects.Of(1081)[0]->level[1], 1058);
}

TEST_F(SkillUseTest, TheCartCannonWaitsTwoHundredMillisecondsBeforeItFlies) {
    AddPair();
    effects.managerMakes.insert(1357);
    ASSERT_TRUE(Use(2477, 1));
    ASSERT_EQ(effects.managerCalls.size(), 1u);
    EXPECT_EQ(effects.managerCalls[0].id, 1357);
    // The wait goes to the effect as a float in slot 4, and no variant is set.
    EXPECT_EQ(effects.FloatsOf(1357, 4), std::vector<float>{200.0f});
    EXPECT_TRUE(effects.variants.empty());
}

TEST_F(SkillUseTest, TheSenseLineNamesTheTargetForThePlayersOwnUse) {
    AddPlayer(4);
    target = AddCaster(kTargetId, 1002, 3, 3);
    // Drops lines that are waiting, so that the count below is for skill 211 alone.
    Chat();
    ASSERT_TRUE(Use(211, 1234, kOwnId));
    const auto lines = Chat();
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(lines[0].text.rfind("M1617 ", 0), 0u);
    EXPECT_NE(lines[0].text.find("1234"), std::string::npos);
    EXPECT_EQ(lines[0].colour, 0xC8C8FFu);
    EXPECT_EQ(effects.Of(274).size(), 1u);
    EXPECT_EQ(effects.Of(268).size(), 1u);
    AddCaster(kCasterId, 4, 0, 0);
    ASSERT_TRUE(Use(211, 1234, kCasterId));
    EXPECT_TRUE(Chat().empty()) << "another's use prints nothing";
}

}  // namespace
