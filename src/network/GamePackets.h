#pragma once
// The login and basic world packets: ids, records and their byte layouts,
// shared by the client and the practice server so both sides always agree.
// Every layout is written down in docs/protocol.md. Build* functions return
// the whole packet (id first); Read* functions take a whole framed packet and
// return false, leaving the record unspecified, when it is short or its id is
// another one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::net {

// ---- Ids (each one's length is the packet length table's) -----------------
inline constexpr uint16_t kAccountLogin = 0x0064;        // 55
inline constexpr uint16_t kCharServerLogin = 0x0065;     // 17
inline constexpr uint16_t kCharSelect = 0x0066;          // 3
inline constexpr uint16_t kCharMake = 0x0067;            // 37
inline constexpr uint16_t kCharDelete = 0x0068;          // 46
inline constexpr uint16_t kAccountAccept = 0x0069;       // 63 + 32 per server
inline constexpr uint16_t kAccountRefuse = 0x006A;       // 23
inline constexpr uint16_t kCharList = 0x006B;            // 24 + 155 per character
inline constexpr uint16_t kCharRefuse = 0x006C;          // 3
inline constexpr uint16_t kCharMade = 0x006D;            // 157
inline constexpr uint16_t kCharMakeRefuse = 0x006E;      // 3
inline constexpr uint16_t kCharDeleted = 0x006F;         // 2
inline constexpr uint16_t kCharDeleteRefuse = 0x0070;    // 3
inline constexpr uint16_t kCharChosen = 0x0071;          // 28
inline constexpr uint16_t kKeepCharacters = 0x028C;      // 46
inline constexpr uint16_t kRenameRequest = 0x08FC;       // 30
inline constexpr uint16_t kRenameAnswer = 0x08FD;        // 6
inline constexpr uint16_t kCollectionStart = 0x08B5;     // 6
inline constexpr uint16_t kMapAccept = 0x0073;           // 11
inline constexpr uint16_t kServerTick = 0x007F;          // 6
inline constexpr uint16_t kActorStand = 0x0078;          // 55
inline constexpr uint16_t kActorWalk = 0x007B;           // 60
inline constexpr uint16_t kMapLoaded = 0x007D;           // 2
inline constexpr uint16_t kActorVanish = 0x0080;         // 7
inline constexpr uint16_t kDisconnectNotice = 0x0081;    // 3
inline constexpr uint16_t kActorMove = 0x0086;           // 16
inline constexpr uint16_t kOwnMove = 0x0087;             // 12
inline constexpr uint16_t kActorStop = 0x0088;           // 10
inline constexpr uint16_t kActorAction = 0x008A;         // 29
inline constexpr uint16_t kChatOther = 0x008D;           // 8+
inline constexpr uint16_t kChatOwn = 0x008E;             // 4+
inline constexpr uint16_t kMapChange = 0x0091;           // 22
inline constexpr uint16_t kStatusValue = 0x00B0;         // 8
inline constexpr uint16_t kRestartRequest = 0x00B2;      // 3
inline constexpr uint16_t kRestartAnswer = 0x00B3;       // 3
inline constexpr uint16_t kChatRequest = 0x00F3;         // 4+
inline constexpr uint16_t kLoginKeepAlive = 0x0187;      // 6
inline constexpr uint16_t kQuitRequest = 0x018A;         // 4
inline constexpr uint16_t kMoveRequest = 0x035F;         // 5
inline constexpr uint16_t kDirectionRequest = 0x0361;    // 5
inline constexpr uint16_t kPickupRequest = 0x0362;       // 6
inline constexpr uint16_t kActionRequest = 0x0437;       // 7
inline constexpr uint16_t kSkillOnActorRequest = 0x0438; // 10
inline constexpr uint16_t kStopAttackRequest = 0x0118;   // 2
inline constexpr uint16_t kMapLogin = 0x0436;            // 19
inline constexpr uint16_t kGameKeepAlive = 0x0B1C;       // 2
inline constexpr uint16_t kPartyList = 0x0AE5;           // 28 + 54 per member
inline constexpr uint16_t kNumberEffect = 0x0B69;        // 18

// The ids of this file, for tests and the practice server's checks.
const std::vector<uint16_t>& KnownIds();

// ---- Cells and moves --------------------------------------------------------
// A cell in three bytes: x in 10 bits, y in 10 bits, then 4 bits of direction.
void PackCell(int x, int y, int direction, uint8_t out[3]);
void UnpackCell(const uint8_t in[3], int& x, int& y, int& direction);

