// The practice server's guilds check every request again: only the master
// changes positions, the notice and the guild, position 0 stays the master's,
// names with blanks are refused and nobody joins uninvited.
#include "PracticeGuild.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace practice_guilds_test {

using tal::practice::GuildPlayer;
using tal::practice::PracticeGuilds;

// The first value is the account id and the second the character id. Answers are addressed by
// account (Out::to), while GuildOf, SameGuild and Leave take the character id, so the two must not
// be swapped.
const GuildPlayer kMaster{3001, 150001, "Oriel", 7, 60};
const GuildPlayer kOther{3002, 150002, "Brannoc", 4, 40};
const GuildPlayer kThird{3003, 150003, "Tamsin", 4, 30};
const GuildPlayer kOlder{3004, 150004, "Wren Hollis", 4, 20};  // on the map of the older forms

// Sends the packet as the player in from, whatever ids the packet itself carries. The lookup given
// to Handle knows the four players by account whether or not they have entered, which is why
// kThird can found a guild below without an Enter. For an unknown account it gives null.
std::vector<PracticeGuilds::Out> Ask(PracticeGuilds& guilds, const GuildPlayer& from, const tal::ByteWriter& w) {
    auto find = [&](uint32_t account) -> const GuildPlayer* {
        for (const GuildPlayer* p : {&kMaster, &kOther, &kThird, &kOlder})
            if (p->accountId == account) return p;
        return nullptr;
    };
    return guilds.Handle(from, w.Bytes().data(), w.Size(), find);
}

// Packet ids travel low byte first, so 0x6A, 0x01 reads as 0x016A. The size is tested before the
// two bytes are read, and the parentheses are needed because == binds tighter than |.
bool Has(const std::vector<PracticeGuilds::Out>& outs, uint32_t to, uint16_t id) {
    for (const auto& out : outs)
        if (out.to == to && out.bytes.size() >= 2 && (out.bytes[0] | out.bytes[1] << 8) == id) return true;
    return false;
}

// Starts a request with its id alone. The caller appends the remaining fields in wire order, and a
// length word where the request has one, since nothing here adds it.
tal::ByteWriter Packet(uint16_t id) {
    tal::ByteWriter w;
    w.U16(id);
    return w;
}

// A leave (0x0159) or an expulsion (0x015B) of the member, with a reason.
tal::ByteWriter Departure(uint16_t id, uint32_t guildId, const GuildPlayer& who, const char* reason) {
    tal::ByteWriter w = Packet(id);
    w.U32(guildId);
    w.U32(who.accountId);
    w.U32(who.charId);
    // The reason is a fixed field, so both requests come to 2 + 4 + 4 + 4 + 40 = 54 bytes whatever
    // its text.
    w.FixedString(reason, 40);
    return w;
}

