// Frames the input with the packet length table, as the receive loop does,
// and hands every packet to each reader of the login and world packets: a
// reader may refuse, never read outside the packet.
#include "FuzzQuiet.h"
#include "network/CPacketLengthTable.h"
#include "network/GamePackets.h"
#include "network/SecondPassword.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace tal::net;

namespace {

// LLVMFuzzerTestOneInput cuts the input into packets, and ReadAll offers each one to every reader
// whatever its id, so readers also meet packets meant for others. Most results are dropped, since
// the readers' own memory accesses are what is being exercised; the traps add a few rules on what
// they return.
void ReadAll(const uint8_t* p, int n) {
    SecondPwdDemand demand;
    ReadSecondPwdDemand(p, n, demand);
    SecondPwdAnswer answer;
    ReadSecondPwdAnswer(p, n, answer);
    SecondPwdRequest request;
    if (ReadSecondPwdRequest(p, n, request) && request.code.size() != 4) __builtin_trap();
    AccountLogin login;
    ReadAccountLogin(p, n, login);
    AccountAccept accept;
    ReadAccountAccept(p, n, accept);
    uint8_t code = 0;
    std::string text;
    ReadAccountRefuse(p, n, code, text);
    CharServerLogin charLogin;
    ReadCharServerLogin(p, n, charLogin);
    CharList list;
    std::vector<std::array<uint8_t, kCharacterRecordSize>> raw;
    ReadCharList(p, n, list, &raw);
    // Checked without asking whether the list was accepted: a refusal too must leave as many raw
    // records as parsed ones.
    if (raw.size() != list.characters.size()) __builtin_trap();
    CharMake make;
    ReadCharMake(p, n, make);
    CharacterRecord record;
    uint8_t bytes[kCharacterRecordSize];
    ReadCharMade(p, n, record, bytes);
    uint32_t id = 0;
    ReadCharDelete(p, n, id, text);
    CharChosen chosen;
    ReadCharChosen(p, n, chosen);
    for (uint16_t byteId : {kCharSelect, kCharRefuse, kCharMakeRefuse, kCharDeleteRefuse, kRestartRequest,
                            kRestartAnswer, kDisconnectNotice})
        ReadByteCommand(p, n, byteId, code);
    ReadU32Command(p, n, kLoginKeepAlive, id);
    ReadU32Command(p, n, kServerTick, id);
    ReadU32Command(p, n, kRenameAnswer, id);
    MapLogin mapLogin;
    ReadMapLogin(p, n, mapLogin);
    MapAccept mapAccept;
    ReadMapAccept(p, n, mapAccept);
    int x = 0, y = 0;
    ReadMoveRequest(p, n, x, y);
    OwnMove own;
    ReadOwnMove(p, n, own);
    ActorInfo actor;
    ReadActorStand(p, n, actor);
    ReadActorWalk(p, n, actor);
    ActorMove move;
    ReadActorMove(p, n, move);
    ReadActorStop(p, n, id, x, y);
    ReadActorVanish(p, n, id, code);
    // Earlier readers write to the same text, so its size counts only once this reader has
    // accepted the packet.
    if (ReadChatRequest(p, n, text) && text.size() > kMaxChatText) __builtin_trap();
    ReadChatOther(p, n, id, text);
    ReadChatOwn(p, n, text);
    uint16_t param = 0;
    int32_t value = 0;
    ReadStatusValue(p, n, param, value);
    MapChange change;
    ReadMapChange(p, n, change);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (tal::fuzz::Quiet(), true);
    (void)quiet;
    size_t at = 0;
    // The clamp on length keeps at from passing size, so this unsigned subtraction cannot wrap.
    // Two bytes are needed to read the id.
    while (size - at >= 2) {
        const uint8_t* p = data + at;
        const auto [kind, fixed] = PacketLengthTable().Find(p[0] | (p[1] << 8));
        size_t length = static_cast<size_t>(fixed);
        // Other kinds carry a little-endian length after the id, counted from the packet's start:
        // bytes 0C 00 give 12. A value below 4 would not cover id and length, and 0 would never
        // advance the loop.
        if (kind != 1) {
            if (size - at < 4) break;
            length = p[2] | (p[3] << 8);
            if (length < 4) break;
        }
        if (length > size - at) length = size - at;  // a cut last packet is read as it is
        ReadAll(p, static_cast<int>(length));
        at += length;
    }
    return 0;
}
