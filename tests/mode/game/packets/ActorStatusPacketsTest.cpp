// The older status notice with its own texts, spheres, effects by code,
// attached effects, texts over actors and removal lists.
#include "ActorNoticeFixture.h"
#include "actor/CItem.h"
#include "actor/CPc.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/kinds/OrbitSoulEffects.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "support/ManualClock.h"

#include <gmock/gmock.h>

namespace {

using tal::test::ActorNoticeTest;
using tal::test::NoticeActor;
using tal::test::PacketBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts given to manager sphere effects.
class CountingEffectHost : public tal::test::FakeEffectHost {
public:
    // Each call is logged in order and the effect itself is ignored, so a test can check both
    // which counts were handed over and how often.
    void SetOrbCount(CEffect*, int count) override { counts.push_back(count); }
    std::vector<int> counts;
};

// Each test sends raw packets through Dispatch and then reads what they left: messages noted by
// actors, effects noted by the fake host, chat lines and the player's status records. The helpers
// below build the common packet and flatten these results for comparison.
class ActorStatusPacketsTest : public ActorNoticeTest {
protected:
    // Builds the nine-byte notice: the packet id in two bytes, the status in two, the actor id in
    // four and one byte that is 1 for a start and 0 for an end.
    static std::vector<uint8_t> Old(int status, uint32_t id, bool start) {
        return PacketBytes(0x0196).U16(status).U32(id).U8(start ? 1 : 0);
    }
    // Ids come out in stored order with duplicates kept, so an ElementsAre check proves both the
    // order of the records and how many there are.
    std::vector<int32_t> StatusIds() const {
        std::vector<int32_t> ids;
        for (const ActiveStatus& s : GetActiveStatuses()) ids.push_back(s.id);
        return ids;
    }
    // Keeps only text and colour of each line. It reads through Chat(), which the tests here rely
    // on to hand over just the lines added since its last call.
    std::vector<std::pair<std::string, uint32_t>> Lines() {
        std::vector<std::pair<std::string, uint32_t>> lines;
        for (const auto& line : Chat()) lines.emplace_back(line.text, line.colour);
        return lines;
    }
    // Puts a member straight into the party list without a packet. State 0 counts as online and
    // state 1 as away, as the party test below shows.
    void AddMember(uint32_t id, const std::string& name, int state) {
        PartyMemberInfo member;
        member.valid = 1;
        member.accountId = id;
        member.name = name;
        member.state = state;
        GetGameState().m_partyLists.party.push_back(member);
    }
};

// Runs the notice for the player's own id through a table. A status may print a line, reach the
// actor as message 110, do both or do neither: 3 is told without a line, while 5000 gives no line
// and no message. Ends differ as well: 896 is passed on and 897 is not.
TEST_F(ActorStatusPacketsTest, OldStatusRowsOfThePlayer) {
    struct Case {
        int status;
        bool start;
        std::vector<std::pair<std::string, uint32_t>> lines;
        bool toldPlayer;
    } cases[] = {
        {7, true, {{"M620", 0x00FFFF00}}, true},
        {7, false, {{"M621", 0x000000FF}}, true},
        {9, true, {{"M3435", 0x00FFFF00}}, true},
        {64, true, {{"M470", 0x00FFFF00}}, true},
        {1013, true, {{"M3247", 0x000000FF}}, true},
        {1013, false, {{"M3248", 0x00FFFF00}}, true},
        {3, true, {}, true},
        {32, false, {}, true},
        {5000, true, {}, false},
        {5000, false, {}, false},
        {896, false, {}, true},
        {897, false, {}, false},
    };
    NoticeActor* player = AddPlayer();
    for (const Case& c : cases) {
        // The actor's notes pile up over the loop, so they are emptied first; otherwise Count(110)
        // would include the earlier rows.
        player->msgs.clear();
        ASSERT_TRUE(Dispatch(Old(c.status, kOwnId, c.start)));
        const auto lines = Chat();
        std::vector<std::pair<std::string, uint32_t>> texts;
        for (const auto& line : lines) {
            texts.emplace_back(line.text, line.colour);
            EXPECT_EQ(line.kind, 7) << "the player's own line";
        }
        EXPECT_EQ(texts, c.lines) << c.status << (c.start ? " start" : " end");
        EXPECT_EQ(player->Count(110), c.toldPlayer ? 1 : 0) << c.status << (c.start ? " start" : " end");
    }
}

// Follows the player's record list through starts and ends, then the two flags that statuses 253
// and 260 keep outside that list. The steps build on each other, so their order matters.
TEST_F(ActorStatusPacketsTest, OldStatusRecordsOfThePlayer) {
    AddPlayer();
    // Four starts leave three records: the second 40 is added beside the first, while the second 7
    // adds none.
    for (int status : {40, 40, 7, 7}) ASSERT_TRUE(Dispatch(Old(status, kOwnId, true)));
    EXPECT_THAT(StatusIds(), ElementsAre(40, 40, 7)) << "40 and 42 may be held twice";
    // This packet form has no value field, so the record holds 0.
    EXPECT_EQ(GetActiveStatuses().back().value, 0);
    // One end removes both records of 40, not just one of them.
    ASSERT_TRUE(Dispatch(Old(40, kOwnId, false)));
    EXPECT_THAT(StatusIds(), ElementsAre(7));

    // The records are put in directly, so no start handling runs for them. The list is then 7,
    // 897, 900, 906, 907, and the end of 64 must take out 897, 900 and 906 but leave 907.
    for (int status : {897, 900, 906, 907}) {
        ActiveStatus record;
        record.id = status;
        GetActiveStatuses().push_back(record);
    }
    // Throws away the lines printed by the starts above, so that the check below sees only the one
    // from the end of 64.
    Chat();
    ASSERT_TRUE(Dispatch(Old(64, kOwnId, false)));
    EXPECT_THAT(StatusIds(), ElementsAre(7, 907));
    EXPECT_THAT(Lines(), ElementsAre(std::make_pair(std::string("M471"), 0x000000FFu)));

    ASSERT_TRUE(Dispatch(Old(5000, kOwnId, true)));
    EXPECT_THAT(StatusIds(), ElementsAre(7, 907, 5000)) << "an unlisted status is still kept";

    // Status 253 sets a flag on the mode and 260 one in the game state. Each is checked after a
    // start and after an end, since a flag that is only ever set would pass half the test.
    ASSERT_TRUE(Dispatch(Old(253, kOwnId, true)));
    EXPECT_EQ(mode.status253Flag, 1);
    ASSERT_TRUE(Dispatch(Old(253, kOwnId, false)));
    EXPECT_EQ(mode.status253Flag, 0);
    ASSERT_TRUE(Dispatch(Old(260, kOwnId, true)));
    EXPECT_EQ(GetGameState().m_statusNotices.status260, 1);
    ASSERT_TRUE(Dispatch(Old(260, kOwnId, false)));
    EXPECT_EQ(GetGameState().m_statusNotices.status260, 0);
}

// Sends three other packet layouts and checks that all end up in the same record list, in the
// order of arrival. None of the ids used here replaces an earlier record.
TEST_F(ActorStatusPacketsTest, OlderStatusFormsReachTheStatusWorker) {
    AddPlayer();
    Chat();
    // 0x043F: status 5000 starts on the player, 30 s left.
    ASSERT_TRUE(Dispatch(PacketBytes(0x043F).U16(5000).U32(kOwnId).U8(1).U32(30000).U32(4).U32(0).U32(0)));
    // 0x08FF: always a start, from 24 bytes.
    ASSERT_TRUE(Dispatch(PacketBytes(0x08FF).U32(kOwnId).U16(5001).U32(0).U32(0).U32(0).U32(0)));
    // 0x0A3B: status 895 once per value; a lone value byte adds nothing.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A3B).U16(13).U32(kOwnId).U8(1).U16(3).U16(9)));
    // The word after the packet id is the total length. Here 10 is four header bytes, four of
    // actor id, one flag byte and a single byte that is only half of a 16-bit value. In the packet
    // before, 13 leaves room for the two values 3 and 9.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A3B).U16(10).U32(kOwnId).U8(1).U8(7)));
    // Pairs each id with its value, because both 895 records have the same id and only the values
    // 3 and 9 tell them apart.
    std::vector<std::pair<int32_t, int32_t>> records;
    for (const ActiveStatus& s : GetActiveStatuses()) records.emplace_back(s.id, s.value);
    EXPECT_THAT(StatusIds(), ElementsAre(5000, 5001, 895, 895));
    EXPECT_EQ(records[2].second, 3);
    EXPECT_EQ(records[3].second, 9);
    // Short forms are dropped.
    EXPECT_FALSE(Dispatch(PacketBytes(0x043F).U16(5000).U32(kOwnId)));
    // A length of 8 ends right after the actor id, so the flag byte is missing and the packet is
    // refused.
    EXPECT_FALSE(Dispatch(PacketBytes(0x0A3B).U16(8).U32(kOwnId)));
}

// The level is the third 32-bit field, at offset 10 of an 18-byte packet. The second packet stops
// at that offset and is refused.
TEST_F(ActorStatusPacketsTest, StateWordsReachTheActor) {
    NoticeActor* actor = AddActor(90, 1002);
    ASSERT_TRUE(Dispatch(PacketBytes(0x028A).U32(90).U32(0).U32(42).U32(0)));
    EXPECT_EQ(actor->level, 42);
    EXPECT_FALSE(Dispatch(PacketBytes(0x028A).U32(90).U32(0)));
}

// Three actors get the same start: an online member, a member who is away and one outside the
// party. All three receive message 110, but only the first gives a chat line, made of M1275, the
// member's name and the status text M620.
TEST_F(ActorStatusPacketsTest, OldStatusOfOthersOnlyForPartyMembersOnline) {
    NoticeActor* friendActor = AddActor(90, 7);
    NoticeActor* away = AddActor(91, 7);
    NoticeActor* stranger = AddActor(92, 7);
    AddMember(90, "Brindle", 0);
    AddMember(91, "Corvane", 1);
    for (uint32_t id : {90u, 91u, 92u}) ASSERT_TRUE(Dispatch(Old(7, id, true)));
    const auto lines = Chat();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "M1275 BrindleM620");
    EXPECT_EQ(lines[0].colour, 0x00FFFF00u);
    EXPECT_EQ(lines[0].kind, 9) << "a party member's line";
    for (NoticeActor* actor : {friendActor, away, stranger}) EXPECT_EQ(actor->Count(110), 1) << "every actor is told";
    EXPECT_THAT(StatusIds(), IsEmpty()) << "only the player's statuses are kept";