// One server runs through the whole test and each step builds on the one before: kOther must be a
// member before his requests can fail for want of rank, and he leaves before the names are tried.
// Moving a block changes what the later ones prove.
TEST(PracticeGuildsTest, EveryChangeIsCheckedAgain) {
    PracticeGuilds guilds;
    EXPECT_FALSE(guilds.Enter(kMaster).empty()) << "the first arrival founds the sample guild";
    EXPECT_TRUE(guilds.Enter(kOther).empty());
    const uint32_t guildId = guilds.GuildOf(kMaster.charId);
    ASSERT_EQ(guildId, tal::practice::kPracticeGuildId);

    // Joining takes an invitation.
    tal::ByteWriter answer = Packet(0x016B);
    answer.U32(guildId);
    answer.U32(1);
    // These very bytes are sent again after the invitation and then accepted, so the missing
    // invitation is the only thing that can refuse them here.
    EXPECT_TRUE(Ask(guilds, kOther, answer).empty());
    EXPECT_EQ(guilds.GuildOf(kOther.charId), 0u);
    tal::ByteWriter invite = Packet(0x0168);
    invite.U32(kOther.accountId);
    invite.U32(kMaster.accountId);
    invite.U32(kMaster.charId);
    // An invitation makes nobody a member. The server passes it on to the invited account as
    // 0x016A, and only his answer, with a 1 after the guild id, joins him and sends 0x0169 to the
    // master who asked.
    EXPECT_TRUE(Has(Ask(guilds, kMaster, invite), kOther.accountId, 0x016A));
    EXPECT_TRUE(Has(Ask(guilds, kOther, answer), kMaster.accountId, 0x0169));
    EXPECT_EQ(guilds.GuildOf(kOther.charId), guildId);

    // A member may not move positions or post the notice; position 0 is never given.
    auto positions = [&](uint32_t charId, int32_t position) {
        tal::ByteWriter w = Packet(0x0155);
        // This is the packet's whole length: 2 for the id, 2 for this word and 12 for one entry of
        // account, character and position, 16 in all. A second entry would need 28.
        w.U16(16);
        // The account has to belong to the character named beside it, so that a refusal comes from
        // the rule on positions and not from a pair that does not match.
        w.U32(charId == kMaster.charId ? kMaster.accountId : kOther.accountId);
        w.U32(charId);
        w.I32(position);
        return w;
    };
    EXPECT_TRUE(Ask(guilds, kOther, positions(kOther.charId, 1)).empty());
    // The master has the right to move others, so this request fails on the position itself. The
    // next one fails because it would take him out of position 0, and the one after that, with
    // position 1, goes through and is told to both members.
    EXPECT_TRUE(Ask(guilds, kMaster, positions(kOther.charId, 0)).empty());
    EXPECT_TRUE(Ask(guilds, kMaster, positions(kMaster.charId, 2)).empty()) << "the master keeps position 0";
    const auto moved = Ask(guilds, kMaster, positions(kOther.charId, 1));
    EXPECT_TRUE(Has(moved, kOther.accountId, 0x0156) && Has(moved, kMaster.accountId, 0x0156));
    tal::ByteWriter notice = Packet(0x016E);
    notice.U32(guildId);
    notice.FixedString("Muster", 60);
    notice.FixedString("At dusk.", 120);
    EXPECT_TRUE(Ask(guilds, kOther, notice).empty());
    // Unlike kOther's attempt one line up, the same notice now comes from the master, and the
    // members hear of it: kOther receives it though he did not send it.
    EXPECT_TRUE(Has(Ask(guilds, kMaster, notice), kOther.accountId, 0x016F));

    // The master neither leaves nor is expelled; a member may leave.
    auto leave = [&](uint16_t id, const GuildPlayer& who) { return Departure(id, guildId, who, "off to the wastes"); };
    EXPECT_TRUE(Ask(guilds, kMaster, leave(0x0159, kMaster)).empty());
    // Here a plain member tries to expel the master, so the request breaks two rules at once. No
    // answer comes back, not even a refusal packet.
    EXPECT_TRUE(Ask(guilds, kOther, leave(0x015B, kMaster)).empty());
    EXPECT_TRUE(Has(Ask(guilds, kOther, leave(0x0159, kOther)), kMaster.accountId, 0x0A83));
    EXPECT_EQ(guilds.GuildOf(kOther.charId), 0u);

    // Names: a blank, the ideographic blank, '#' and 24 bytes are refused; a taken name too.
    for (const std::string& name : {std::string("Ash grove"), std::string("\xA1\xA1" "Ash"), std::string("Ash#"),
                                    std::string(24, 'a'), std::string(tal::practice::kPracticeGuildName)}) {
        // The literal for the ideographic blank is split before Ash because a hex escape takes
        // every hex digit that follows: written in one piece, the A of Ash would become part of
        // the second byte.
        tal::ByteWriter create = Packet(0x0165);
        create.U32(kThird.charId);
        // The name of 24 letters is as long as the field itself and leaves no room for a closing
        // zero.
        create.FixedString(name, 24);
        const auto outs = Ask(guilds, kThird, create);
        // A refused name is answered, unlike a request without the right to it: one packet comes
        // back, with a result other than 0 in the byte after the id. The size must be asserted
        // first, since the next line indexes the packet. kThird belongs to no guild throughout, so
        // that cannot be the reason.
        ASSERT_EQ(outs.size(), 1u) << name;
        EXPECT_NE(outs[0].bytes[2], 0) << name;
    }
    tal::ByteWriter create = Packet(0x0165);
    create.U32(kThird.charId);
    create.FixedString("Ashgrove", 24);
    EXPECT_TRUE(Has(Ask(guilds, kThird, create), kThird.accountId, 0x016C));
    EXPECT_NE(guilds.GuildOf(kThird.charId), 0u);

    // Disbanding takes the master and the guild's own name.
    tal::ByteWriter disband = Packet(0x015D);
    disband.FixedString("Lanternwright", 40);
    // Both disband requests come from the master, so the name is all that differs between them. A
    // wrong one leaves the guild standing for the second request.
    EXPECT_TRUE(Ask(guilds, kMaster, disband).empty());
    tal::ByteWriter right = Packet(0x015D);
    right.FixedString(tal::practice::kPracticeGuildName, 40);
    EXPECT_TRUE(Has(Ask(guilds, kMaster, right), kMaster.accountId, 0x015E));
    EXPECT_EQ(guilds.GuildOf(kMaster.charId), 0u);
    // At the top of the test the same call founded the guild. Now that it is disbanded, the master
    // arrives like any player without a guild and gets nothing.
    EXPECT_TRUE(guilds.Enter(kMaster).empty()) << "the sample guild is founded once";
}