struct Move {
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    int subX = 8, subY = 8;  // where in the start cell the walk begins (0..15)
};
// Six bytes: from x, from y, to x, to y in 10 bits each, then 4+4 bits of sub-cell.
void PackMove(const Move& move, uint8_t out[6]);
Move UnpackMove(const uint8_t in[6]);

// ---- The account stage ------------------------------------------------------
inline constexpr size_t kNameField = 24;
inline constexpr size_t kPasswordField = 24;

struct AccountLogin {
    uint32_t version = 0;
    std::string account;
    // Already enciphered; exactly kPasswordField bytes.
    std::array<uint8_t, kPasswordField> password{};
    uint8_t clientType = 0;
};
std::vector<uint8_t> BuildAccountLogin(const AccountLogin& login);
bool ReadAccountLogin(const uint8_t* packet, int length, AccountLogin& login);

struct ServerEntry {
    uint32_t ip = 0;  // host byte order
    uint16_t port = 0;
    std::string name;  // up to 20 bytes
    uint16_t users = 0;
    uint16_t type = 0;
    uint16_t isNew = 0;
};
struct AccountAccept {
    uint32_t loginId1 = 0, accountId = 0, loginId2 = 0;
    std::string lastLogin;  // up to 24 bytes
    uint8_t sex = 0;
    std::vector<ServerEntry> servers;
    // The web services' token of this login, 16 raw bytes (a secret).
    std::array<uint8_t, 16> webToken{};
};
std::vector<uint8_t> BuildAccountAccept(const AccountAccept& accept);
bool ReadAccountAccept(const uint8_t* packet, int length, AccountAccept& accept);

// Refusal codes the client explains to the player.
enum RefuseCode : uint8_t { kRefuseUnknownAccount = 0, kRefuseWrongPassword = 1, kRefuseOutdated = 5,
                            kRefuseBusy = 8 };
std::vector<uint8_t> BuildAccountRefuse(uint8_t code, const std::string& text);
bool ReadAccountRefuse(const uint8_t* packet, int length, uint8_t& code, std::string& text);

// ---- The character stage ----------------------------------------------------
struct CharServerLogin {
    uint32_t accountId = 0, loginId1 = 0, loginId2 = 0;
    uint8_t sex = 0;
};
std::vector<uint8_t> BuildCharServerLogin(const CharServerLogin& login);
bool ReadCharServerLogin(const uint8_t* packet, int length, CharServerLogin& login);

// The 155-byte character record; the offsets are the record's own.
inline constexpr size_t kCharacterRecordSize = 155;
struct CharacterRecord {
    int32_t charId = 0;          // 0
    int32_t baseExp = 0;         // 4
    int32_t money = 0;           // 8
    int32_t jobExp = 0;          // 12
    int32_t jobLevel = 0;        // 16
    int32_t hp = 0;              // 50
    int32_t maxHp = 0;           // 54
    int16_t sp = 0;              // 58
    int16_t maxSp = 0;           // 60
    int16_t walkSpeed = 150;     // 62
    int16_t job = 0;             // 64
    int16_t hairStyle = 0;       // 66
    int16_t bodyCostume = 0;     // 68
    int16_t weapon = 0;          // 70
    int16_t baseLevel = 1;       // 72
    int16_t skillPoints = 0;     // 74
    int16_t headBottom = 0;      // 76
    int16_t shield = 0;          // 78
    int16_t headTop = 0;         // 80
    int16_t headMid = 0;         // 82
    int16_t hairColour = 0;      // 84
    int16_t clothesColour = 0;   // 86
    std::string name;            // 88, 24 bytes
    std::array<uint8_t, 6> stats{};  // 112..117: STR AGI VIT INT DEX LUK
    uint8_t slot = 0;            // 118
    std::string mapName;         // 122, 16 bytes
    int32_t robe = 0;            // 142
    uint8_t sex = 0;             // 154
};
void WriteCharacterRecord(const CharacterRecord& record, uint8_t out[kCharacterRecordSize]);
CharacterRecord ParseCharacterRecord(const uint8_t in[kCharacterRecordSize]);

struct CharList {
    uint8_t maxSlots = 0;
    std::vector<CharacterRecord> characters;
    // 1: the account's characters are being brought onto one server and the
    // player first chooses the ones to keep.
    uint8_t keepChoice = 0;
};
std::vector<uint8_t> BuildCharList(const CharList& list);
// Keeps the raw records as well: the selection window reads them by offset.
bool ReadCharList(const uint8_t* packet, int length, CharList& list,
                  std::vector<std::array<uint8_t, kCharacterRecordSize>>* raw = nullptr);