    // The end of status 1165 also sends the actor message 109, whose first value is 1610 and not
    // the status number.
    ASSERT_TRUE(Dispatch(Old(1165, 90, false)));
    EXPECT_THAT(friendActor->Firsts(109), ElementsAre(1610));
}

// Covers packet 0x0440, which carries actor, count and mode, and 0x01E1, which has no mode. Mode 1
// makes a sphere only if none is shown, mode 0 removes the old one with message 109 and makes
// another, and mode 2 changes nothing.
TEST_F(ActorStatusPacketsTest, SpheresFollowTheirModeAndTheSwitch) {
    NoticeActor* monk = AddActor(100, 15);
    // Counts every sphere made since the test began, including replaced ones, so the number never
    // falls. A rise from 1 to 2 therefore means a new sphere was made, not that two are showing.
    auto spheres = [&] { return effects.MadeCount(228); };
    ASSERT_TRUE(Dispatch(PacketBytes(0x0440).U32(100).U16(3).U16(1)));
    EXPECT_EQ(spheres(), 1);
    ASSERT_TRUE(Dispatch(PacketBytes(0x0440).U32(100).U16(4).U16(1)));
    EXPECT_EQ(spheres(), 1) << "mode 1 keeps a shown sphere";
    ASSERT_TRUE(Dispatch(PacketBytes(0x0440).U32(100).U16(5).U16(0)));
    EXPECT_EQ(spheres(), 2) << "mode 0 replaces it";
    EXPECT_EQ(monk->Count(109), 1);
    ASSERT_EQ(effects.made.size(), 2u);
    EXPECT_EQ(effects.made.back()->Count(14), 1) << "the new sphere is given its count";
    ASSERT_TRUE(Dispatch(PacketBytes(0x0440).U32(100).U16(5).U16(2)));
    EXPECT_EQ(spheres(), 2) << "other modes do nothing";

    // With the option off, neither packet makes a sphere, although mode 0 would otherwise replace
    // the one shown. The option is set back to 1 afterwards because the next actor needs it.
    GetActorViewOptions().sphereEffects = 0;
    ASSERT_TRUE(Dispatch(PacketBytes(0x0440).U32(100).U16(5).U16(0)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x01E1).U32(100).U16(5)));
    GetActorViewOptions().sphereEffects = 1;
    EXPECT_EQ(spheres(), 2);

    // Job 4038 gets effect 504 where job 15 got 228. The repeated packet finds the sphere already
    // there and makes no second one.
    NoticeActor* other = AddActor(101, 4038);
    ASSERT_TRUE(Dispatch(PacketBytes(0x01E1).U32(101).U16(2)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x01E1).U32(101).U16(2)));
    EXPECT_EQ(effects.MadeCount(504), 1) << "the job's sphere, once";
    // With option bit 2 set, a further packet must leave the actor without the sphere it already
    // had, not merely avoid making a new one.
    other->optionBits = 2;
    ASSERT_TRUE(Dispatch(PacketBytes(0x01E1).U32(101).U16(2)));
    EXPECT_FALSE(other->HasEffect(504)) << "a hidden actor shows none";
}

