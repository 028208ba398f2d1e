// Actors coming into sight: which message a new or known actor gets with
// which record for each of the nine packets, the sex and gauge rules, the
// option words' effects, and damaged packets.
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/ActorAppearancePackets.h"
#include "mode/login/LoginSession.h"
#include "network/AppearancePackets.h"
#include "network/CConnection.h"
#include "resource/C3dAttr.h"
#include "support/FakeWorldHost.h"
#include "world/CPathFinder.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using tal::net::Appearance;
using tal::net::AppearForm;

// An actor that keeps the appearance and gauge messages it gets (the
// gauge's window is left out).
class AppearRecorder : public CGameActor {
public:
    // The words are copied out of the record, so a test can compare them after the dispatch has
    // returned without relying on the sender's record still being there.
    struct Got {
        int64_t msg, p2, p3;
        std::vector<int32_t> words;
    };
    // What p1 means depends on the message: a standing record for 3, 4, 121 and 124, a walking
    // record for 5, 6, 122 and 123, and the plain current health for 145. The two kinds of record
    // messages still go on to the base class, so the actor really takes up its place or its walk.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) override {
        switch (msg) {
            case 3: case 4: case 121: case 124: {
                const auto& w = RecordOf<StandRecord>(p1)->words;
                got.push_back({msg, p2, p3, {w.begin(), w.end()}});
                SetGid(static_cast<uint32_t>(w[0]));  // the base leaves 121 and 124 to the characters
                return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
            }
            case 5: case 6: case 122: case 123: {
                const auto& w = RecordOf<WalkRecord>(p1)->words;
                got.push_back({msg, p2, p3, {w.begin(), w.end()}});
                return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
            }
            case 145:
                // The current health is kept in words[0], the maximum in p2 and the mark for a
                // first gauge in p3. Returning without the base class is what keeps the window
                // from being made.
                got.push_back({msg, p2, p3, {static_cast<int32_t>(p1)}});
                return 0;
            default:
                // Other messages pass through unrecorded, so got.front() is the first appearance
                // or gauge message, whatever else the actor was sent before it.
                return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
        }
    }
    // Kept in order of arrival: the record tests read the first entry, and the gauge test picks
    // out the entries of message 145.
    std::vector<Got> got;
};

// Once installed with SetAppearActorMaker, this makes a recorder for any actor a packet creates.
// The type and job it is given are ignored, so the same recorder serves monsters and characters.
CGameActor* MakeRecorder(uint8_t, int) { return new AppearRecorder; }

class ActorAppearanceTest : public ::testing::Test {
protected:
    // The world and the path finder share one grid, so walking actors are routed over the same 40
    // by 40 cells they stand on. The cells used in these packets stay well inside it.
    void SetUp() override {
        grid.SetSize(40, 40);
        world.attr = &grid;
        mode.world = &world;
        GetPathFinder().SetAttr(&grid);
        GetGameState().m_identity.accountId = kSelf;
    }
    // The maker, the path finder and the game state outlive the fixture, so they are reset by
    // hand. Without this the path finder would keep a pointer to a grid that is destroyed with the
    // test.
    void TearDown() override {
        CGameMode::SetAppearActorMaker(nullptr);
        world.ClearObjects();
        GetPathFinder().SetAttr(nullptr);
        mode.world = nullptr;
        GetGameState().m_identity.accountId = 0;
    }
    // For packets that must be accepted. The damaged ones go to DispatchPacket directly, because
    // their return value is not part of the check.
    void Dispatch(const std::vector<uint8_t>& packet) {
        ASSERT_TRUE(mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())));
    }
    // Enters an actor as already in sight, so a following packet with its gid takes the path for a
    // known actor instead of asking the maker for a new one.
    AppearRecorder* Place(uint32_t gid, uint8_t type, int job) {
        auto* actor = new AppearRecorder;
        actor->SetGid(gid);
        actor->objectType = type;
        actor->job = job;
        world.AddObject(actor);
        world.AddActor(actor);
        return actor;
    }

    // The other tests number their actors from 3001 upwards, so none of them meets the player's
    // own id by accident.
    static constexpr uint32_t kSelf = 500;
    // Declared first and so destroyed last, after the world and the mode whose actors launch
    // effects into it.
    tal::test::FakeEffectHost effects;
    C3dAttr grid;
    CWorld world;
    CTalConnection connection;
    // Built from the connection, so it has to be declared after it. It is then also destroyed
    // before the connection and the world it works with.
    CGameMode mode{connection};
};

