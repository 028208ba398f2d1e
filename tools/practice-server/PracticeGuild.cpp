/*
 * Runs the guilds of the practice server: founding, joining, leaving, positions, notices,
 * alliances and hostilities. GuildRequest lists the players on the map and passes the packet to
 * PracticeGuilds::Handle, which checks the sender's standing, changes the guild and returns
 * packets paired with account ids for the server to deliver. Questions that need a second player's
 * answer wait in invitations_ and allyAsks_ until that answer comes. Several packets exist in more
 * than one form, so they are built for each receiver by what FormsOf says of his account.
 */
#include "PracticeGuild.h"

#include "PracticeClient.h"
#include "PracticeEmblems.h"
#include "PracticeGuildInfo.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/GuildPackets.h"

#include <algorithm>

namespace tal::practice {
namespace {

// A request served here stands in three places: IsGuildRequest, the switch in Handle, and by bare
// number in AddGuildRequests. The names ending in ById are the forms that carry a character id
// where the named forms carry a name.
enum : uint16_t {
    kRightsAsk = 0x014D, kRights = 0x014E, kPageAsk = 0x014F, kRelationList = 0x014C, kMemberList = 0x0154,
    kMemberPositionsAsk = 0x0155, kMemberPositions = 0x0156, kMemberOnline = 0x016D, kLeaveAsk = 0x0159, kLeft = 0x015A,
    kExpelAsk = 0x015B, kDisbandAsk = 0x015D, kDisbanded = 0x015E, kPositionList = 0x0160,
    kPositionsAsk = 0x0161, kBanishedList = 0x0163, kCreateAsk = 0x0165, kPositionNameList = 0x0166,
    kCreated = 0x0167, kInviteAsk = 0x0168, kInviteResult = 0x0169, kInvitation = 0x016A, kInviteAnswer = 0x016B,
    kNoticeAsk = 0x016E, kAllyAsk = 0x0170, kAllyAsked = 0x0171, kAllyAnswer = 0x0172, kAllyResult = 0x0173,
    kPositionChanges = 0x0174, kEnemyAsk = 0x0180, kEnemyResult = 0x0181, kRelationEnd = 0x0183,
    kRelationEnded = 0x0184, kRelationAdded = 0x0185, kExpelled = 0x0839, kMemberAdded = 0x0182, kMemberStatus = 0x01F2,
    kInformationById = 0x0A84, kMemberAddedById = 0x0A85, kMemberListById = 0x0A86, kBanishedById = 0x0A87,
    kLeftById = 0x0A83, kExpelledById = 0x0A82,
};

// The relations of a guild: 0 allied, 1 hostile; a few of each.
constexpr uint32_t kAlly = 0, kEnemy = 1;
// Counted for each kind apart, so a guild may hold three alliances and three hostilities of its
// own at once.
constexpr size_t kMostOfAKind = 3;
// The answers to a hostility asked for.
constexpr uint8_t kEnemyMade = 0, kEnemyRefused = 1, kEnemiesFull = 2, kEnemyAlready = 3;

// Names are kept to 23 bytes, one less than the field.
constexpr size_t kNameField = 24;
constexpr size_t kReasonField = 40;
constexpr int32_t kMaxTax = 50;
// Tested when an invitation is sent and again when it is answered, and shown to the players in the
// guild's information.
constexpr size_t kMaxMembers = 16;
// The banished list keeps the latest few; the oldest goes first.
constexpr size_t kMostBanished = 32;
constexpr size_t kTerritoryById = 20;
// Bits of a position's rights; 0x11 holds both, and the master's 0x111 includes them.
constexpr uint32_t kRightInvite = 0x01, kRightExpel = 0x10;
constexpr uint32_t kAllTabs = 0x93;
constexpr uint32_t kMemberTabs = 0x01;

std::vector<uint8_t> Result8(uint16_t id, uint8_t value) {
    ByteWriter w;
    w.U16(id);
    w.U8(value);
    return w.Bytes();
}

std::string Cut(const std::string& text, size_t bytes) { return text.substr(0, std::min(text.size(), bytes)); }

using RelationList = std::vector<std::pair<uint32_t, uint32_t>>;  // guild id, kind

// Looks at the guild alone and not the kind, so an allied guild cannot be declared hostile until
// the alliance has ended, nor the other way round.
bool RelatedTo(const RelationList& relations, uint32_t guildId) {
    return std::any_of(relations.begin(), relations.end(), [&](const auto& rel) { return rel.first == guildId; });
}

size_t CountOf(const RelationList& relations, uint32_t kind) {
    return static_cast<size_t>(
        std::count_if(relations.begin(), relations.end(), [&](const auto& rel) { return rel.second == kind; }));
}

// The kind comes before the guild id here, and after it in RelationEnded.
std::vector<uint8_t> RelationAdded(uint32_t kind, uint32_t guildId, const std::string& name) {
    ByteWriter w;
    w.U16(kRelationAdded);
    w.U32(kind);
    w.U32(guildId);
    w.FixedString(Cut(name, kNameField - 1), kNameField);
    return w.Bytes();
}

std::vector<uint8_t> RelationEnded(uint32_t guildId, uint32_t kind) {
    ByteWriter w;
    w.U16(kRelationEnded);
    w.U32(guildId);
    w.U32(kind);
    return w.Bytes();
}

}  // namespace

bool PracticeGuildNameAllowed(const std::string& name) {
    // From 1 to 23 bytes.
    if (name.empty() || name.size() >= kNameField) return false;
    // These two can be searched for byte by byte: in code page 949 the second byte of a letter is
    // 0x41 or above, so it is not mistaken for a blank or a #.
    if (name.find(' ') != std::string::npos || name.find('#') != std::string::npos) return false;
    // The practice world's texts are code page 949: A1 A1 is the ideographic blank.
    for (size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<uint8_t>(name[i]);
        if (b < 0x81) continue;
        if (i + 1 < name.size() && b == 0xA1 && static_cast<uint8_t>(name[i + 1]) == 0xA1) return false;
        // Steps over the letter's second byte, so that pairs are read from where they begin. In C4
        // A1 A1 C1 the letters are C4 A1 and A1 C1; without the step the middle A1 A1 would pass
        // for a blank.
        ++i;
    }
    return true;
}

bool PracticeGuilds::IsGuildRequest(uint16_t id) {
    switch (id) {
    case kRightsAsk: case kPageAsk: case kMemberPositionsAsk: case kLeaveAsk: case kExpelAsk: case kDisbandAsk:
    case kPositionsAsk: case kCreateAsk: case kInviteAsk: case kInviteAnswer: case kNoticeAsk: case kAllyAsk:
    case kAllyAnswer: case kEnemyAsk: case kRelationEnd:
        return true;
    default: return false;
    }
}

// Searches the members of every guild. 0 means no guild, and the callers count on no guild having
// that id. A character is in one guild at most, since founding and joining are both refused to
// members.
uint32_t PracticeGuilds::GuildOf(uint32_t charId) const {
    for (const auto& [id, guild] : guilds_)
        for (const Member& m : guild.members)
            if (m.player.charId == charId) return id;
    return 0;
}

// The character himself is among them, and so are members who are off line.
std::vector<GuildPlayer> PracticeGuilds::MembersOf(uint32_t charId) const {
    std::vector<GuildPlayer> players;
    const auto it = guilds_.find(GuildOf(charId));
    if (it == guilds_.end()) return players;
    for (const Member& m : it->second.members) players.push_back(m.player);
    return players;
}

bool PracticeGuilds::IsMaster(uint32_t charId) const {
    const auto it = guilds_.find(GuildOf(charId));
    return it != guilds_.end() && it->second.masterChar == charId;
}

bool PracticeGuilds::SameGuild(uint32_t charA, uint32_t charB) const {
    const uint32_t guild = GuildOf(charA);
    // Without the test for 0, two characters outside a guild would count as guildmates.
    return guild != 0 && guild == GuildOf(charB);
}

// The pointer stays good while other guilds are added or removed, and ends when this guild is
// erased.
PracticeGuilds::Guild* PracticeGuilds::GuildOfChar(uint32_t charId) {
    const uint32_t id = GuildOf(charId);
    auto it = guilds_.find(id);
    return it == guilds_.end() ? nullptr : &it->second;
}

// Points into the member list, so it must not be kept past a member's joining or leaving.
PracticeGuilds::Member* PracticeGuilds::MemberOf(Guild& guild, uint32_t charId) {
    for (Member& m : guild.members)
        if (m.player.charId == charId) return &m;
    return nullptr;
}

uint32_t PracticeGuilds::RightsOf(const Guild& guild, uint32_t charId) const {
    // The master's rights do not hang on his position entry. The others have what their position
    // grants, and nothing when that position is missing.
    if (charId == guild.masterChar) return 0x111;
    for (const Member& m : guild.members)
        if (m.player.charId == charId) {
            auto it = guild.positions.find(m.position);
            return it == guild.positions.end() ? 0 : it->second.rights;
        }
    return 0;
}

// The id must be a new one: with an id in use, guilds_[id] would give back the guild that has it,
// and the master would be added to its members.
PracticeGuilds::Guild& PracticeGuilds::Found(const GuildPlayer& master, const std::string& name, uint32_t id) {
    Guild& guild = guilds_[id];
    guild.id = id;
    guild.name = name;
    guild.masterChar = master.charId;
    // Number, then title, rights, order and tax. Position 0 is the master's; the highest number,
    // here 3, is the one new members start in.
    guild.positions = {{0, {"Guildmaster", 0x111, 1, 0}},
                       {1, {"Warden", 0x11, 2, 5}},
                       {2, {"Lamplighter", 0x01, 3, 10}},
                       {3, {"Novice", 0, 4, 10}}};
    guild.members.push_back({master, 0});
    return guild;
}

void PracticeGuilds::ToMembers(std::vector<Out>& outs, const Guild& guild, const std::vector<uint8_t>& bytes) const {
    // Members off line are listed too; this class does not look at who can be reached.
    for (const Member& m : guild.members) outs.push_back({m.player.accountId, bytes});
}

void PracticeGuilds::TellOnline(std::vector<Out>& outs, const Guild& guild, const Member& member) const {
    ByteWriter w;
    w.U16(kMemberOnline);
    w.U32(member.player.accountId);
    w.U32(member.player.charId);
    w.U32(member.online ? 1 : 0);
    // The member himself is left out, as the news is about him.
    for (const Member& m : guild.members)
        if (m.player.charId != member.player.charId) outs.push_back({m.player.accountId, w.Bytes()});
}

std::vector<uint8_t> PracticeGuilds::Basic(const Guild& guild, uint32_t charId) const {
    const uint32_t rights = RightsOf(guild, charId);
    // Of the rights just the invite and expel bits go out: the master's 0x111 becomes 0x11, a
    // Lamplighter's stays 0x01.
    return net::BuildGuildBasic({guild.id, 0, rights & (kRightInvite | kRightExpel),
                                 static_cast<uint8_t>(charId == guild.masterChar ? 1 : 0)});
}

std::vector<uint8_t> PracticeGuilds::Information(const Guild& guild, uint32_t to) const {
    net::GuildInformation info;
    info.guildId = guild.id;
    info.values[0] = 3;
    info.values[1] = static_cast<uint32_t>(guild.members.size());
    info.values[2] = kMaxMembers;
    uint32_t levels = 0;
    for (const Member& m : guild.members) levels += static_cast<uint32_t>(m.player.level);
    // The average level in whole numbers: 50, 61 and 70 give 181 / 3 = 60. The test for an empty
    // guild keeps the division from a zero.
    info.values[3] = guild.members.empty() ? 0 : levels / static_cast<uint32_t>(guild.members.size());
    info.guildName = guild.name;
    for (const Member& m : guild.members)
        if (m.player.charId == guild.masterChar) info.masterName = m.player.name;
    info.territory = "frost";
    // The named form is built by the network library. The other names the master by character id,
    // and is written out here field by field in the order the packet has them.
    if (FormsOf(to) == Forms::kNamed) return net::BuildGuildInformation(info);
    ByteWriter w;
    w.U16(kInformationById);
    w.U32(info.guildId);
    for (uint32_t v : info.values) w.U32(v);
    w.U32(info.emblemId);
    w.FixedString(Cut(info.guildName, kNameField - 1), kNameField);
    w.FixedString(info.territory, kTerritoryById);
    w.U32(guild.masterChar);
    return w.Bytes();
}

namespace {

// A member record of the lists: the name only in the named forms.
template <typename Member>
void WriteMember(ByteWriter& w, const Member& member, bool named) {
    const GuildPlayer& player = member.player;
    w.U32(player.accountId);
    w.U32(player.charId);
    w.I16(member.hairStyle);
    w.I16(member.hairColour);
    w.I16(member.sex);
    w.U16(static_cast<uint16_t>(player.job));
    w.U16(static_cast<uint16_t>(player.level));
    w.U32(120);  // contribution
    w.U32(member.online ? 1 : 0);
    w.I32(member.position);
    // A blank field of 50 bytes, which keeps the record at its size: 80 bytes without the name,
    // 104 with it.
    w.FixedString("", 50);
    if (named) w.FixedString(Cut(player.name, kNameField - 1), kNameField);
}

}  // namespace

namespace {

// The compact record: no memo, no name, one value more.
template <typename Member>
net::GuildRosterMember CompactMember(const Member& m) {
    net::GuildRosterMember c;
    c.accountId = m.player.accountId;
    c.characterId = m.player.charId;
    // The five words have a fixed order: hair style, hair colour, sex, job, level.
    c.words[0] = m.hairStyle;
    c.words[1] = m.hairColour;
    c.words[2] = m.sex;
    c.words[3] = static_cast<int16_t>(m.player.job);
    c.words[4] = static_cast<int16_t>(m.player.level);
    c.value1 = 120;
    c.online = m.online ? 1 : 0;
    c.positionId = static_cast<uint32_t>(m.position);
    return c;
}

}  // namespace

// Here `to` is the receiver's account, not a character id. It picks one of three forms: compact,
// named, or by id; the last two share WriteMember.
std::vector<uint8_t> PracticeGuilds::MemberList(const Guild& guild, uint32_t to) const {
    const Forms forms = FormsOf(to);
    if (forms == Forms::kCompact) {
        std::vector<net::GuildRosterMember> members;
        for (const Member& m : guild.members) members.push_back(CompactMember(m));
        return net::BuildGuildRosterList(members);
    }
    const bool named = forms == Forms::kNamed;
    ByteWriter w;
    w.U16(named ? kMemberList : kMemberListById);
    w.U16(0);
    for (const Member& m : guild.members) WriteMember(w, m, named);
    return w.Framed();
}

// Chooses the form the way MemberList does, so a newcomer's record matches the list its receiver
// was given before.
std::vector<uint8_t> PracticeGuilds::MemberAdded(const Member& member, uint32_t to) const {
    const Forms forms = FormsOf(to);
    if (forms == Forms::kCompact) return net::BuildGuildRosterMember(CompactMember(member));
    const bool named = forms == Forms::kNamed;
    ByteWriter w;
    w.U16(named ? kMemberAdded : kMemberAddedById);
    WriteMember(w, member, named);
    return w.Bytes();
}

// Sends a player his guild's member list over again, in the form his account reads at this moment;
// without a guild there is nothing to send.
std::vector<PracticeGuilds::Out> PracticeGuilds::Restate(const GuildPlayer& player) const {
    const auto it = guilds_.find(GuildOf(player.charId));
    if (it == guilds_.end()) return {};
    return {{player.accountId, MemberList(it->second, player.accountId)}};
}

std::vector<uint8_t> PracticeGuilds::PositionNames(const Guild& guild) const {
    ByteWriter w;
    w.U16(kPositionNameList);
    // A header of 4 bytes and 28 for each position, 4 of number and 24 of title: four positions
    // make 116.
    w.U16(static_cast<uint16_t>(4 + 28 * guild.positions.size()));
    for (const auto& [id, p] : guild.positions) {
        w.I32(id);
        w.FixedString(Cut(p.name, kNameField - 1), kNameField);
    }
    return w.Bytes();
}

std::vector<uint8_t> PracticeGuilds::PositionList(const Guild& guild) const {
    ByteWriter w;
    w.U16(kPositionList);
    // Four values of 4 bytes for each position, so four positions make 4 + 64 = 68.
    w.U16(static_cast<uint16_t>(4 + 16 * guild.positions.size()));
    for (const auto& [id, p] : guild.positions) {
        w.I32(id);
        w.U32(p.rights);
        w.I32(p.order);
        w.I32(p.tax);
    }
    return w.Bytes();
}

std::vector<uint8_t> PracticeGuilds::Relations(const Guild& guild) const {
    ByteWriter w;
    w.U16(kRelationList);
    // Each relation takes 32 bytes: kind, guild id and a name field of 24.
    w.U16(static_cast<uint16_t>(4 + 32 * guild.relations.size()));
    for (const auto& [id, kind] : guild.relations) {
        auto it = guilds_.find(id);
        w.U32(kind);
        w.U32(id);
        // Relations keep ids, so the name is looked up as it is sent; an id without a guild gets a
        // blank name.
        w.FixedString(it == guilds_.end() ? std::string() : it->second.name, kNameField);
    }
    return w.Bytes();
}

std::vector<uint8_t> PracticeGuilds::Banished(const Guild& guild, uint32_t to) const {
    const bool named = FormsOf(to) == Forms::kNamed;
    ByteWriter w;
    w.U16(named ? kBanishedList : kBanishedById);
    w.U16(0);
    for (const Banishment& b : guild.banished) {
        // A record is 64 bytes with the name and 44 with the character id, so the two forms cannot
        // be mixed in one list.
        if (named)
            w.FixedString(b.name, kNameField);
        else
            w.U32(b.charId);
        w.FixedString(b.reason, kReasonField);
    }
    return w.Framed();
}

// All that a client needs to show its guild, sent on entering, founding and joining. The receiver
// is given by account, and his character is found through the member list, because Basic needs it
// for his rights.
void PracticeGuilds::SendWhole(std::vector<Out>& outs, const Guild& guild, uint32_t to) const {
    uint32_t charId = 0;
    for (const Member& m : guild.members)
        if (m.player.accountId == to) charId = m.player.charId;
    outs.push_back({to, Basic(guild, charId)});
    outs.push_back({to, Information(guild, to)});
    outs.push_back({to, PositionNames(guild)});
    outs.push_back({to, MemberList(guild, to)});
    outs.push_back({to, net::BuildGuildNotice(guild.subject, guild.notice)});
}

std::vector<PracticeGuilds::Out> PracticeGuilds::Enter(const GuildPlayer& player) {
    std::vector<Out> outs;
    Guild* guild = GuildOfChar(player.charId);
    // The first player to arrive without a guild founds the sample guild and becomes its master.
    // The flag stays set, so later players without a guild get nothing here.
    if (!guild && !sampleFounded_) {
        sampleFounded_ = true;
        guild = &Found(player, kPracticeGuildName, kPracticeGuildId);
        guild->subject = kPracticeGuildSubject;
        guild->notice = kPracticeGuildNotice;
    }
    if (!guild) return outs;
    if (Member* m = MemberOf(*guild, player.charId)) {
        // The stored name, job and level are those of the last arrival, so they are renewed before
        // the lists below are built from them.
        m->player = player;
        m->online = true;
        TellOnline(outs, *guild, *m);
    }
    SendWhole(outs, *guild, player.accountId);
    return outs;
}

std::vector<PracticeGuilds::Out> PracticeGuilds::LookChanged(uint32_t charId, int16_t hairStyle, int16_t hairColour,
                                                             int16_t sex) {
    std::vector<Out> outs;
    Guild* guild = GuildOfChar(charId);
    Member* m = guild ? MemberOf(*guild, charId) : nullptr;
    if (!m) return outs;
    m->hairStyle = hairStyle, m->hairColour = hairColour, m->sex = sex;
    ByteWriter w;
    w.U16(kMemberStatus);
    w.U32(m->player.accountId);
    w.U32(charId);
    w.U32(m->online ? 1 : 0);
    // The packet has sex before the two hair values, unlike the order of this method's parameters.
    w.I16(sex);
    w.I16(hairStyle);
    w.I16(hairColour);
    ToMembers(outs, *guild, w.Bytes());
    return outs;
}

std::vector<PracticeGuilds::Out> PracticeGuilds::Leave(uint32_t charId) {
    std::vector<Out> outs;
    Guild* guild = GuildOfChar(charId);
    Member* m = guild ? MemberOf(*guild, charId) : nullptr;
    // Going off line does not end the membership. A second call for the same character finds him
    // off line already and tells nobody.
    if (!m || !m->online) return outs;
    m->online = false;
    TellOnline(outs, *guild, *m);
    return outs;
}

// Reads one request and returns what is to be sent, with nothing for an unknown id. `find` gives
// the player of an account, or null when he cannot be reached. `master` is true only when `guild`
// is set, so a case that has tested it may use `guild` without another test. In each case the
// fields are read first and r.Ok() is asked before they are used.
std::vector<PracticeGuilds::Out> PracticeGuilds::Handle(const GuildPlayer& from, const uint8_t* p, size_t n,
                                                        const FindPlayer& find) {
    std::vector<Out> outs;
    if (n < 2) return outs;
    ByteReader r(p, n);
    const uint16_t id = r.U16();
    Guild* guild = GuildOfChar(from.charId);
    const bool master = guild && guild->masterChar == from.charId;
    switch (id) {
    case kRightsAsk: {
        ByteWriter w;
        w.U16(kRights);
        w.U32(!guild ? 0 : master ? kAllTabs : kMemberTabs | (RightsOf(*guild, from.charId) & 0x02));
        outs.push_back({from.accountId, w.Bytes()});
        break;
    }
    // A page is a tab of the guild window, answered with the packets it shows. Numbers other than
    // 0, 1, 2 and 4 get no reply.
    case kPageAsk: {
        const uint32_t page = r.U32();
        if (!r.Ok() || !guild) break;
        if (page == 0) {
            outs.push_back({from.accountId, Information(*guild, from.accountId)});
            outs.push_back({from.accountId, Relations(*guild)});
        } else if (page == 1) {
            outs.push_back({from.accountId, PositionNames(*guild)});
            outs.push_back({from.accountId, MemberList(*guild, from.accountId)});
        } else if (page == 2) {
            outs.push_back({from.accountId, PositionNames(*guild)});
            outs.push_back({from.accountId, PositionList(*guild)});
        } else if (page == 4) {
            outs.push_back({from.accountId, Banished(*guild, from.accountId)});
        }
        break;
    }
    case kCreateAsk: {
        r.U32();
        const std::string name = r.FixedString(kNameField);
        if (!r.Ok()) break;
        // 0 is founded, 1 the player has a guild already, 2 the name is taken, 3 the name is not
        // allowed.
        uint8_t result = 0;
        if (guild) result = 1;
        else if (!PracticeGuildNameAllowed(name)) result = 3;
        else
            for (const auto& [gid, g] : guilds_)
                if (g.name == name) result = 2;
        outs.push_back({from.accountId, Result8(kCreated, result)});
        // The result goes out before the guild's own packets, and an id is used up only when a
        // guild is really founded.
        if (result == 0) SendWhole(outs, Found(from, name, nextId_++), from.accountId);
        break;
    }
    case kDisbandAsk: {
        const std::string name = r.FixedString(kReasonField);
        // The master must give the guild's exact name, which guards against a guild ended by
        // mistake.
        if (!r.Ok() || !master || name != guild->name) break;
        ByteWriter w;
        w.U16(kDisbanded);
        w.U32(0);
        // Told before the erase below, as the list of whom to tell goes with the guild.
        ToMembers(outs, *guild, w.Bytes());
        for (auto& [gid, g] : guilds_)
            g.relations.erase(std::remove_if(g.relations.begin(), g.relations.end(),
                                             [&](const auto& rel) { return rel.first == guild->id; }),
                              g.relations.end());
        // allyAsks_ is keyed by the asked guild. This drops a question put to the guild, and the
        // loop after it the questions the guild put to others.
        allyAsks_.erase(guild->id);
        for (auto ask = allyAsks_.begin(); ask != allyAsks_.end();)
            ask = ask->second == guild->id ? allyAsks_.erase(ask) : std::next(ask);
        // Has to come last: `guild` points into this entry and is used by the steps above.
        guilds_.erase(guild->id);
        break;
    }
    case kInviteAsk: {
        const uint32_t target = r.U32();
        if (!r.Ok() || !guild || (RightsOf(*guild, from.charId) & kRightInvite) == 0) break;
        const GuildPlayer* invited = find(target);
        // One answer, 0, covers an unreachable player, one who has a guild, and a guild with 16
        // members.
        if (!invited || GuildOf(invited->charId) != 0 || guild->members.size() >= kMaxMembers) {
            outs.push_back({from.accountId, Result8(kInviteResult, 0)});
            break;
        }
        // Kept under the invited account, one at a time: an invitation from another guild replaces
        // the earlier one.
        invitations_[target] = guild->id;
        ByteWriter w;
        w.U16(kInvitation);
        w.U32(guild->id);
        w.FixedString(guild->name, kNameField);
        outs.push_back({target, w.Bytes()});
        break;
    }
    case kInviteAnswer: {
        const uint32_t guildId = r.U32();
        const uint32_t answer = r.U32();
        auto invitation = invitations_.find(from.accountId);
        // The answer must name the guild whose invitation is waiting. With any other id the
        // invitation stays open.
        if (!r.Ok() || invitation == invitations_.end() || invitation->second != guildId) break;
        invitations_.erase(invitation);
        auto it = guilds_.find(guildId);
        // The guild may have been disbanded since, or the player may have joined or founded
        // another; the invitation is used up without a reply.
        if (it == guilds_.end() || guild) break;
        Guild& joined = it->second;
        // 2 is joined, 1 is refused. A yes that comes when the sixteenth place has just been taken
        // counts as refused.
        const uint8_t result = answer == 1 && joined.members.size() < kMaxMembers ? 2 : 1;
        // The outcome goes to the master, also when another member sent the invitation.
        for (const Member& m : joined.members)
            if (m.player.charId == joined.masterChar) outs.push_back({m.player.accountId, Result8(kInviteResult, result)});
        if (result != 2) break;
        // Positions are sorted by number, so the last one is the highest: 3 in a guild as it was
        // founded.
        joined.members.push_back({from, static_cast<int32_t>(joined.positions.rbegin()->first)});
        // The older members get the new head count and one added record; the newcomer gets the
        // whole guild instead.
        for (const Member& m : joined.members)
            if (m.player.accountId != from.accountId) {
                outs.push_back({m.player.accountId, Information(joined, m.player.accountId)});
                outs.push_back({m.player.accountId, MemberAdded(joined.members.back(), m.player.accountId)});
            }
        SendWhole(outs, joined, from.accountId);
        break;
    }
    case kMemberPositionsAsk: {
        const uint16_t length = r.U16();
        // The length counts the 4 header bytes, and the rest must be whole records of 12: a length
        // of 28 holds two. It may not claim more than the bytes that came.
        if (!r.Ok() || !master || length < 4 || length > n || (length - 4) % 12 != 0) break;
        ByteWriter w;
        w.U16(kMemberPositions);
        w.U16(0);
        size_t applied = 0;
        for (size_t i = 0; i < static_cast<size_t>(length - 4) / 12; ++i) {
            const uint32_t account = r.U32(), charId = r.U32();
            const int32_t position = r.I32();
            Member* m = MemberOf(*guild, charId);
            // No hand-over here: position 0 stays the master's alone.
            if (!r.Ok() || !m || charId == guild->masterChar || position == 0 || !guild->positions.count(position)) continue;
            m->position = position;
            w.U32(account);
            w.U32(charId);
            w.I32(position);
            ++applied;
        }
        std::vector<uint8_t> bytes = w.Bytes();
        // The length is known only now and is written over the zero word, low byte first: one
        // record gives 16, stored as 10 00.
        bytes[2] = static_cast<uint8_t>(bytes.size());
        bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
        if (applied) ToMembers(outs, *guild, bytes);
        break;
    }
    case kPositionsAsk: {
        const uint16_t length = r.U16();
        // Records of 40 bytes: four values of 4 and a title of 24.
        if (!r.Ok() || !master || length < 4 || length > n || (length - 4) % 40 != 0) break;
        ByteWriter w;
        w.U16(kPositionChanges);
        w.U16(0);
        for (size_t i = 0; i < static_cast<size_t>(length - 4) / 40; ++i) {
            const int32_t position = r.I32();
            // Bits outside 0x111 are dropped, so a request cannot store others.
            const uint32_t rights = r.U32() & 0x111u;
            const int32_t order = r.I32();
            // A tax of 80 becomes 50 and one of -5 becomes 0.
            const int32_t tax = std::clamp(r.I32(), 0, kMaxTax);
            const std::string title = r.FixedString(kNameField).substr(0, kNameField - 1);
            auto it = guild->positions.find(position);
            // Positions can be changed but not added: an unknown number is passed over after its
            // record has been read to the end.
            if (!r.Ok() || it == guild->positions.end()) continue;
            // The master's position keeps full rights whatever was asked, and the members are sent
            // the rights as stored.
            it->second = {title, position == 0 ? 0x111u : rights, order, tax};
            w.I32(position);
            w.U32(it->second.rights);
            w.I32(order);
            w.I32(tax);
            w.FixedString(title, kNameField);
        }
        std::vector<uint8_t> bytes = w.Bytes();
        bytes[2] = static_cast<uint8_t>(bytes.size());
        bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
        // More than 4 bytes means that at least one position follows the header.
        if (bytes.size() > 4) ToMembers(outs, *guild, bytes);
        break;
    }
    case kNoticeAsk: {
        const uint32_t guildId = r.U32();
        // Fields of 60 and 120 bytes, kept to 59 and 119.
        const std::string subject = r.FixedString(60).substr(0, 59);
        const std::string notice = r.FixedString(120).substr(0, 119);
        if (!r.Ok() || !master || guildId != guild->id) break;
        guild->subject = subject;
        guild->notice = notice;
        ToMembers(outs, *guild, net::BuildGuildNotice(subject, notice));
        break;
    }
    case kLeaveAsk:
    case kExpelAsk: {
        const uint32_t guildId = r.U32(), account = r.U32(), charId = r.U32();
        const std::string reason = r.FixedString(kReasonField).substr(0, kReasonField - 1);
        if (!r.Ok() || !guild || guildId != guild->id) break;
        const bool leaving = id == kLeaveAsk;
        // A member may take out himself alone, and the master may not leave. Expelling needs the
        // expel right, and the master cannot be expelled, so a guild does not lose its master this
        // way.
        if (leaving ? (charId != from.charId || master) : ((RightsOf(*guild, from.charId) & kRightExpel) == 0 ||
                                                             charId == guild->masterChar))
            break;
        Member* m = MemberOf(*guild, charId);
        if (!m || m->player.accountId != account) break;
        // Both forms are made once and chosen for each receiver below.
        ByteWriter byName;
        byName.U16(leaving ? kLeft : kExpelled);
        byName.FixedString(m->player.name, kNameField);
        byName.FixedString(reason, kReasonField);
        ByteWriter byId;
        byId.U16(leaving ? kLeftById : kExpelledById);
        // The id forms differ in order: leaving has the character before the reason, expelling has
        // it after.
        if (leaving) {
            byId.U32(charId);
            byId.FixedString(reason, kReasonField);
        } else {
            byId.FixedString(reason, kReasonField);
            byId.U32(charId);
        }
        // Told while he is still in the list, so the one who goes hears it too.
        for (const Member& each : guild->members)
            outs.push_back({each.player.accountId,
                            FormsOf(each.player.accountId) == Forms::kNamed ? byName.Bytes() : byId.Bytes()});
        if (!leaving) {
            if (guild->banished.size() >= kMostBanished) guild->banished.erase(guild->banished.begin());
            // Name and id are copied before the erase below, which leaves `m` pointing at another
            // member or past the end.
            guild->banished.push_back({charId, m->player.name, reason});
        }
        // The distance from the start of the list turns the pointer into the iterator that erase
        // needs.
        guild->members.erase(guild->members.begin() + (m - guild->members.data()));
        break;
    }
    case kAllyAsk: {
        // The asked player's account, then the asker's own ids, which the
        // server knows better and does not read.
        const uint32_t askedAccount = r.U32();
        r.U32();
        r.U32();
        if (!r.Ok() || !master) break;
        const GuildPlayer* asked = find(askedAccount);
        Guild* other = asked ? GuildOfChar(asked->charId) : nullptr;
        // The question must go to the other guild's master himself. It also fails when the guilds
        // already have a relation on the asker's side or either has three allies; the asker gets
        // the same answer 1 for each of these.
        if (!other || other == guild || other->masterChar != asked->charId || RelatedTo(guild->relations, other->id) ||
            CountOf(guild->relations, kAlly) >= kMostOfAKind || CountOf(other->relations, kAlly) >= kMostOfAKind) {
            outs.push_back({from.accountId, Result8(kAllyResult, 1)});
            break;
        }
        // One question waits for each asked guild, and a newer one from another guild replaces it.
        allyAsks_[other->id] = guild->id;
        ByteWriter w;
        w.U16(kAllyAsked);
        w.U32(guild->id);
        w.FixedString(guild->name, kNameField);
        outs.push_back({askedAccount, w.Bytes()});
        break;
    }
    case kAllyAnswer: {
        const uint32_t asking = r.U32();
        const uint32_t answer = r.U32();
        if (!r.Ok() || !master) break;
        auto ask = allyAsks_.find(guild->id);
        // The answer must name the guild that asked last; otherwise the question goes on waiting.
        if (ask == allyAsks_.end() || ask->second != asking) break;
        allyAsks_.erase(ask);
        auto it = guilds_.find(asking);
        if (it == guilds_.end()) break;
        // Either side may have taken another relation since the question.
        const bool room = !RelatedTo(guild->relations, asking) && CountOf(guild->relations, kAlly) < kMostOfAKind &&
                          CountOf(it->second.relations, kAlly) < kMostOfAKind;
        // 2 is allied, 1 is refused, and a yes without room for it is refused as well.
        const uint8_t result = answer == 1 && room ? 2 : 1;
        for (const Member& m : it->second.members)
            if (m.player.charId == it->second.masterChar) outs.push_back({m.player.accountId, Result8(kAllyResult, result)});
        if (result != 2) break;
        // Runs once for each side, so both guilds store the alliance and their members hear of it
        // with the other guild's name.
        for (auto [a, b] : {std::pair{guild, &it->second}, std::pair{&it->second, guild}}) {
            a->relations.emplace_back(b->id, kAlly);
            ToMembers(outs, *a, RelationAdded(kAlly, b->id, b->name));
        }
        break;
    }
    case kEnemyAsk: {
        // Hostility is one guild's own choice: the other guild is not asked.
        const uint32_t account = r.U32();
        if (!r.Ok() || !guild) break;
        const GuildPlayer* target = find(account);
        Guild* other = target ? GuildOfChar(target->charId) : nullptr;
        uint8_t result = kEnemyMade;
        // A member who is not master gets a refusal rather than silence; so does one who names his
        // own guild or a player without one.
        if (!master || !other || other == guild) result = kEnemyRefused;
        else if (RelatedTo(guild->relations, other->id)) result = kEnemyAlready;
        else if (CountOf(guild->relations, kEnemy) >= kMostOfAKind) result = kEnemiesFull;
        outs.push_back({from.accountId, Result8(kEnemyResult, result)});
        if (result != kEnemyMade) break;
        // Written in the declaring guild's list alone, so it takes none of the other guild's three
        // places and its members are not told.
        guild->relations.emplace_back(other->id, kEnemy);
        ToMembers(outs, *guild, RelationAdded(kEnemy, other->id, other->name));
        break;
    }
    case kRelationEnd: {
        const uint32_t otherId = r.U32();
        const uint32_t kind = r.U32();
        if (!r.Ok() || !master) break;
        // Id and kind must both match, so asking to end a hostility does not end an alliance with
        // the same guild.
        auto rel = std::find(guild->relations.begin(), guild->relations.end(), std::pair{otherId, kind});
        if (rel == guild->relations.end()) break;
        guild->relations.erase(rel);
        ToMembers(outs, *guild, RelationEnded(otherId, kind));
        // An alliance ends on both sides; a hostility was one side's alone.
        auto other = guilds_.find(otherId);
        if (kind != kAlly || other == guilds_.end()) break;
        RelationList& theirs = other->second.relations;
        auto back = std::find(theirs.begin(), theirs.end(), std::pair{guild->id, kAlly});
        if (back == theirs.end()) break;
        theirs.erase(back);
        ToMembers(outs, other->second, RelationEnded(guild->id, kAlly));
        break;
    }
    default: break;
    }
    return outs;
}

uint32_t PracticeServer::GuildOfClient(const Client& client) const {
    // A client that has not chosen a character belongs to no guild.
    return client.character ? guilds_.GuildOf(static_cast<uint32_t>(client.character->charId)) : 0;
}

bool PracticeServer::InPracticeGuild(const Client& client) const {
    return GuildOfClient(client) == tal::practice::kPracticeGuildId;
}

void PracticeServer::ToGuild(uint32_t guildId, const std::vector<uint8_t>& packet) {
    // Clients without a guild have id 0 too, so without this line a packet for guild 0 would reach
    // all of them.
    if (guildId == 0) return;
    for (auto& client : clients_)
        if (client->onMap && client->ready && GuildOfClient(*client) == guildId) Queue(*client, packet);
}

void PracticeServer::TellGuildEmblems() {
    // Members of the sample guild alone have an emblem to tell; players in guilds founded later
    // are passed over.
    for (const auto& actor : clients_)
        if (actor->onMap && InPracticeGuild(*actor))
            ToMap(tal::practice::BuildActorGuildEmblem(actor->accountId), nullptr);
}

// ---- The guild's requests of a player on the map ----
namespace {

void GuildRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    // A list made for this one request. `find` hands out pointers into it, so it must not change
    // before Handle has returned. Who is not in it cannot be invited or asked for an alliance.
    std::vector<GuildPlayer> onMap;
    for (const auto& other : server.Clients())
        if (other->onMap && other->ready && other->character)
            onMap.push_back({other->accountId, static_cast<uint32_t>(other->character->charId), other->character->name,
                             other->character->job, other->status.baseLevel});
    const auto self =
        std::find_if(onMap.begin(), onMap.end(), [&](const auto& g) { return g.accountId == client.accountId; });
    // Also ends the request of a client who is not on the map himself.
    if (self == onMap.end()) return;
    auto find = [&](uint32_t account) -> const GuildPlayer* {
        for (const auto& g : onMap)
            if (g.accountId == account) return &g;
        return nullptr;
    };
    // Taken before Handle, since the request may be what makes him a member.
    const bool wasMember = server.InPracticeGuild(client);
    server.DeliverOuts(server.Guilds().Handle(*self, r.p, static_cast<size_t>(r.n), find));
    server.TellWebFacts();
    // A new member of the practice guild learns its skills and castles.
    if (!wasMember && server.InPracticeGuild(client)) {
        server.Queue(client, BuildGuildSkillList());
        server.Queue(client, BuildGuildCastleList());
    }
}

void GuildChat(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // The speaker's guild hears it; outside a guild nobody does.
    std::string text;
    if (!tal::net::ReadGroupChatRequest(r.p, r.n, tal::net::kGuildChatRequest, text) || !client.ready) return;
    const uint32_t guildId = server.GuildOfClient(client);
    if (guildId == 0) return;
    const std::string prefix = client.character->name + " : ";
    // The text may come with the speaker's name in front or without it. From Ann, \"Ann : hi\" and
    // \"hi\" both go out as \"Ann : hi\", with the name taken from the server's own record.
    const std::string line = text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
    // A line that held nothing but the name is not sent on.
    if (line.empty()) return;
    return server.ToGuild(guildId, tal::net::BuildGuildChatLine(prefix + line));
}

}  // namespace

void AddGuildRequests(RequestTable& table) {
    // The same fifteen requests that IsGuildRequest names; they share one handler because Handle
    // reads the id again from the packet.
    table.Add({0x014D, 0x014F, 0x0155, 0x0159, 0x015B, 0x015D, 0x0161, 0x0165, 0x0168, 0x016B, 0x016E, 0x0170, 0x0172,
               0x0180, 0x0183},
              GuildRequest);
    table.Add(tal::net::kGuildChatRequest, GuildChat);
}

}  // namespace tal::practice