// For some jobs the count belongs to an effect held by the manager: 1225 for job 4240 and 1135 for
// job 4215. The first is updated in place, the second is stopped and launched again, and job 7
// still gets the plain sphere 228.
TEST_F(ActorStatusPacketsTest, ManagedSpheresUpdateTheLiveEffect) {
    CountingEffectHost counting;
    // Declared before the guard below, so the guard's destructor runs while this host still
    // exists.
    tal::test::ClearWorldOnExit clear{world.get()};
    // Names the effects that the fake manager really creates when asked, so that a later packet
    // can find them running.
    counting.managerMakes = {1225, 1135};
    AddActor(110, 4240);
    AddActor(111, 4215);
    AddActor(112, 7);
    ASSERT_TRUE(Dispatch(PacketBytes(0x01D0).U32(110).U16(2)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x01D0).U32(110).U16(3)));
    EXPECT_EQ(counting.ManagerCount(1225), 1) << "the live effect takes the new count";
    // A stop is asked for even on the first packet, when no 1135 is running yet for this actor.
    ASSERT_TRUE(Dispatch(PacketBytes(0x01D0).U32(111).U16(4)));
    EXPECT_THAT(counting.stops, ElementsAre(std::make_pair(111u, 1135)));
    // Empties the log so that the next check sees only the stop for actor 110.
    counting.stops.clear();
    ASSERT_TRUE(Dispatch(PacketBytes(0x01D0).U32(110).U16(0)));
    EXPECT_THAT(counting.stops, ElementsAre(std::make_pair(110u, 1225))) << "no souls left: the effect goes";
    // The plain sphere does not go through SetOrbCount, and neither did the count of 0, so the log
    // holds 2 and 3 from actor 110 and 4 from actor 111.
    ASSERT_TRUE(Dispatch(PacketBytes(0x01D0).U32(112).U16(1)));
    EXPECT_EQ(counting.MadeCount(228), 1);
    EXPECT_THAT(counting.counts, ElementsAre(2, 3, 4));
}