// Every field a distinct value, so a field in the wrong word shows.
Appearance Distinct(uint16_t id, uint8_t type, uint32_t gid) {
    Appearance a;
    a.id = id;
    a.objectType = type;
    a.gid = gid;
    a.charId = 9001;
    a.speed = 140;
    a.stateWord1 = 11;
    a.stateWord2 = 12;
    a.stateWord3 = 0x40;
    a.job = 1002;
    // The negative value shows that the word keeps its sign on the way into the 32-bit record.
    a.lookWord1 = -21;
    a.lookValue2 = 22;
    a.lookValue3 = 23;
    a.lookWord4 = 24;
    a.moveStartTime = 777;
    a.lookWords5to9 = {25, 26, 27, 28, 29};
    a.lookWord10 = 30;
    a.guildId = 31;
    a.emblemVersion = 32;
    a.lookWord11 = 33;
    // Left at 0, so the record tests are not mixed with option effects. The option tests call
    // ApplyActorState with their own words.
    a.option = 0;
    a.lookByte1 = 34;
    // Set to 1 because a dropped sex turns into 0, and a packet that already carried 0 could not
    // show the difference.
    a.sex = 1;
    a.x = 7;
    a.y = 9;
    a.direction = 3;
    a.move = {4, 5, 12, 13, 6, 10};
    a.lookByte2 = 35;
    a.lookByte3 = 36;
    a.lookByte4 = 37;
    a.level = 38;
    a.display = 39;
    a.maxHp = 400;
    a.hp = 300;
    a.gaugeFlag = 1;
    a.version3Value = 41;
    a.name = "Fennick";
    return a;
}

// The records in the order the actor messages take them.
std::vector<int32_t> ExpectedStand(const Appearance& a, int version, AppearForm form, int sex) {
    const auto& l = a.lookWords5to9;
    // Four words depend on the packet. lookByte4 is passed for the standing form only, word 18
    // holds the emblem version for types other than 0, and the last two wait for later versions.
    // With the values of Distinct a version 1 record ends in 0, 0, a version 2 in 9001, 0 and a
    // version 3 in 9001, 41.
    return {int32_t(a.gid), a.job, sex, a.x, a.y, a.direction, a.speed, a.lookByte2, a.lookByte3, a.lookWord1,
            int32_t(a.lookValue2), int32_t(a.lookValue3), a.lookWord4, form == AppearForm::kStanding ? a.lookByte4 : 0,
            a.stateWord1, a.stateWord2, int32_t(a.stateWord3), a.lookByte1, a.objectType != 0 ? a.emblemVersion : 0,
            l[0], l[1], l[2], l[3], l[4], int32_t(a.guildId), a.emblemVersion, a.lookWord11, int32_t(a.option),
            a.lookWord10, version >= 2 ? int32_t(a.charId) : 0, version >= 3 ? a.version3Value : 0};
}

std::vector<int32_t> ExpectedMove(const Appearance& a, int version, int sex) {
    const auto& l = a.lookWords5to9;
    // Differs from the standing record after word 2: the start time comes first, then the starting
    // cell, the sub-cell position and the target cell. Direction and lookByte2 to lookByte4 have
    // no place here, and word 19 is 0 for any type.
    return {int32_t(a.gid), a.job, sex, int32_t(a.moveStartTime), a.move.fromX, a.move.fromY, a.move.subX,
            a.move.subY, a.move.toX, a.move.toY, a.speed, a.lookWord1, int32_t(a.lookValue2), int32_t(a.lookValue3),
            a.lookWord4, a.stateWord1, a.stateWord2, int32_t(a.stateWord3), a.lookByte1, 0, l[0], l[1], l[2], l[3],
            l[4], int32_t(a.guildId), a.emblemVersion, a.lookWord11, int32_t(a.option), a.lookWord10,
            version >= 2 ? int32_t(a.charId) : 0, version >= 3 ? a.version3Value : 0};
}

