#pragma once
// The practice world's guilds, one set for every connected player: the first
// character to arrive founds "Lanternwrights" as its master, others create
// their own, invite, leave, expel, change positions, post the notice, ask
// another guild's master for an alliance, declare a guild hostile and end
// either relation. Every request is checked again here (the master, the rights,
// the names), and every member on the map hears what changed; players outside
// the guild hear nothing of it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tal::practice {

inline constexpr uint32_t kPracticeGuildId = 7001;
inline constexpr const char* kPracticeGuildName = "Lanternwrights";
inline constexpr const char* kPracticeGuildSubject = "Welcome to the Lanternwrights";
inline constexpr const char* kPracticeGuildNotice = "Keep the lamps of frost lit; the hall opens at dusk.";

struct GuildPlayer {
    uint32_t accountId = 0;
    uint32_t charId = 0;
    std::string name;
    int job = 0;
    int level = 1;
};

class PracticeGuilds {
public:
    struct Out {
        uint32_t to;  // account id
        std::vector<uint8_t> bytes;
    };
    using FindPlayer = std::function<const GuildPlayer*(uint32_t accountId)>;
    // The forms an account hears the guild in. By character id, the newer
    // forms and the first map's: information with the master's character
    // 0x0A84, the members without names 0x0A86, one joining 0x0A85, the
    // banished 0x0A87, who left 0x0A83, who was expelled 0x0A82. Named, the
    // older forms the second map's server speaks: 0x0150, 0x0154, 0x0182,
    // 0x0163, 0x015A, 0x0839. Or the compact member records (the list 0x0AA5,
    // one joining 0x0AA6), the rest by character id. Without a rule: by id.
    enum class Forms { kNamed, kById, kCompact };
    using FormsRule = std::function<Forms(uint32_t accountId)>;
    void SetForms(FormsRule forms) { formsOf_ = std::move(forms); }

    static bool IsGuildRequest(uint16_t id);
    // The guild packets of a player arriving on the map (none outside a
    // guild); the other members hear that the player is on line.
    std::vector<Out> Enter(const GuildPlayer& player);
    // The player left the game: the other members see the member off line.
    std::vector<Out> Leave(uint32_t charId);
    // A guild request of the player; find answers the players on the map.
    std::vector<Out> Handle(const GuildPlayer& from, const uint8_t* p, size_t n, const FindPlayer& find);
    // A member's look changed (hair style, hair colour, sex): every member
    // hears the member's status (0x01F2); nothing outside a guild.
    std::vector<Out> LookChanged(uint32_t charId, int16_t hairStyle, int16_t hairColour, int16_t sex);
    // The member list again, in the forms the player now hears (none outside a guild).
    std::vector<Out> Restate(const GuildPlayer& player) const;
    // The guild id of a character; 0 outside a guild.
    uint32_t GuildOf(uint32_t charId) const;
    // Whether the character is its guild's master.
    bool IsMaster(uint32_t charId) const;
    // Whether both characters are in one guild (never outside a guild).
    bool SameGuild(uint32_t charA, uint32_t charB) const;
    // The members of the character's guild, on line or not; none outside a guild.
    std::vector<GuildPlayer> MembersOf(uint32_t charId) const;

private:
    struct Member {
        GuildPlayer player;
        int32_t position = 0;
        bool online = true;
        int16_t hairStyle = 0, hairColour = 0, sex = 0;
    };
    struct Position {
        std::string name;
        uint32_t rights = 0;
        int32_t order = 0;
        int32_t tax = 0;
    };
    struct Banishment {
        uint32_t charId = 0;
        std::string name, reason;
    };
    struct Guild {
        uint32_t id = 0;
        std::string name;
        uint32_t masterChar = 0;
        std::string subject, notice;
        std::map<int32_t, Position> positions;
        std::vector<Member> members;
        std::vector<Banishment> banished;
        std::vector<std::pair<uint32_t, uint32_t>> relations;       // guild id, kind
    };

    Guild& Found(const GuildPlayer& master, const std::string& name, uint32_t id);
    Guild* GuildOfChar(uint32_t charId);
    Member* MemberOf(Guild& guild, uint32_t charId);
    uint32_t RightsOf(const Guild& guild, uint32_t charId) const;
    void ToMembers(std::vector<Out>& outs, const Guild& guild, const std::vector<uint8_t>& bytes) const;
    // 0x016D for every member but the one whose state changed.
    void TellOnline(std::vector<Out>& outs, const Guild& guild, const Member& member) const;
    // Everything a member's client needs to show the guild.
    void SendWhole(std::vector<Out>& outs, const Guild& guild, uint32_t to) const;
    std::vector<uint8_t> Basic(const Guild& guild, uint32_t charId) const;
    Forms FormsOf(uint32_t to) const { return formsOf_ ? formsOf_(to) : Forms::kById; }
    std::vector<uint8_t> Information(const Guild& guild, uint32_t to) const;
    std::vector<uint8_t> MemberList(const Guild& guild, uint32_t to) const;
    std::vector<uint8_t> MemberAdded(const Member& member, uint32_t to) const;
    std::vector<uint8_t> PositionNames(const Guild& guild) const;
    std::vector<uint8_t> PositionList(const Guild& guild) const;
    std::vector<uint8_t> Relations(const Guild& guild) const;
    std::vector<uint8_t> Banished(const Guild& guild, uint32_t to) const;

    std::map<uint32_t, Guild> guilds_;
    std::map<uint32_t, uint32_t> invitations_;  // invited account -> guild id
    std::map<uint32_t, uint32_t> allyAsks_;     // asked guild id -> asking guild id
    uint32_t nextId_ = kPracticeGuildId + 1;
    bool sampleFounded_ = false;
    FormsRule formsOf_;
};

// The checks a guild name passes here: 1..23 bytes, no blank (ASCII or the
// two-byte ideographic one), no '#'.
bool PracticeGuildNameAllowed(const std::string& name);

}  // namespace tal::practice