// The real effect manager behind the spirit counts: the coins are made again
// with the new count, the souls change pair by pair on the live effect, and
// server counts beyond the bounds are held.
TEST_F(ActorStatusPacketsTest, SpiritCountsReachTheCoinAndSoulEffects) {
    tal::test::ClearWorldOnExit clear{world.get()};
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    // Takes both managers down when the test ends, even when a failed ASSERT leaves it early. They
    // go in the reverse order of their creation, the effect manager first.
    struct Managers {
        ~Managers() {
            CEffectMgr::DestroyInstance();
            CEffectMemoryMgr::DestroyInstance();
        }
    } managers;
    CEffectMgr& manager = *CEffectMgr::GetInstance();
    // Puts a signed count into the unsigned 16-bit packet field without changing its bits: -7
    // becomes 0xFFF9, which the handler has to read as negative again.
    auto count = [](int value) { return static_cast<uint16_t>(static_cast<int16_t>(value)); };

    for (uint32_t job : {4215u, 4229u}) {
        // The last digit of the job keeps the actors apart: 4215 gives id 145 and 4229 gives 149.
        const uint32_t id = 140 + job % 10;
        AddActor(id, static_cast<int>(job));
        // The first five of the count are coins and the rest are lights, again at most five. So 8
        // gives 5 and 3, 32767 is held at 5 and 5, and -7 gives an effect that exists but has
        // neither.
        struct Step {
            int count;
            size_t coins, lights;
        } steps[] = {{3, 3, 0}, {8, 5, 3}, {32767, 5, 5}, {-7, 0, 0}, {2, 2, 0}};
        for (const Step& step : steps) {
            ASSERT_TRUE(Dispatch(PacketBytes(0x01D0).U32(id).U16(count(step.count))));
            // The effect is looked up after every packet, because each one replaces it and an
            // older pointer would no longer be the current effect.
            auto* coins = dynamic_cast<CCoinOrbitEffect*>(manager.FindOwnerEffect(static_cast<int32_t>(id), 1135));
            ASSERT_NE(coins, nullptr) << job << " " << step.count;
            EXPECT_EQ(coins->coins.size(), step.coins) << job << " " << step.count;
            EXPECT_EQ(coins->lights.size(), step.lights) << job << " " << step.count;
            EXPECT_EQ(manager.ownerEffects[static_cast<int32_t>(id)].size(), 1u) << "the old coins went";
            // Runs only after the checks, so the single entry found above is the handler's own
            // work and not a result of this clean-up.
            manager.FlushDeleted();
        }
    }

    for (uint32_t job : {4240u, 4242u}) {
        const uint32_t id = 150 + job % 10;
        AddActor(id, static_cast<int>(job));
        // Each count is one pair, so 2 gives four souls and 32767 is held at 20 pairs, which is
        // forty. Unlike the coins, a count of 0 or below removes the effect, and the step from -1
        // to 4 shows that it can be made again.
        struct Step {
            int count;
            bool live;
            size_t pairs;
        } steps[] = {{2, true, 2}, {7, true, 7}, {32767, true, 20}, {3, true, 3}, {-1, false, 0},
                     {4, true, 4}, {0, false, 0}};
        for (const Step& step : steps) {
            // Taken before the packet so that the pointers can be compared afterwards. It is null
            // on the first step and after a removal, and then there is nothing to compare.
            CEffect* running = manager.FindOwnerEffect(static_cast<int32_t>(id), 1225);
            ASSERT_TRUE(Dispatch(PacketBytes(0x01D0).U32(id).U16(count(step.count))));
            auto* souls = dynamic_cast<CSoulCollectEffect*>(manager.FindOwnerEffect(static_cast<int32_t>(id), 1225));
            ASSERT_EQ(souls != nullptr, step.live) << job << " " << step.count;
            if (souls) {
                if (running) {
                    EXPECT_EQ(souls, running) << "the live effect takes the count";
                }
                // The effect stores the count after it has been held within its bounds: 20, not
                // 32767.
                EXPECT_EQ(souls->param, static_cast<int32_t>(step.pairs));
                EXPECT_EQ(souls->souls.size(), 2 * step.pairs) << job << " " << step.count;
            }
            manager.FlushDeleted();
        }
    }
}