TEST_F(ActorAppearanceTest, EachFormGivesANewOrKnownActorItsMessageEntryModeAndRecord) {
    CGameMode::SetAppearActorMaker(MakeRecorder);
    struct Case {
        uint16_t id;
        uint8_t type;
        bool known;
        int64_t message, entry;
    };
    // The table follows a few rules. A moving form sends 122 to a new actor and 123 to a known
    // one, whatever its type. The other forms send 121 or 124 for type 0 and 4 or 3 for type 5,
    // new or known. The entry mode is set just for new actors of the appearing packets 0x090F,
    // 0x09DC and 0x09FE: 2 for type 0 and 1 for type 5.
    const Case cases[] = {
        {0x090F, 0, false, 121, 2}, {0x090F, 5, false, 4, 1}, {0x090F, 0, true, 124, 0}, {0x090F, 5, true, 3, 0},
        {0x0915, 0, false, 121, 0}, {0x0915, 5, false, 4, 0}, {0x0915, 0, true, 124, 0}, {0x0915, 5, true, 3, 0},
        {0x0914, 0, false, 122, 0}, {0x0914, 5, false, 122, 0}, {0x0914, 0, true, 123, 0}, {0x0914, 5, true, 123, 0},
        {0x09DC, 0, false, 121, 2}, {0x09DC, 5, false, 4, 1}, {0x09DC, 0, true, 124, 0}, {0x09DC, 5, true, 3, 0},
        {0x09DD, 0, false, 121, 0}, {0x09DD, 5, false, 4, 0}, {0x09DD, 0, true, 124, 0}, {0x09DD, 5, true, 3, 0},
        {0x09DB, 0, false, 122, 0}, {0x09DB, 5, false, 122, 0}, {0x09DB, 0, true, 123, 0}, {0x09DB, 5, true, 123, 0},
        {0x09FE, 0, false, 121, 2}, {0x09FE, 5, false, 4, 1}, {0x09FE, 0, true, 124, 0}, {0x09FE, 5, true, 3, 0},
        {0x09FF, 0, false, 121, 0}, {0x09FF, 5, false, 4, 0}, {0x09FF, 0, true, 124, 0}, {0x09FF, 5, true, 3, 0},
        {0x09FD, 0, false, 122, 0}, {0x09FD, 5, false, 122, 0}, {0x09FD, 0, true, 123, 0}, {0x09FD, 5, true, 123, 0},
    };
    // Raised for each case, so an actor left in the world by an earlier case cannot pass as known
    // in a later one.
    uint32_t gid = 3000;
    for (const Case& c : cases) {
        const Appearance a = Distinct(c.id, c.type, ++gid);
        const tal::net::AppearanceKind* kind = tal::net::FindAppearanceKind(c.id);
        ASSERT_NE(kind, nullptr);
        if (c.known) Place(gid, c.type, a.job);
        Dispatch(tal::net::BuildAppearance(a));
        auto* actor = dynamic_cast<AppearRecorder*>(world.GetActorByAID(gid));
        ASSERT_NE(actor, nullptr) << std::hex << c.id;
        ASSERT_FALSE(actor->got.empty());
        // A gauge message can follow for the same packet, so the appearance message is taken from
        // the front of the list.
        const AppearRecorder::Got& got = actor->got.front();
        SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " type " << int{c.type} << " known " << c.known);
        EXPECT_EQ(got.msg, c.message);
        EXPECT_EQ(got.p2, c.entry);
        // A new non-player loses the packet's sex (job 1002 is no player job).
        const int sex = c.type != 0 && !c.known ? 0 : 1;
        // The two record layouts differ in order and length, so the expected words are built by
        // the form of the packet.
        if (kind->form == AppearForm::kMoving)
            EXPECT_EQ(got.words, ExpectedMove(a, kind->version, sex));
        else
            EXPECT_EQ(got.words, ExpectedStand(a, kind->version, kind->form, sex));
        EXPECT_EQ(actor->objectType, c.type);
        // Level and display value are not among the record's words, so they have to be checked on
        // the actor itself.
        EXPECT_EQ(actor->level, 38);
        EXPECT_EQ(actor->displayValue, 39);
        EXPECT_EQ(mode.GetActorName(gid), "Fennick");
    }
}

