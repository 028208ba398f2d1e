// Whether a primitive is drawn this frame: effects switched off, forced
// effects, the owner's actor hidden, combat maps with the party, and the
// second actor of effect 232.
#include "PrimTestFixture.h"

#include "actor/CGameActor.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/PartyState.h"

#include <cstdint>
#include <limits>
#include <map>
#include <utility>

namespace {

using tal::test::PrimTest;

// No actor in the cast carries this id, so a case naming it can pass only through the comparison
// with the account id that SetUp stores.
constexpr uint32_t kSelf = 2001;
constexpr uint32_t kFighter = 3003;  // a player character
constexpr uint32_t kBeast = 4004;    // a monster
constexpr uint32_t kLookout = 5005;  // a second player character
// Above 2^24: as a float it reads as the next lower even id.
constexpr uint32_t kFarId = 16777217;
// A float keeps 24 significant bits, so 16777217 falls halfway between 16777216 and 16777218 and
// rounds to the even one. Both ids get an actor, so a lookup through the float would find the
// wrong one instead of finding nothing.
constexpr uint32_t kFarIdRounded = 16777216;
// SetUp adds no actor under this id; it stands for an effect whose actor is not in the world.
constexpr uint32_t kNobody = 9999;

// Each value after kShown touches a single field of the actor. kOtherOption sets a bit that must
// not hide it.
enum Hide { kShown, kInvisible, kNotShown, kOptionHidden, kOtherOption };

// The "/effect" switch.
class EffectSwitchHost : public tal::GameStateHost {
public:
    bool IsEffectOn() override { return on; }
    bool on = true;
};

class PrimFilter : public PrimTest {
protected:
    // The base fixture goes first because the world, the owner and Launch are used right after.
    // The host is registered by address, which is why TearDown has to unregister it before this
    // fixture is destroyed.
    void SetUp() override {
        PrimTest::SetUp();
        tal::SetGameStateHost(&effects);
        GetGameState().m_identity.accountId = kSelf;
        prim = Launch(24);
        ASSERT_NE(prim, nullptr);
        // The second number is the objectType: 0 for player characters, 5 for the monster. The
        // type matters, as a hidden monster still lets its own effect be drawn while a hidden
        // character does not.
        const std::pair<uint32_t, uint8_t> cast[] = {
            {kFighter, 0}, {kBeast, 5}, {kLookout, 0}, {kFarId, 0}, {kFarIdRounded, 0}};
        for (const auto& [id, type] : cast) actors[id] = AddActor(id, type);
    }
    // The party list and the host are global and outlive the fixture, so both are reset here, or
    // the next test would see this one's party members and a dangling host.
    void TearDown() override {
        GetGameState().m_partyLists.party.clear();
        tal::SetGameStateHost(nullptr);
        PrimTest::TearDown();
    }

    CGameActor* AddActor(uint32_t id, uint8_t objectType) {
        auto* actor = new CGameActor();
        actor->SetGid(id);
        actor->objectType = objectType;
        world.AddObject(actor);
        world.AddActor(actor);
        return actor;
    }

    // All three fields are written on each call, so a new state replaces the last one and kShown
    // restores a fully visible actor. Only bit 0x4 of optionBits counts as hidden.
    static void HideActor(CGameActor& actor, Hide hide) {
        actor.visible = hide != kInvisible;
        actor.shown = hide != kNotShown;
        actor.optionBits = hide == kOptionHidden ? 0x4u : hide == kOtherOption ? 0x2u : 0u;
    }

    // State 0 is a member who is online and 1 one who is offline. Members are appended, so the
    // table test clears the list before each case.
    void JoinParty(uint32_t id, int32_t state) {
        PartyMemberInfo member;
        member.accountId = id;
        member.state = state;
        GetGameState().m_partyLists.party.push_back(member);
    }