TEST(PracticeGuildsTest, CutAndGarbageRequestsChangeNothing) {
    PracticeGuilds guilds;
    guilds.Enter(kMaster);
    // The sender is the master, so rank cannot be what stops these. The first entry is empty,
    // where data() may be null and no byte may be read. The fourth is a position change whose
    // length word claims 65535 in four bytes, the notice stops halfway through its guild id, and
    // the expulsion ends after its guild id.
    const std::vector<std::vector<uint8_t>> hostile = {
        {}, {0x55}, {0x55, 0x01}, {0x55, 0x01, 0xFF, 0xFF}, {0x61, 0x01, 0x2C, 0x00, 1, 0, 0, 0},
        {0x6E, 0x01, 0x59, 0x1B}, {0x65, 0x01}, {0x68, 0x01, 1}, {0x5B, 0x01, 0, 0, 0, 0},
    };
    for (const auto& bytes : hostile) {
        const auto outs = guilds.Handle(kMaster, bytes.data(), bytes.size(),
                                        [](uint32_t) -> const GuildPlayer* { return nullptr; });
        EXPECT_TRUE(outs.empty()) << bytes.size();
    }
    // Silence alone would not prove that nothing happened, so the membership is looked at as well
    // after the whole series.
    EXPECT_EQ(guilds.GuildOf(kMaster.charId), tal::practice::kPracticeGuildId);
}

// The member list's online word of a member (0x0A86 rows of 80 bytes).
int OnlineInList(const std::vector<uint8_t>& list, uint32_t charId) {
    // Rows begin after four bytes of header. Asking for 80 whole bytes before each row keeps the
    // reads inside the list, and a partial row at the end is passed over.
    for (size_t at = 4; at + 80 <= list.size(); at += 80) {
        // The character id is at byte 4 of the row, low byte first. The top byte is widened to
        // unsigned before the shift, because shifting it as an int could reach the sign bit.
        const uint32_t id = list[at + 4] | list[at + 5] << 8 | list[at + 6] << 16 | uint32_t(list[at + 7]) << 24;
        if (id == charId) return list[at + 22];
    }
    // A member who is not listed gives -1, which keeps him apart from one listed as off line, who
    // gives 0.
    return -1;
}

// The result points into outs, so it is good only as long as that vector lives. Calling it on a
// temporary works where the byte is read within the same expression, as the relation tests do; a
// pointer that is kept needs a named vector. Without a match it is null, and callers assert that
// before they read further.
const std::vector<uint8_t>* Find(const std::vector<PracticeGuilds::Out>& outs, uint32_t to, uint16_t id) {
    for (const auto& out : outs)
        if (out.to == to && out.bytes.size() >= 2 && (out.bytes[0] | out.bytes[1] << 8) == id) return &out.bytes;
    return nullptr;
}