TEST_F(ActorAppearanceTest, SexFollowsTheJobAndTheNewerFormsKeepItForPlayerJobKinds) {
    struct JobCase { int job, sex, expected; };
    // Jobs 19 and 4104 give 1, and 20 and 4105 give 0, each tried with the opposite sex in the
    // packet to show that the job overrules it. Job 4 leaves the packet's sex as it is.
    for (const JobCase c : {JobCase{19, 0, 1}, JobCase{4104, 0, 1}, JobCase{20, 1, 0}, JobCase{4105, 1, 0},
                            JobCase{4, 1, 1}, JobCase{4, 0, 0}})
        EXPECT_EQ(tal::packets::SexFromJob(c.job, c.sex), c.expected) << c.job;

    CGameMode::SetAppearActorMaker(MakeRecorder);
    struct Case { uint16_t id; uint8_t type; int job; uint8_t sex; int expected; };
    // The pairs differ in as little as possible: with type 5 and job 4 the sex survives in 0x09DC
    // but not in 0x09DD, and in 0x09DD it survives for type 6 but not for type 5.
    const Case cases[] = {
        {0x09FF, 0, 4020, 0, 1},  // the job decides
        {0x09DC, 5, 4, 1, 1},     // appearing: player-job monsters keep theirs
        {0x09DD, 5, 4, 1, 0},     // standing: they do not
        {0x09DD, 6, 4, 1, 1},
        {0x09FD, 12, 4, 1, 1},
        {0x090F, 5, 4, 1, 0},     // the first version never keeps it
        {0x09FE, 5, 1002, 1, 0},
    };
    uint32_t gid = 4000;
    for (const Case& c : cases) {
        Appearance a = Distinct(c.id, c.type, ++gid);
        a.job = static_cast<int16_t>(c.job);
        a.sex = c.sex;
        Dispatch(tal::net::BuildAppearance(a));
        auto* actor = dynamic_cast<AppearRecorder*>(world.GetActorByAID(gid));
        ASSERT_NE(actor, nullptr);
        // Word 2 is the sex in the standing and the walking record alike, so one check serves all
        // the forms.
        EXPECT_EQ(actor->got.front().words[2], c.expected) << std::hex << c.id << std::dec << " type " << int{c.type};
    }
}

TEST_F(ActorAppearanceTest, TheGaugeGoesToItsKindsAndCountsAsFirstOnlyOnce) {
    CGameMode::SetAppearActorMaker(MakeRecorder);
    // Turns each gauge message into current health, maximum and first mark, in order of arrival,
    // and leaves the appearance messages out.
    auto gauges = [&](uint32_t gid) {
        std::vector<std::vector<int64_t>> out;
        for (const auto& got : dynamic_cast<AppearRecorder*>(world.GetActorByAID(gid))->got)
            if (got.msg == 145) out.push_back({got.words[0], got.p2, got.p3});
        return out;
    };
    Appearance monster = Distinct(0x09FF, 5, 6001);
    Dispatch(tal::net::BuildAppearance(monster));
    monster.hp = 250;
    Dispatch(tal::net::BuildAppearance(monster));
    // Both packets carry the gauge flag, but only the first one for this actor is marked with 1.
    // The second brings the new health of 250 with a mark of 0.
    EXPECT_EQ(gauges(6001), (std::vector<std::vector<int64_t>>{{300, 400, 1}, {250, 400, 0}}));

    Appearance npc = Distinct(0x09FF, 1, 6002);
    Dispatch(tal::net::BuildAppearance(npc));
    EXPECT_TRUE(gauges(6002).empty()) << "object type 1 shows no gauge";

    Appearance plain = Distinct(0x09FD, 9, 6003);
    plain.gaugeFlag = 0;
    Dispatch(tal::net::BuildAppearance(plain));
    // Without the gauge flag in the packet, type 9 still gets its gauge message, though not marked
    // as the first.
    EXPECT_EQ(gauges(6003), (std::vector<std::vector<int64_t>>{{300, 400, 0}}));
    EXPECT_EQ(world.GetActorByAID(6001)->gaugeFlag, 1);
}