    EffectSwitchHost effects;
    CEffectPrim* prim = nullptr;
    std::map<uint32_t, CGameActor*> actors;
};

TEST_F(PrimFilter, NineStepsInTheirOrder) {
    // The defaults describe an effect that is drawn: effects on, a visible character as master, no
    // combat map. Each row names only what differs from that. Designated initialisers must follow
    // the order of declaration, so a new field has to be placed with the existing rows in mind.
    struct Case {
        const char* what;
        bool effectsOn = true;
        bool forced = false;
        uint32_t master = kFighter;
        Hide masterHide = kShown;
        int combatFlag = -1;  // which of the two map-kind flags is 1
        int32_t flagValue = 1;
        int32_t partyState = -1;  // the master (or the second actor) in the party with this state
        int32_t effectId = 100;
        uint32_t second = 0;  // handed over exactly
        float secondY = 0.0f;  // otherwise the target point's y
        Hide secondHide = kShown;
        bool drawn = true;
    };
    // NaN fails each range comparison, so a conversion to an id has to reject it explicitly or by
    // the way its test is written.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Neighbouring rows fix the order of the steps. An own effect passes when effects are on but
    // not when they are off, so the switch is asked before the id; a forced effect passes even
    // with effects off and its master invisible, so forcing is asked before both.
    const Case cases[] = {
        {.what = "effects off, not forced", .effectsOn = false, .master = 0, .drawn = false},
        {.what = "effects off, own effect", .effectsOn = false, .master = kSelf, .drawn = false},
        {.what = "effects off, forced, hidden owner", .effectsOn = false, .forced = true, .masterHide = kInvisible},
        {.what = "forced, hidden owner", .forced = true, .masterHide = kInvisible},
        {.what = "no actor", .master = 0, .masterHide = kInvisible},
        {.what = "own effect", .master = kSelf},
        {.what = "unknown actor", .master = kNobody},
        {.what = "hidden monster", .master = kBeast, .masterHide = kInvisible},
        {.what = "shown character", .master = kFighter},
        {.what = "invisible character", .masterHide = kInvisible, .drawn = false},
        {.what = "character not shown", .masterHide = kNotShown, .drawn = false},
        {.what = "character hidden by a status", .masterHide = kOptionHidden, .drawn = false},
        {.what = "another option bit", .masterHide = kOtherOption},
        {.what = "party, first combat flag", .masterHide = kInvisible, .combatFlag = 0, .partyState = 0},
        {.what = "party, second combat flag", .masterHide = kInvisible, .combatFlag = 1, .partyState = 0},
        {.what = "combat map, not in party", .masterHide = kInvisible, .combatFlag = 0, .drawn = false},
        {.what = "party, no combat map", .masterHide = kInvisible, .partyState = 0, .drawn = false},
        {.what = "flag not 1", .masterHide = kInvisible, .combatFlag = 0, .flagValue = 2, .partyState = 0,
         .drawn = false},
        {.what = "party member offline", .masterHide = kInvisible, .combatFlag = 0, .partyState = 1, .drawn = false},
        {.what = "232, second shown", .effectId = 232, .second = kLookout},
        {.what = "232, second hidden", .effectId = 232, .second = kLookout, .secondHide = kInvisible, .drawn = false},
        {.what = "232, second by status", .effectId = 232, .second = kLookout, .secondHide = kOptionHidden,
         .drawn = false},
        {.what = "231, second hidden", .effectId = 231, .second = kLookout, .secondHide = kInvisible},
        {.what = "232, second monster hidden", .effectId = 232, .second = kBeast, .secondHide = kInvisible,
         .drawn = false},
        {.what = "232, second is me", .effectId = 232, .second = kSelf},
        {.what = "232, second unknown", .effectId = 232, .second = kNobody},
        {.what = "232, second in party on combat map", .combatFlag = 1, .partyState = 0, .effectId = 232,
         .second = kLookout, .secondHide = kInvisible},
        {.what = "232, float y names it", .effectId = 232, .secondY = 5005.0f, .secondHide = kInvisible,
         .drawn = false},
        {.what = "232, y negative", .effectId = 232, .secondY = -5005.0f, .secondHide = kInvisible},
        {.what = "232, y NaN", .effectId = 232, .secondY = kNaN, .secondHide = kInvisible},
        {.what = "232, y beyond the ids", .effectId = 232, .secondY = 5e9f, .secondHide = kInvisible},
    };
    for (const Case& c : cases) {
        // The primitive, its owner and the actors are shared by all cases, so everything a former
        // row may have changed is put back before the new row is applied.
        for (auto& [id, actor] : actors) HideActor(*actor, kShown);
        world.mapKindFlags[0] = world.mapKindFlags[1] = 0;
        GetGameState().m_partyLists.party.clear();
        effects.on = c.effectsOn;
        owner->forceRender = c.forced;
        owner->masterGid = c.master;
        owner->effectId = c.effectId;
        owner->targetPoint = {};
        // The count guards the subscript: actors[...] on a missing id such as kSelf or 0 would
        // insert a null pointer, which the reset loop above would then dereference in the next
        // case.
        if (actors.count(c.master)) HideActor(*actors[c.master], c.masterHide);
        if (c.combatFlag >= 0) world.mapKindFlags[c.combatFlag] = c.flagValue;
        uint32_t second = c.second;
        // A nonzero second goes through SetSecondActor, which keeps the id exact; otherwise the id
        // has to be read back from the y of the target point.
        if (second) {
            owner->SetSecondActor(second);
        } else {
            owner->targetPoint.y = c.secondY;
            // 5005 is the id of kLookout and fits a float exactly, so that is the actor to hide
            // when the y names it.
            second = c.secondY == 5005.0f ? kLookout : 0;
        }
        if (actors.count(second)) HideActor(*actors[second], c.secondHide);
        // For effect 232 the second actor joins instead of the master. The master is visible there
        // and passes by itself, so the result rests on the second actor's own membership.
        if (c.partyState >= 0) JoinParty(c.effectId == 232 ? second : c.master, c.partyState);
        EXPECT_EQ(prim->PassesEffectFilter(), c.drawn) << c.what;
    }
}

// The exact id belongs to a hidden actor and its rounded neighbour to a shown one. Had the id gone
// through a float, the filter would find the shown actor and return true.
TEST_F(PrimFilter, SecondActorIdAboveFloatPrecisionIsKeptExactly) {
    owner->effectId = 232;
    owner->masterGid = kFighter;
    HideActor(*actors[kFarId], kInvisible);
    owner->SetSecondActor(kFarId);
    EXPECT_EQ(owner->SecondActorId(), kFarId);
    EXPECT_FALSE(prim->PassesEffectFilter());
    // A target point written since names the actor its float holds.
    const float point[3] = {0.0f, static_cast<float>(kLookout), 0.0f};
    // The message carries the address of three floats as an integer. It replaces the exact id set
    // before: 5005 now names kLookout, who is shown, so the filter passes again.
    owner->SendMsg(nullptr, CTalEffectBase::kMsgTarget, reinterpret_cast<intptr_t>(point));
    EXPECT_EQ(owner->SecondActorId(), kLookout);
    EXPECT_TRUE(prim->PassesEffectFilter());
    // Values that name no id read as none.
    const std::pair<float, uint32_t> reads[] = {{0.5f, 0u},
                                                {-5005.0f, 0u},
                                                {std::numeric_limits<float>::quiet_NaN(), 0u},
                                                {std::numeric_limits<float>::infinity(), 0u},
                                                {4294967296.0f, 0u},
                                                {4294967040.0f, 4294967040u},
                                                {5005.9f, 5005u}};
    // The fraction is cut off, so 5005.9 reads as 5005 and 0.5 as 0. 4294967296 is 2^32, the first
    // value beyond a 32-bit id, and 4294967040 is the largest float below it, so the two enclose
    // the upper limit.
    for (const auto& [y, id] : reads) {
        owner->targetPoint.y = y;
        EXPECT_EQ(owner->SecondActorId(), id) << y;
    }
}

// Effects are switched off so that an attached primitive would be filtered out; the true result
// can then come only from the null owner.
TEST_F(PrimFilter, APrimitiveWhoseOwnerIsGoneIsStillDrawn) {
    effects.on = false;
    prim->SendMsg(nullptr, CTalEffectBase::kMsgDetach);
    ASSERT_EQ(prim->owner, nullptr);
    EXPECT_TRUE(prim->PassesEffectFilter());
}

TEST_F(PrimFilter, AFilteredPrimitiveDrawsNothing) {
    // Kind 172: one view-facing square while band 0 is lit.
    CEffectPrim* square = Launch(172);
    square->bands[0].enabled = 1;
    square->bands[0].alpha = 200;
    square->bands[1].tag = 90;  // upright, facing the camera
    owner->masterGid = kFighter;
    EXPECT_EQ(Draw(*square), 2);
    // Nothing but the actor's state changes between the two draws, so the fall from 2 to 0 shows
    // that drawing itself asks the filter.
    HideActor(*actors[kFighter], kOptionHidden);
    EXPECT_EQ(Draw(*square), 0);
}

}  // namespace