TEST(PracticeGuildsTest, LeavingTheGameShowsTheMemberOffLineToTheOthersOnly) {
    PracticeGuilds guilds;
    guilds.Enter(kMaster);
    tal::ByteWriter invite = Packet(0x0168);
    invite.U32(kOther.accountId);
    invite.U32(kMaster.accountId);
    invite.U32(kMaster.charId);
    Ask(guilds, kMaster, invite);
    tal::ByteWriter answer = Packet(0x016B);
    answer.U32(tal::practice::kPracticeGuildId);
    answer.U32(1);
    Ask(guilds, kOther, answer);
    ASSERT_TRUE(guilds.SameGuild(kMaster.charId, kOther.charId));
    EXPECT_FALSE(guilds.SameGuild(kMaster.charId, kThird.charId));
    EXPECT_FALSE(guilds.SameGuild(kThird.charId, kThird.charId)) << "outside a guild is no guild";

    EXPECT_TRUE(guilds.Leave(kThird.charId).empty()) << "no guild, nobody to tell";
    // Leave ends the player's time in the game, not his membership: the list asked for further
    // down still has his row, with its online word at 0. Leaving the guild is the request 0x0159.
    const auto left = guilds.Leave(kOther.charId);
    ASSERT_EQ(left.size(), 1u);
    const std::vector<uint8_t>* state = Find(left, kMaster.accountId, 0x016D);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->size(), 14u);
    // After the id 0x016D come the account, 0x0BBA or 3002, the character, 0x000249F2 or 150002,
    // and four bytes of state at byte 10, which are zero for off line: 2 + 4 + 4 + 4 = 14.
    const std::vector<uint8_t> offline = {0x6D, 0x01, 0xBA, 0x0B, 0, 0, 0xF2, 0x49, 0x02, 0, 0, 0, 0, 0};
    EXPECT_EQ(*state, offline) << "account 3002, character 150002, off line";
    EXPECT_TRUE(guilds.Leave(kOther.charId).empty()) << "told once";

    // The master's next look at the members shows him off line; his return puts him back.
    tal::ByteWriter page = Packet(0x014F);
    page.U32(1);
    const auto pages = Ask(guilds, kMaster, page);
    ASSERT_NE(Find(pages, kMaster.accountId, 0x0A86), nullptr);
    EXPECT_EQ(OnlineInList(*Find(pages, kMaster.accountId, 0x0A86), kOther.charId), 0);
    EXPECT_EQ(OnlineInList(*Find(pages, kMaster.accountId, 0x0A86), kMaster.charId), 1);
    // His return is told in two ways. The master gets the short state packet, now with 1 at byte
    // 10, while kOther himself gets the whole member list, in which he is already on line.
    const auto back = guilds.Enter(kOther);
    const std::vector<uint8_t>* online = Find(back, kMaster.accountId, 0x016D);
    ASSERT_NE(online, nullptr);
    EXPECT_EQ((*online)[10], 1);
    EXPECT_EQ(Find(back, kOther.accountId, 0x016D), nullptr) << "nobody is told of himself";
    EXPECT_EQ(OnlineInList(*Find(back, kOther.accountId, 0x0A86), kOther.charId), 1);
}

tal::ByteWriter CreateGuild(const GuildPlayer& who, const std::string& name) {
    tal::ByteWriter w = Packet(0x0165);
    w.U32(who.charId);
    w.FixedString(name, 24);
    return w;
}

// The two words mean different things by id. For 0x0170 they are the asked player's account and
// the asker's, for 0x0172 the guild that asked and the answer, and for 0x0183 the other guild and
// the kind of relation, 0 for an alliance and 1 for hostility.
tal::ByteWriter Relation(uint16_t id, uint32_t first, uint32_t second) {
    tal::ByteWriter w = Packet(id);
    w.U32(first);
    w.U32(second);
    if (id == 0x0170) w.U32(0);  // the asker's character, which the server does not read
    return w;
}