// Goes through the effect packets one by one on the same actor. The made counts add up over the
// whole test, so each later check depends on what came before it.
TEST_F(ActorStatusPacketsTest, EffectsByCodeAndOnActors) {
    AddActor(120, 7);
    // The four codes give three effects in all, which the total of made effects confirms.
    for (uint32_t code : {0u, 3u, 9u, 10u}) ASSERT_TRUE(Dispatch(PacketBytes(0x019B).U32(120).U32(code)));
    EXPECT_EQ(effects.MadeCount(371), 1);
    EXPECT_EQ(effects.MadeCount(154), 1);
    EXPECT_EQ(effects.MadeCount(582), 1);
    EXPECT_EQ(effects.made.size(), 3u);

    // Packet 0x01EA shows effect 347 only while this flag is set, and code 4 is what sets it. The
    // same packet is therefore sent once before and once after code 4.
    GetPlayerValues().effectCodeFourFlag = 0;
    ASSERT_TRUE(Dispatch(PacketBytes(0x01EA).U32(120)));
    EXPECT_EQ(effects.MadeCount(347), 0);
    ASSERT_TRUE(Dispatch(PacketBytes(0x019B).U32(120).U32(4)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x01EA).U32(120)));
    EXPECT_EQ(effects.MadeCount(347), 1);
    GetPlayerValues().effectCodeFourFlag = 0;

    // With the option on, effect 90 is replaced by 1162; with it off, 92 is launched under its own
    // number.
    GetActorViewOptions().alternativeEffects = 1;
    ASSERT_TRUE(Dispatch(PacketBytes(0x01F3).U32(120).U32(90)));
    GetActorViewOptions().alternativeEffects = 0;
    ASSERT_TRUE(Dispatch(PacketBytes(0x01F3).U32(120).U32(92)));
    EXPECT_EQ(effects.MadeCount(1162), 1);
    EXPECT_EQ(effects.MadeCount(92), 1);
    ASSERT_TRUE(Dispatch(PacketBytes(0x01F3).U32(120).U32(1021)));
    ASSERT_EQ(effects.ManagerCount(974), 1);
    // The launch of 974 is the last manager call but one, hence the index from the end. Owner 0
    // ties it to no actor.
    EXPECT_EQ(effects.managerCalls[effects.managerCalls.size() - 2].owner, 0u) << "the smoke has no owner";

    // Effect 568 on an actor of job 6005 also raises its level by one, from 3 to 4.
    NoticeActor* mercenary = AddActor(121, 6005);
    mercenary->level = 3;
    ASSERT_TRUE(Dispatch(PacketBytes(0x01F3).U32(121).U32(568)));
    EXPECT_EQ(mercenary->level, 4);
}