struct CharMake {
    std::string name;
    std::array<uint8_t, 6> stats{};
    uint8_t slot = 0;
    uint16_t hairColour = 0, hairStyle = 0;
};
std::vector<uint8_t> BuildCharMake(const CharMake& make);
bool ReadCharMake(const uint8_t* packet, int length, CharMake& make);

std::vector<uint8_t> BuildCharMade(const CharacterRecord& record);
bool ReadCharMade(const uint8_t* packet, int length, CharacterRecord& record, uint8_t raw[kCharacterRecordSize]);

std::vector<uint8_t> BuildCharDelete(uint32_t charId, const std::string& confirmation);
bool ReadCharDelete(const uint8_t* packet, int length, uint32_t& charId, std::string& confirmation);

struct CharChosen {
    uint32_t charId = 0;
    std::string mapName;  // with ".gat", up to 16 bytes
    uint32_t ip = 0;      // host byte order
    uint16_t port = 0;
};
std::vector<uint8_t> BuildCharChosen(const CharChosen& chosen);
bool ReadCharChosen(const uint8_t* packet, int length, CharChosen& chosen);

// One byte after the id: the slot, a refusal code, a restart type or answer.
std::vector<uint8_t> BuildByteCommand(uint16_t id, uint8_t value);
bool ReadByteCommand(const uint8_t* packet, int length, uint16_t id, uint8_t& value);
// The id alone (0x006F, 0x0B1C).
std::vector<uint8_t> BuildBare(uint16_t id);
// The id and one 32-bit value (0x0187 account id, 0x007F server tick).
std::vector<uint8_t> BuildU32Command(uint16_t id, uint32_t value);
bool ReadU32Command(const uint8_t* packet, int length, uint16_t id, uint32_t& value);

// ---- The map stage ------------------------------------------------------------
struct MapLogin {
    uint32_t accountId = 0, charId = 0, loginId1 = 0, clientTick = 0;
    uint8_t sex = 0;
};
std::vector<uint8_t> BuildMapLogin(const MapLogin& login);
bool ReadMapLogin(const uint8_t* packet, int length, MapLogin& login);

struct MapAccept {
    uint32_t serverTick = 0;
    int x = 0, y = 0, direction = 0;
};
std::vector<uint8_t> BuildMapAccept(const MapAccept& accept);
bool ReadMapAccept(const uint8_t* packet, int length, MapAccept& accept);

std::vector<uint8_t> BuildMoveRequest(int x, int y);
bool ReadMoveRequest(const uint8_t* packet, int length, int& x, int& y);

struct OwnMove {
    uint32_t serverTick = 0;
    Move move;
};
std::vector<uint8_t> BuildOwnMove(const OwnMove& reply);
bool ReadOwnMove(const uint8_t* packet, int length, OwnMove& reply);

// Actor kinds of the appear packets.
enum ActorKind : uint8_t { kKindPlayer = 0, kKindNpc = 6, kKindMonster = 5 };
struct ActorInfo {
    uint8_t kind = kKindPlayer;
    uint32_t gid = 0;
    int16_t speed = 150;
    int16_t job = 0;
    int16_t hairStyle = 0;
    int16_t hairColour = 0;
    int16_t clothesColour = 0;
    uint8_t sex = 0;
    uint8_t state = 0;  // 0 standing, 1 dead, 2 sitting
    int16_t level = 1;
    std::string name;   // up to 24 bytes
    // Standing: the cell and direction. Walking: the move and its start tick.
    int x = 0, y = 0, direction = 0;
    Move move;
    uint32_t moveStartTick = 0;
};
std::vector<uint8_t> BuildActorStand(const ActorInfo& actor);
std::vector<uint8_t> BuildActorWalk(const ActorInfo& actor);
bool ReadActorStand(const uint8_t* packet, int length, ActorInfo& actor);
bool ReadActorWalk(const uint8_t* packet, int length, ActorInfo& actor);

struct ActorMove {
    uint32_t gid = 0;
    Move move;
    uint32_t serverTick = 0;
};
std::vector<uint8_t> BuildActorMove(const ActorMove& move);
bool ReadActorMove(const uint8_t* packet, int length, ActorMove& move);

std::vector<uint8_t> BuildActorStop(uint32_t gid, int x, int y);
bool ReadActorStop(const uint8_t* packet, int length, uint32_t& gid, int& x, int& y);