// Alliances are asked of the other guild's master and end on both sides;
// hostility is one guild's choice and ends on its side alone. The guild
// window's request that ends a relation never starts one.
TEST(PracticeGuildsTest, RelationsAreAskedGivenAndEndedByTheMastersOnly) {
    PracticeGuilds guilds;
    guilds.Enter(kMaster);
    Ask(guilds, kOther, CreateGuild(kOther, "Ashgrove"));
    const uint32_t lantern = tal::practice::kPracticeGuildId, ash = guilds.GuildOf(kOther.charId);
    ASSERT_NE(ash, 0u);

    // Ending a relation there is not: nothing, and no question to anyone.
    EXPECT_TRUE(Ask(guilds, kOther, Relation(0x0183, lantern, 0)).empty());
    // Outside a guild, or asking a player who masters none, is refused.
    EXPECT_TRUE(Ask(guilds, kThird, Relation(0x0170, kMaster.accountId, kThird.accountId)).empty());
    // Brannoc masters a guild and so gets an answer, 0x0173, when the player he asks has none. In
    // the request before it the asker himself had no guild and heard nothing.
    EXPECT_TRUE(Has(Ask(guilds, kOther, Relation(0x0170, kThird.accountId, kOther.accountId)), kOther.accountId, 0x0173));
    // An answer nobody asked for changes nothing.
    EXPECT_TRUE(Ask(guilds, kMaster, Relation(0x0172, ash, 1)).empty());

    const auto asked = Ask(guilds, kOther, Relation(0x0170, kMaster.accountId, kOther.accountId));
    const std::vector<uint8_t>* question = Find(asked, kMaster.accountId, 0x0171);
    ASSERT_NE(question, nullptr);
    // The asking guild's name begins at byte 6, after the id and four more bytes, and is read up
    // to its closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(question->data() + 6)), "Ashgrove");
    // An answer that names the wrong guild does not use up the question: the right answer on the
    // next line still makes the alliance. Once that is given, the question is gone and the same
    // bytes do nothing.
    EXPECT_TRUE(Ask(guilds, kMaster, Relation(0x0172, ash + 1, 1)).empty()) << "another guild's answer";
    const auto allied = Ask(guilds, kMaster, Relation(0x0172, ash, 1));
    EXPECT_EQ((*Find(allied, kOther.accountId, 0x0173))[2], 2);
    EXPECT_NE(Find(allied, kMaster.accountId, 0x0185), nullptr);
    EXPECT_NE(Find(allied, kOther.accountId, 0x0185), nullptr);
    EXPECT_TRUE(Ask(guilds, kMaster, Relation(0x0172, ash, 1)).empty()) << "answered once";
    // Allied guilds are not asked again, nor made hostile.
    EXPECT_EQ((*Find(Ask(guilds, kOther, Relation(0x0170, kMaster.accountId, 0)), kOther.accountId, 0x0173))[2], 1);
    tal::ByteWriter hostile = Packet(0x0180);
    hostile.U32(kOther.accountId);
    // The result 3 stands for a guild that is an ally. The same packet is sent again once the
    // alliance has ended and then gives 0, so the alliance alone was in its way.
    EXPECT_EQ((*Find(Ask(guilds, kMaster, hostile), kMaster.accountId, 0x0181))[2], 3);

    // The alliance ends on both sides, once.
    EXPECT_TRUE(Ask(guilds, kMaster, Relation(0x0183, ash, 1)).empty()) << "no hostility to end";
    const auto ended = Ask(guilds, kMaster, Relation(0x0183, ash, 0));
    const std::vector<uint8_t>* theirs = Find(ended, kOther.accountId, 0x0184);
    ASSERT_NE(theirs, nullptr);
    // Each side is told which guild it has lost, so kOther's packet names the master's guild. Only
    // the low 16 bits of the id are compared, and hence the mask.
    EXPECT_EQ((*theirs)[2] | (*theirs)[3] << 8, static_cast<int>(lantern & 0xFFFF));
    EXPECT_NE(Find(ended, kMaster.accountId, 0x0184), nullptr);
    EXPECT_TRUE(Ask(guilds, kOther, Relation(0x0183, lantern, 0)).empty()) << "already ended there";

    // Hostility: the other guild hears nothing of it, and it ends on one side.
    const auto made = Ask(guilds, kMaster, hostile);
    EXPECT_EQ((*Find(made, kMaster.accountId, 0x0181))[2], 0);
    EXPECT_NE(Find(made, kMaster.accountId, 0x0185), nullptr);
    EXPECT_EQ(Find(made, kOther.accountId, 0x0185), nullptr);
    tal::ByteWriter atSelf = Packet(0x0180);
    atSelf.U32(kMaster.accountId);
    EXPECT_EQ((*Find(Ask(guilds, kMaster, atSelf), kMaster.accountId, 0x0181))[2], 1);
    tal::ByteWriter back = Packet(0x0180);
    back.U32(kMaster.accountId);
    // Hostility is kept for each guild separately, so kOther can declare his own although the
    // master has already declared one. That is also why ending the master's sends nothing to
    // kOther, and why kOther's own can still be ended afterwards.
    const auto outs = Ask(guilds, kOther, back);
    EXPECT_EQ((*Find(outs, kOther.accountId, 0x0181))[2], 0) << "the other may answer in kind";
    const auto calmed = Ask(guilds, kMaster, Relation(0x0183, ash, 1));
    EXPECT_NE(Find(calmed, kMaster.accountId, 0x0184), nullptr);
    EXPECT_EQ(Find(calmed, kOther.accountId, 0x0184), nullptr) << "its own hostility stays";
    EXPECT_FALSE(Ask(guilds, kOther, Relation(0x0183, lantern, 1)).empty());
}