// One packet has to remove both copies of 300 and leave 301 alone. The manager is not asked to
// stop anything, as these effects belong to the actor itself.
TEST_F(ActorStatusPacketsTest, EffectRemovalStopsEveryCopy) {
    NoticeActor* actor = AddActor(130);
    actor->LaunchEffect(300);
    actor->LaunchEffect(300);
    actor->LaunchEffect(301);
    ASSERT_TRUE(Dispatch(PacketBytes(0x0B0D).U32(130).U32(300)));
    EXPECT_FALSE(actor->HasEffect(300));
    EXPECT_TRUE(actor->HasEffect(301));
    EXPECT_TRUE(effects.stops.empty());

    // A manager effect that will not stop does not hold the handler.
    effects.managerMakes.insert(302);
    const float at[3] = {};
    // The fake manager keeps this effect in spite of every stop request, so a handler that repeats
    // until nothing is found would never return.
    effects.LaunchEffect(130, 302, at, 0, -1, false);
    ASSERT_TRUE(Dispatch(PacketBytes(0x0B0D).U32(130).U32(302)));
    // The handler gives up after 64 requests, and that limit is what ends the loop here.
    EXPECT_EQ(effects.stops.size(), 64u);
}

// The first 0x08B3 packet has no text and adds none, though it is accepted. A text of 300
// characters is cut to 255, and "short" is sent with its closing zero, which must not show up in
// the result.
TEST_F(ActorStatusPacketsTest, TextsPairsAndSignals) {
    NoticeActor* actor = AddActor(140);
    NoticeActor* player = AddPlayer();
    ASSERT_TRUE(Dispatch(PacketBytes(0x08B3, true).U32(140)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x08B3, true).U32(140).Text(std::string(300, 'w'), 300)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x08B3, true).U32(140).Text("short", 6)));
    EXPECT_THAT(actor->texts, ElementsAre(std::string(255, 'w'), "short"));
    // The first value is read as a signed 16-bit number, so 0xFFFE arrives as -2.
    ASSERT_TRUE(Dispatch(PacketBytes(0x08D2).U32(140).U16(0xFFFE).U16(3)));
    EXPECT_EQ(actor->msgs.back().msg, 144);
    EXPECT_EQ(actor->msgs.back().p1, -2);
    EXPECT_EQ(actor->msgs.back().p2, 3);
    // This packet is nothing but its id. With no actor named, the message goes to the player.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0AB8)));
    EXPECT_EQ(player->Count(149), 1);
}

// Sets up one thing of each kind under its own id, plus the notes the mode keeps about them, so
// that every sort of removal has something to take away.
TEST_F(ActorStatusPacketsTest, RemovalListsTakeActorsItemsAndUnits) {
    AddActor(150);
    AddActor(151);
    auto* item = new CItem;
    item->itemGid = 152;
    // The item is entered in the general object list and in the item list, and both calls are
    // needed for it to be found as an item in the world.
    world->AddObject(item);
    world->AddItem(item);
    AddUnit(153, 140);
    mode.actorCells[150] = {1, 1};
    mode.AddPickupRequest(152);

    // Sent twice: removing an id that is already gone is accepted and does nothing.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A8A).U32(151)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A8A).U32(151)));
    EXPECT_EQ(world->GetActorByAID(151), nullptr);
    // A trailing part record is no id.
    std::vector<uint8_t> list = PacketBytes(0x0B30, true).U32(150).U32(152).U32(153).U32(999).U16(151);
    ASSERT_TRUE(Dispatch(list));
    EXPECT_TRUE(world->actors.empty());
    EXPECT_TRUE(world->items.empty());
    EXPECT_TRUE(world->skills.empty());
    // The mode's own notes must go along with the objects: the stored cell of actor 150 and the
    // pickup request for item 152.
    EXPECT_FALSE(mode.actorCells.Contains(150));
    EXPECT_FALSE(mode.IsPickupRequested(152));
}

TEST_F(ActorStatusPacketsTest, TheSmokeOfEffect1021IsConfigured) {
    AddActor(120, 7);
    // The fake must really create 974, since the settings are given to the effect found under
    // owner 0.
    effects.managerMakes.insert(974);
    ASSERT_TRUE(Dispatch(PacketBytes(0x01F3).U32(120).U32(1021)));
    ASSERT_EQ(effects.emitters.size(), 1u);
    const tal::EffectHost::EmitterSettings& smoke = effects.emitters[0].second;
    EXPECT_EQ(effects.emitters[0].first, effects.FindOwnerEffect(0, 974));
    // Compared without tolerance. That works because every number here, -7.5 included, has an
    // exact float value.
    const std::array<float, 24> parameters = {-2, 2,  -2, 0,  -1, 0,  0,   -7.5f, 0,   -1,  2,   -1,
                                              30, 30, 5,  10, 20, 100, 255, 255,  100, 100, 5,   2};
    EXPECT_EQ(smoke.parameters, parameters);
    EXPECT_EQ(smoke.particleValue, 3.0f);
    EXPECT_EQ(smoke.particleCount, 30);
    EXPECT_EQ(smoke.texture, "smoke2.bmp");
    EXPECT_EQ(smoke.lifeTime, 1250);
    // Any other effect launches no emitter.
    ASSERT_TRUE(Dispatch(PacketBytes(0x01F3).U32(120).U32(1020)));
    EXPECT_EQ(effects.emitters.size(), 1u);
}