// One actor's action on another: an attack with its damage (type 0 one
// blow, 8 several), or a posture (1 pick up, 2 sit, 3 stand). The motion
// times are in ms; the hurt time 288 is a flinch of normal speed.
struct ActorAction {
    uint32_t sourceId = 0;
    uint32_t targetId = 0;
    uint32_t serverTick = 0;
    int32_t attackMotionMs = 0;
    int32_t hurtMotionMs = 0;
    int16_t damage = 0;
    int16_t hitCount = 1;
    uint8_t type = 0;
    int16_t secondDamage = 0;  // an off-hand blow; 0: none
};
std::vector<uint8_t> BuildActorAction(const ActorAction& action);
bool ReadActorAction(const uint8_t* packet, int length, ActorAction& action);

// Why an actor left sight: 0 out of sight, 1 died, 2 logged out, 3 teleported.
std::vector<uint8_t> BuildActorVanish(uint32_t gid, uint8_t reason);
bool ReadActorVanish(const uint8_t* packet, int length, uint32_t& gid, uint8_t& reason);

// Chat texts carry their terminating zero; at most kMaxChatText bytes before it.
inline constexpr size_t kMaxChatText = 255;
std::vector<uint8_t> BuildChatRequest(const std::string& text);
// Chat to the party (0x0108), the guild (0x017E) or the clan (0x098D): the
// same framing as public chat under the group's id.
inline constexpr uint16_t kPartyChatRequest = 0x0108;
inline constexpr uint16_t kGuildChatRequest = 0x017E;
inline constexpr uint16_t kClanChatRequest = 0x098D;
std::vector<uint8_t> BuildGroupChatRequest(uint16_t id, const std::string& text);
bool ReadGroupChatRequest(const uint8_t* packet, int length, uint16_t id, std::string& text);
// A guild chat line as the guild hears it (0x017F): the text with its zero.
inline constexpr uint16_t kGuildChatLine = 0x017F;
std::vector<uint8_t> BuildGuildChatLine(const std::string& text);
bool ReadChatRequest(const uint8_t* packet, int length, std::string& text);
std::vector<uint8_t> BuildChatOther(uint32_t gid, const std::string& text);
bool ReadChatOther(const uint8_t* packet, int length, uint32_t& gid, std::string& text);
std::vector<uint8_t> BuildChatOwn(const std::string& text);
bool ReadChatOwn(const uint8_t* packet, int length, std::string& text);

std::vector<uint8_t> BuildStatusValue(uint16_t param, int32_t value);
// A number over an actor in the colour of the effect id, and the effect.
std::vector<uint8_t> BuildNumberEffect(uint32_t gid, uint32_t effectId, uint32_t value1, uint32_t value2);
bool ReadStatusValue(const uint8_t* packet, int length, uint16_t& param, int32_t& value);

struct MapChange {
    std::string mapName;  // with ".gat", up to 16 bytes
    int x = 0, y = 0;
};
std::vector<uint8_t> BuildMapChange(const MapChange& change);
bool ReadMapChange(const uint8_t* packet, int length, MapChange& change);

std::vector<uint8_t> BuildQuitRequest();

// One member of the party list: char[24] name, char[16] map ("name.gat").
struct PartyListMember {
    uint32_t accountId = 0;
    uint32_t charId = 0;
    std::string name;
    std::string mapName;
    uint8_t role = 1;   // 0 leads
    uint8_t state = 0;  // 0 on line
    uint16_t job = 0;
    uint16_t baseLevel = 0;
};
std::vector<uint8_t> BuildPartyList(const std::string& partyName, const std::vector<PartyListMember>& members);
// ---- Statuses ----------------------------------------------------------------
inline constexpr uint16_t kStatusChange = 0x0983;  // 29: a status starts or ends
inline constexpr uint16_t kStatusStart = 0x0984;   // 28: a status starts

struct StatusChange {
    uint32_t gid = 0;
    int16_t status = 0;
    uint8_t state = 1;  // 1 starts, 0 ends (0x0984 always starts)
    uint32_t total = 0;      // ms
    uint32_t remaining = 0;  // ms; 9999 for a status without an end
    std::array<int32_t, 3> values{};
};
std::vector<uint8_t> BuildStatusChange(const StatusChange& change);
std::vector<uint8_t> BuildStatusStart(const StatusChange& change);
bool ReadStatusChange(const uint8_t* packet, int length, StatusChange& change);
bool ReadStatusStart(const uint8_t* packet, int length, StatusChange& change);

}  // namespace tal::net