TEST_F(ActorAppearanceTest, NewerFormsOfCharactersEnterTheNameDictionary) {
    CGameMode::SetAppearActorMaker(MakeRecorder);
    // The dictionary is a singleton, so names left from elsewhere are cleared first, and the names
    // kept here are cleared again at the end.
    CPlayerNameDictionary::GetInstance().ClearAll();
    struct Case {
        uint16_t id;
        uint8_t type;
        uint32_t charId;
        bool kept;
    };
    // A name is kept when three things hold together: a newer form, object type 0 and a character
    // id other than 0. Each of the last three cases breaks exactly one of them.
    for (const Case c : {Case{0x09FF, 0, 9101, true}, Case{0x09DD, 0, 9102, true}, Case{0x0915, 0, 9103, false},
                         Case{0x09FF, 5, 9104, false}, Case{0x09FF, 0, 0, false}}) {
        // The gid is derived from the character id but differs from it, 16101 for 9101, so a name
        // filed under the gid would not be found below.
        Appearance a = Distinct(c.id, c.type, 7000 + c.charId);
        a.charId = c.charId;
        Dispatch(tal::net::BuildAppearance(a));
        EXPECT_EQ(CPlayerNameDictionary::GetInstance().HasName(c.charId), c.kept) << std::hex << c.id << " type " << int(c.type);
        if (c.kept) {
            EXPECT_EQ(GetPlayerName(c.charId), "Fennick");
        }
    }
    CPlayerNameDictionary::GetInstance().ClearAll();
}

TEST_F(ActorAppearanceTest, DamagedPacketsAndTheOwnIdAddNoActor) {
    // No maker is installed in this test, so an accepted packet creates the game's own kind of
    // actor and not a recorder.
    const Appearance base = Distinct(0x09FF, 5, 7001);
    for (uint16_t id : {0x090F, 0x0915, 0x0914, 0x09DC, 0x09DD, 0x09DB, 0x09FE, 0x09FF, 0x09FD}) {
        Appearance a = base;
        a.id = id;
        a.name.clear();
        const std::vector<uint8_t> whole = tal::net::BuildAppearance(a);
        // With an empty name the packet is exactly as long as its header, so each cut in the loop
        // below falls inside the header.
        ASSERT_EQ(static_cast<int>(whole.size()), tal::net::FindAppearanceKind(id)->header);
        // Cut short at every byte, its length field saying so.
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            std::vector<uint8_t> shorter(whole.begin(), whole.begin() + static_cast<long>(cut));
            // The length field sits in bytes 2 and 3, so a shorter piece has nowhere to write it.
            // One byte is enough for these lengths and the high byte stays 0.
            if (cut >= 4) shorter[2] = static_cast<uint8_t>(cut), shorter[3] = 0;
            Appearance read;
            EXPECT_FALSE(tal::net::ReadAppearance(shorter.data(), static_cast<int>(cut), read)) << std::hex << id << " " << cut;
            // A piece shorter than 2 bytes does not even hold the packet id, so it is tried on the
            // reader alone.
            if (cut >= 2) mode.DispatchPacket(shorter.data(), static_cast<int>(cut));
        }
        // A length field that disagrees with the frame.
        std::vector<uint8_t> lying = whole;
        lying[2] = static_cast<uint8_t>(whole.size() + 5);
        mode.DispatchPacket(lying.data(), static_cast<int>(lying.size()));
        EXPECT_EQ(world.GetActorByAID(7001), nullptr) << std::hex << id;
        // Exactly the header: an actor without a name.
        Dispatch(whole);
        ASSERT_NE(world.GetActorByAID(7001), nullptr) << std::hex << id;
        // With an empty name, the moving forms 0x09DB and 0x09FD still leave an entry in
        // actorNames, while the other seven, 0x0914 included, leave none.
        EXPECT_EQ(mode.actorNames.count(7001), id == 0x09DB || id == 0x09FD ? 1u : 0u) << std::hex << id;
        // The actor and its name are taken out again, so the check for no actor starts from an
        // empty world with the next packet id.
        world.RemoveActorByAID(7001);
        mode.actorNames.clear();
    }

    Appearance named = base;
    named.name = std::string(30, 'k');
    std::vector<uint8_t> packet = tal::net::BuildAppearance(named);
    // The 24 bytes at the end are the name field. They are replaced by 30 letters, which makes the
    // packet 6 bytes longer than the builder's, so the length byte is written again. The reader
    // must stop at 24 letters.
    packet.resize(packet.size() - 24);
    packet.insert(packet.end(), 30, 'k');  // a server that sends more than the client keeps
    packet[2] = static_cast<uint8_t>(packet.size());
    Dispatch(packet);
    EXPECT_EQ(mode.GetActorName(7001), std::string(24, 'k'));

    Appearance self = base;
    self.gid = kSelf;
    Dispatch(tal::net::BuildAppearance(self));
    EXPECT_EQ(world.GetActorByAID(kSelf), nullptr) << "the player is not made twice";
}