// A start needs both actors to be present, while a release handles each one it can find. The test
// removes the holder in between and names an unknown id on either side to show the difference.
TEST_F(ActorStatusPacketsTest, AHoldNeedsBothActorsAndAReleaseTakesEachAlone) {
    // Lists alpha, red, green, blue, hold mark, hold flag and one render state, in that order, so
    // one comparison covers the whole look of an actor.
    auto shade = [](const CGameActor& a) {
        return std::vector<int>{a.colorA, a.colorR, a.colorG, a.colorB, a.holdMark, a.holdFlag, a.renderStates[3][0]};
    };
    // Time starts at the fixed value 80000, so the end times of the pose can be given as exact
    // numbers.
    tal::test::ManualMillisecondClock clock{80000};
    NoticeActor* holder = AddActor(160);
    NoticeActor* held = AddActor(161);
    held->colorA = 200;
    const std::vector<int> plain = shade(*holder);

    // Without the held one, neither changes.
    ASSERT_TRUE(Dispatch(PacketBytes(0x01D1).U32(160).U32(999).U32(1)));
    EXPECT_EQ(shade(*holder), plain);
    EXPECT_EQ(holder->timedMotionOn, 0);

    ASSERT_TRUE(Dispatch(PacketBytes(0x01D1).U32(160).U32(161).U32(1)));
    // Both actors are darkened to 64 and marked, but the hold flag, sixth in the list, is 0 for
    // the holder and 1 for the held one.
    EXPECT_EQ(shade(*holder), (std::vector<int>{255, 64, 64, 64, 1, 0, 1}));
    EXPECT_EQ(shade(*held), (std::vector<int>{200, 64, 64, 64, 1, 1, 1})) << "the held one keeps its alpha";
    EXPECT_EQ(holder->seqAction, 96);
    EXPECT_EQ(holder->seqFirst, 4);
    EXPECT_EQ(holder->seqEndTime, 80000u + 99999999u);
    EXPECT_EQ(held->timedMotionOn, 0) << "only the holder takes the pose";

    // The holder has gone: the release still frees the held one.
    world->RemoveActorByAID(160);
    ASSERT_TRUE(Dispatch(PacketBytes(0x01D1).U32(160).U32(161).U32(0)));
    // The colours return to 255 while the alpha stays 200, so a release must not reset it.
    EXPECT_EQ(shade(*held), (std::vector<int>{200, 255, 255, 255, 0, 0, 0}));

    NoticeActor* again = AddActor(162);
    // Any value other than 0 tested here starts a hold, 7 as well as 1. The release that follows
    // names an unknown second actor and so frees only the holder.
    ASSERT_TRUE(Dispatch(PacketBytes(0x01D1).U32(162).U32(161).U32(7)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x01D1).U32(162).U32(999).U32(0)));
    EXPECT_EQ(shade(*again), (std::vector<int>{255, 255, 255, 255, 0, 0, 0}));
    EXPECT_EQ(again->seqEndTime, 80001u) << "the pose ends at once";
    EXPECT_EQ(held->holdFlag, 1) << "untouched by a release that does not name it";
}

// Builds either clone packet. Both have the same 61 bytes up to the end of the 24-byte name, and
// 0x0B05 adds one more word, making 63. The values differ from each other so that a field stored
// in the wrong place shows up.
std::vector<uint8_t> Clone(uint16_t id, uint32_t gid, uint32_t job, uint8_t sex, const std::string& name) {
    PacketBytes p(id);
    p.U32(gid).U32(job).U16(21).U16(17).U8(sex).U16(3).U32(1201).U32(1202);
    for (int word : {40, 41, 42, 43, 44, 45}) p.U16(word);
    p.Text(name, 24);
    if (id == 0x0B05) p.U16(77);
    return p;
}