// A guild keeps a few relations of each kind: the fourth hostility is refused.
TEST(PracticeGuildsTest, AGuildKeepsAFewRelationsOfEachKind) {
    PracticeGuilds guilds;
    guilds.Enter(kMaster);
    std::vector<GuildPlayer> rivals;
    for (uint32_t i = 0; i < 4; ++i)
        rivals.push_back({4001 + i, 160001 + i, "Rival" + std::to_string(i), 4, 20});
    // Ask knows only the four fixed players, so the rivals need their own lookup. It hands out
    // pointers into the vector, which must therefore be filled before the first request and not
    // grow afterwards.
    auto find = [&](uint32_t account) -> const GuildPlayer* {
        for (const GuildPlayer& p : rivals)
            if (p.accountId == account) return &p;
        return account == kMaster.accountId ? &kMaster : nullptr;
    };
    std::vector<int> results;
    for (const GuildPlayer& rival : rivals) {
        // Each rival founds a guild of his own, since hostility is aimed at a guild through a
        // player in it. The names must differ, Rival0s, Rival1s and so on, because a taken name is
        // refused.
        const tal::ByteWriter create = CreateGuild(rival, rival.name + "s");
        guilds.Handle(rival, create.Bytes().data(), create.Size(), find);
        tal::ByteWriter hostile = Packet(0x0180);
        hostile.U32(rival.accountId);
        const auto outs = guilds.Handle(kMaster, hostile.Bytes().data(), hostile.Size(), find);
        // A missing answer is recorded as -1, so it cannot pass for one of the server's results.
        // The expected row reads as three hostilities made and the fourth refused with 2.
        results.push_back(Find(outs, kMaster.accountId, 0x0181) ? (*Find(outs, kMaster.accountId, 0x0181))[2] : -1);
    }
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 2}));
}