// Option words on a player character and on another actor, applied in turn:
// the effects launched, in order, and those still attached afterwards.
TEST_F(ActorAppearanceTest, OptionWordsBecomeAttachedEffects) {
    struct Case {
        const char* what;
        int job;
        uint32_t stored;  // the actor's own option bits
        std::vector<uint32_t> options;
        std::vector<int> launched, attached;
    };
    // Launched lists what each case started over all its words, attached what is left at the end.
    // 0x1018 is 0x1000, 0x10 and 0x8: 0x8 gives 203, 0x10 gives 254 and 1132, and 0x1000 gives 418
    // and 544. For job 1002 a cleared bit takes its effect away, and for 0x2 and 0x10000 it
    // launches another: 420 goes and 540 stays.
    const Case cases[] = {
        {"bit 1 wins", 4, 0, {0x3}, {166}, {166}},
        {"0x4000 alone", 4, 0, {0x4000}, {617}, {617}},
        {"0x4000 under bit 1", 4, 0, {0x4001}, {166}, {166}},
        {"pairs", 4, 0, {0x1018}, {203, 254, 1132, 418, 544}, {203, 254, 1132, 418, 544}},
        {"ensured", 4, 0, {0x3A7C0 | 0x800}, {419, 424, 586, 655, 474, 382, 368, 394, 396, 375},
         {419, 424, 586, 655, 474, 382, 368, 394, 396, 375}},
        {"a character keeps them", 4, 0, {0x8, 0x8, 0}, {203}, {203}},
        {"hidden character", 4, 0x2, {0x8}, {}, {}},
        {"other: 0x2 off follows up", 1002, 0, {0x2, 0x2, 0}, {420, 540}, {540}},
        {"other: 0x4", 1002, 0, {0x4, 0}, {427}, {}},
        {"other: 0x10", 1002, 0, {0x10, 0}, {254, 1132}, {}},
        {"other: 0x10000 off follows up", 1002, 0, {0x10000, 0}, {655, 656}, {656}},
        {"other: 0x8000 and 0x800", 1002, 0, {0x8800, 0}, {667, 375}, {}},
        {"hidden other", 1002, 0x4, {0x2}, {}, {}},
    };
    uint32_t gid = 8000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        effects.made.clear();
        // All cases use object type 5, so what separates a character from another actor here is
        // the job: 4 against 1002.
        AppearRecorder* actor = Place(++gid, 5, c.job);
        actor->optionBits = c.stored;
        actor->effect166Allowed = 1;
        // The words are applied to the same actor one after the other, so a repeated word shows
        // that nothing is launched twice and a 0 shows what clearing does.
        for (uint32_t option : c.options) mode.ApplyActorState(gid, 0x40, 12, option);
        std::vector<int> launched;
        for (const auto* effect : effects.made) launched.push_back(effect->effectId);
        EXPECT_EQ(launched, c.launched);
        std::vector<int> attached;
        for (const auto& entry : actor->effects) attached.push_back(entry.effectId);
        EXPECT_EQ(attached, c.attached);
        EXPECT_EQ(actor->level, 12);
    }
    // Effect 166 is told its colour.
    effects.made.clear();
    AppearRecorder* actor = Place(++gid, 0, 4);
    actor->effect166Allowed = 1;
    // 0x6 sets two bits, 0x2 and 0x4, yet a character gets a single effect for them, and that
    // effect is sent a single message.
    mode.ApplyActorState(gid, 0x40, 1, 0x6);
    ASSERT_EQ(effects.made.size(), 1u);
    ASSERT_EQ(effects.made[0]->received.size(), 1u);
    EXPECT_EQ(effects.made[0]->received[0].msg, 44);
    EXPECT_EQ(effects.made[0]->received[0].p1, 0xFFFF);
    EXPECT_EQ(effects.made[0]->received[0].p2, 128);
    // No actor, nothing.
    EXPECT_EQ(mode.ApplyActorState(99999, 0, 1, 0x2), 0u);
}