// A clone of a known actor adds a stand record to it and sends message 124; an unknown id makes a
// new actor. Both end with the clone flag set.
TEST_F(ActorStatusPacketsTest, ClonesFillAStandRecordAndAreMadeWhenNew) {
    NoticeActor* known = AddActor(170, 1);
    ASSERT_TRUE(Dispatch(Clone(0x0B05, 170, 4020, 0, "Vessa Quill")));
    ASSERT_EQ(known->stands.size(), 1u);
    EXPECT_EQ(known->Count(124), 1);
    EXPECT_EQ(known->cloneFlag, 1);
    // All words start at zero, so the comparison also proves that the handler leaves every slot
    // not set below empty.
    std::array<int32_t, 31> words{};
    words[0] = 170;
    words[1] = 4020;
    words[2] = 1;  // a job drawn as one sex only
    words[3] = 21;
    words[4] = 17;
    // This value is in no field of the packet; the handler supplies it.
    words[5] = 4;
    words[9] = 3;
    words[10] = 1201;
    words[11] = 1202;
    words[12] = 40;
    words[19] = 41;
    words[20] = 42;
    words[21] = 43;
    words[22] = 44;
    words[28] = 45;
    words[30] = 77;
    EXPECT_EQ(known->stands[0].words, words);
    EXPECT_EQ(mode.GetNameCard(170).name, "Vessa Quill");

    // A new one is a character; the older form has no version-3 word.
    ASSERT_TRUE(Dispatch(Clone(0x0A89, 171, 70000, 1, "")));
    // The cast checks the type of the new actor as well as its presence. Job 70000 does not fit in
    // 16 bits, so a shortened job field would not carry it whole.
    auto* made = dynamic_cast<CPc*>(world->GetActorByAID(171));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->cloneFlag, 1);
    EXPECT_EQ(made->cellX, 21);
    EXPECT_EQ(made->cellY, 17);
    EXPECT_EQ(mode.actorNameCards.Find(171), nullptr) << "an empty name sets no card";

    // The player's own id would shadow the player.
    AddPlayer();
    ASSERT_TRUE(Dispatch(Clone(0x0A89, kOwnId, 1, 0, "Vessa Quill")));
    // Only actors 170 and 171 are listed, so the packet with the player's id made no third one.
    EXPECT_EQ(world->actors.size(), 2u);
}

// Every packet names actor 1, which exists and has a job with a managed effect, so a short packet
// that got through would leave a trace in the checks at the end.
TEST_F(ActorStatusPacketsTest, ShortPacketsAreDropped) {
    AddActor(1, 4240);
    AddPlayer();
    const std::vector<std::vector<uint8_t>> packets = {
        Old(7, 1, true), PacketBytes(0x0440).U32(1).U16(1).U16(0), PacketBytes(0x01E1).U32(1).U16(1),
        PacketBytes(0x01D0).U32(1).U16(1), PacketBytes(0x08CF).U32(1).U16(1).U16(1),
        PacketBytes(0x019B).U32(1).U32(0), PacketBytes(0x01EA).U32(1), PacketBytes(0x01F3).U32(1).U32(5),
        PacketBytes(0x0B0D).U32(1).U32(5), PacketBytes(0x0284).U32(1).U32(659).U32(1),
        PacketBytes(0x08D2).U32(1).U16(1).U16(1), PacketBytes(0x08B3, true).U32(1), PacketBytes(0x0A8A).U32(1),
        PacketBytes(0x01D1).U32(1).U32(1).U32(1), Clone(0x0A89, 1, 1, 0, "Vessa Quill"),
        Clone(0x0B05, 1, 1, 0, "Vessa Quill"),
    };
    // Cuts each packet to every length from the bare two-byte id up to one byte less than whole.
    // The nine-byte notice, for example, is tried with 2 to 8 bytes.
    for (const std::vector<uint8_t>& packet : packets)
        for (size_t cut = 2; cut < packet.size(); ++cut) {
            std::vector<uint8_t> shorter(packet.begin(), packet.begin() + static_cast<long>(cut));
            EXPECT_FALSE(Dispatch(shorter)) << std::hex << int(packet[1]) << int(packet[0]) << std::dec << " cut " << cut;
        }
    EXPECT_TRUE(effects.made.empty());
    EXPECT_TRUE(effects.managerCalls.empty());
    EXPECT_THAT(StatusIds(), IsEmpty());
    // A removal list shorter than its header removes nothing.
    EXPECT_TRUE(Dispatch(PacketBytes(0x0B30).U8(4)));
    // Unlike the packets above, this one is reported as handled, so only the actor still being
    // there shows that nothing was removed.
    EXPECT_NE(world->GetActorByAID(1), nullptr);
}

}  // namespace