// Each member hears the guild in the forms of his own map: by character id
// on the meadow, by name on the map of the older forms; every packet that
// has both forms goes by the one rule.
TEST(PracticeGuildsTest, EachMemberHearsTheGuildInTheFormsOfHisMap) {
    PracticeGuilds guilds;
    // The forms are chosen by account and set before anyone enters, so that the first packets
    // already follow them.
    guilds.SetForms([](uint32_t account) {
        return account == kOlder.accountId ? PracticeGuilds::Forms::kNamed : PracticeGuilds::Forms::kById;
    });
    ASSERT_FALSE(guilds.Enter(kMaster).empty());
    const uint32_t guildId = guilds.GuildOf(kMaster.charId);
    std::vector<PracticeGuilds::Out> heard;  // the last join and the pages, to everyone
    // kOlder has to join first. heard is overwritten on each round and keeps only the last join,
    // kOther's, and by then both kMaster and kOlder are members and hear it, each in his own form.
    for (const GuildPlayer* joining : {&kOlder, &kOther}) {
        guilds.Enter(*joining);
        tal::ByteWriter invite = Packet(0x0168);
        invite.U32(joining->accountId);
        invite.U32(kMaster.accountId);
        invite.U32(kMaster.charId);
        Ask(guilds, kMaster, invite);
        tal::ByteWriter answer = Packet(0x016B);
        answer.U32(guildId);
        answer.U32(1);
        heard = Ask(guilds, *joining, answer);
        ASSERT_EQ(guilds.GuildOf(joining->charId), guildId);
    }
    for (const GuildPlayer* asker : {&kMaster, &kOlder})
        for (uint32_t page : {0u, 1u, 4u}) {
            tal::ByteWriter w = Packet(0x014F);
            w.U32(page);
            for (PracticeGuilds::Out& out : Ask(guilds, *asker, w)) heard.push_back(std::move(out));
        }
    // Information, the members, one joining, the banished.
    const std::vector<uint16_t> byId = {0x0A84, 0x0A86, 0x0A85, 0x0A87}, named = {0x0150, 0x0154, 0x0182, 0x0163};
    for (uint16_t id : byId) {
        EXPECT_TRUE(Has(heard, kMaster.accountId, id)) << std::hex << id;
        EXPECT_FALSE(Has(heard, kOlder.accountId, id)) << std::hex << id;
    }
    for (uint16_t id : named) {
        EXPECT_TRUE(Has(heard, kOlder.accountId, id)) << std::hex << id;
        EXPECT_FALSE(Has(heard, kMaster.accountId, id)) << std::hex << id;
    }
    // Gives a copy of the first packet to the account, or an empty one if there is none, so that
    // the size checks below fail instead of a read going astray.
    auto sent = [](const std::vector<PracticeGuilds::Out>& outs, uint32_t to) {
        for (const auto& out : outs)
            if (out.to == to) return out.bytes;
        return std::vector<uint8_t>{};
    };
    auto u32At = [](const std::vector<uint8_t>& b, size_t at) {
        return b.size() < at + 4 ? 0u : b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    };
    struct Case {
        const char* what;
        uint16_t request;
        const GuildPlayer* asker;
        const GuildPlayer* who;
        uint16_t newer, older;
        size_t charIdAt;  // where the newer form has the character id
    };
    // The order matters: kOther leaves while kOlder is still a member to hear of it, and then
    // kOlder is expelled and hears of that himself. Both newer forms hold 46 bytes, but the
    // character id is at 2 when a member leaves and at 42 when he is expelled, behind a reason of
    // 40 bytes.
    for (const Case& c : {Case{"a member leaves", 0x0159, &kOther, &kOther, 0x0A83, 0x015A, 2},
                          Case{"a member is expelled", 0x015B, &kMaster, &kOlder, 0x0A82, 0x0839, 42}}) {
        SCOPED_TRACE(c.what);
        const auto outs = Ask(guilds, *c.asker, Departure(c.request, guildId, *c.who, "gone fishing"));
        const std::vector<uint8_t> toMeadow = sent(outs, kMaster.accountId);
        ASSERT_EQ(toMeadow.size(), 46u);
        EXPECT_EQ(toMeadow[0] | toMeadow[1] << 8, c.newer);
        EXPECT_EQ(u32At(toMeadow, c.charIdAt), c.who->charId);
        const std::vector<uint8_t> toOlder = sent(outs, kOlder.accountId);
        ASSERT_GE(toOlder.size(), 2u);
        EXPECT_EQ(toOlder[0] | toOlder[1] << 8, c.older);
        // The older forms name the member directly after the packet id instead of giving a
        // character id.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(toOlder.data() + 2)), c.who->name);
        EXPECT_EQ(guilds.GuildOf(c.who->charId), 0u);
    }
}

}  // namespace practice_guilds_test