TEST_F(ActorAppearanceTest, OptionBit0x20HoldsAndDarkens) {
    struct Case { int job; uint8_t hold; };
    uint32_t gid = 8500;
    // Job 15 is the exception: it is darkened like the others but does not hold its pose.
    for (const Case c : {Case{4, 1}, Case{15, 0}, Case{1002, 1}}) {
        AppearRecorder* actor = Place(++gid, 5, c.job);
        mode.ApplyActorState(gid, 0x40, 1, 0x20);
        EXPECT_EQ(actor->holdPose, c.hold) << c.job;
        EXPECT_EQ(actor->tintFlag, 1) << c.job;
        EXPECT_EQ(actor->colorR, 64);
        EXPECT_EQ(actor->colorG, 64);
        EXPECT_EQ(actor->colorB, 64);
    }
}

TEST_F(ActorAppearanceTest, AServerChangeReconnectsThroughTheLoginHandOver) {
    tal::LoginSession& session = tal::GetLoginSession();
    // The login session is reached through a global accessor, so a copy is kept here and put back
    // at the end for the tests that follow.
    const tal::LoginSession kept = session;
    tal::ByteWriter w;
    w.U16(0x0092);
    std::string map = "ashvale_01.gat";
    // The map name has a fixed field of 16 bytes, filled up with zeros. The session must end up
    // with the name free of both the filling and the ".gat" ending.
    map.resize(16, '\0');
    w.Raw(map);
    w.U16(33);
    w.U16(44);
    // 0x7F is 127, so the highest byte of this value becomes the first number of the address text,
    // 127.0.0.1.
    w.U32(0x7F000001);
    w.U16(6124);
    // Set to 1 beforehand, so the 0 found after the dispatch shows that the packet ended the
    // running mode.
    mode.m_isRunning = 1;
    Dispatch(w.Bytes());
    EXPECT_EQ(session.mapServer.ip, "127.0.0.1");
    EXPECT_EQ(session.mapServer.port, 6124);
    EXPECT_EQ(session.mapName, "ashvale_01");
    EXPECT_FALSE(session.mapChange) << "a new server takes a new login";
    EXPECT_EQ(mode.m_isRunning, 0);
    std::vector<uint8_t> shorter = w.Bytes();
    // The whole packet is 2 + 16 + 2 + 2 + 4 + 2 = 28 bytes, so 27 cuts off half of the port.
    // DispatchPacket still returns true for it, and the mode that keeps running is what shows that
    // it was dropped.
    shorter.resize(27);
    mode.m_isRunning = 1;
    EXPECT_TRUE(mode.DispatchPacket(shorter.data(), 27));
    EXPECT_EQ(mode.m_isRunning, 1) << "a short one is dropped";
    session = kept;
}

}  // namespace
