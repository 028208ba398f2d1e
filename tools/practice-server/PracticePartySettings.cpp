/*
 * Handles a player's party options, emotions and invitations by name. The readers turn a packet
 * into values or return false, and the handlers drop a request that cannot be read or comes from a
 * client not yet ready. The options stay in the client's partyOptions, while emotions and
 * invitations are passed on without being stored. The yes or no to an invitation arrives as a
 * packet of its own, which the party requests handle.
 */
#include "PracticePartySettings.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {

namespace {

constexpr size_t kPartyNameBytes = 24;
constexpr int kOptionRequestSize = 8;
// Id 2, party name 24, pickup 1 and distribution 1.
constexpr int kFormRequestSize = 28;
constexpr int kEmotionRequestSize = 3;
constexpr int kInviteRequestSize = 26;

// Gives 0 for a null or too short packet. No request id here is 0, so the readers reject such a
// packet by the id comparison and need no null check of their own.
uint16_t IdOf(const uint8_t* packet, int length) {
    return packet && length >= 2 ? static_cast<uint16_t>(packet[0] | (packet[1] << 8)) : 0;
}

}  // namespace

std::vector<uint8_t> BuildPartyOptions(const PartyOptions& options, bool older) {
    tal::ByteWriter w;
    if (older) {
        w.U16(kPartyOptionNoticeOld);
        w.U32(options.expShare);
        return w.Bytes();
    }
    w.U16(kPartyOptionNotice);
    w.U32(options.expShare);
    w.U8(options.pickup);
    w.U8(options.distribution);
    return w.Bytes();
}

bool ReadPartyOptionChange(const uint8_t* packet, int length, PartyOptions& options) {
    const uint16_t id = IdOf(packet, length);
    if (id == kPartyOptionRequest && length >= kOptionRequestSize) {
        tal::ByteReader r(packet, static_cast<size_t>(length));
        r.Skip(2);
        // The values go into a local first, so a failed read leaves the caller's options, the
        // client's live ones, untouched. Anything but 0 is stored as 1.
        PartyOptions read;
        read.expShare = r.U32() != 0 ? 1 : 0;
        read.pickup = r.U8() != 0 ? 1 : 0;
        read.distribution = r.U8() != 0 ? 1 : 0;
        if (!r.Ok()) return false;
        options = read;
        return true;
    }
    if (id == kPartyFormRequest && length >= kFormRequestSize) {
        tal::ByteReader r(packet, static_cast<size_t>(length));
        // The name the player chose is skipped, since invitations and lists carry
        // kPracticePartyName. This packet has no experience setting, so expShare keeps its earlier
        // value.
        r.Skip(2 + kPartyNameBytes);
        const uint8_t pickup = r.U8(), distribution = r.U8();
        if (!r.Ok()) return false;
        options.pickup = pickup != 0 ? 1 : 0;
        options.distribution = distribution != 0 ? 1 : 0;
        return true;
    }
    return false;
}

bool ReadEmotionRequest(const uint8_t* packet, int length, uint8_t& emotion) {
    if (IdOf(packet, length) != kEmotionRequest || length < kEmotionRequestSize) return false;
    emotion = packet[2];
    return true;
}

std::vector<uint8_t> BuildEmotionNotice(uint32_t accountId, uint8_t emotion) {
    tal::ByteWriter w;
    w.U16(kEmotionNotice);
    w.U32(accountId);
    w.U8(emotion);
    return w.Bytes();
}

bool ReadPartyInvite(const uint8_t* packet, int length, std::string& name) {
    if (IdOf(packet, length) != kPartyInviteRequest || length < kInviteRequestSize) return false;
    tal::ByteReader r(packet, static_cast<size_t>(length));
    r.Skip(2);
    name = r.FixedString(kPartyNameBytes);
    return r.Ok() && !name.empty();
}

std::vector<uint8_t> BuildPartyInvitation(uint32_t partyId, const std::string& partyName, bool older) {
    tal::ByteWriter w;
    w.U16(older ? kPartyInvitationOld : kPartyInvitation);
    w.U32(partyId);
    // One byte of the field is kept for the terminator.
    w.FixedString(partyName.substr(0, kPartyNameBytes - 1), kPartyNameBytes);
    return w.Bytes();
}

// ---- The party settings' requests of a player on the map ----
namespace {

void PartyOptionRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // The player already leads a party of one: forming again only sets its item options.
    if (!client.ready || !ReadPartyOptionChange(r.p, r.n, client.partyOptions)) return;
    // The answer shows the options as stored, after their values were reduced to 0 or 1.
    return server.Queue(client, BuildPartyOptions(client.partyOptions, client.SpeaksOlderForms()));
}

void EmotionRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    uint8_t emotion = 0;
    if (!client.ready || !ReadEmotionRequest(r.p, r.n, emotion)) return;
    // The notice is the same for all receivers, so it is built once. The loop does not leave out
    // the sender, who sees his own emotion through it.
    const std::vector<uint8_t> shown = BuildEmotionNotice(client.accountId, emotion);
    for (auto& other : server.Clients())
        if (other->onMap && other->ready && other->mapName == client.mapName) server.Queue(*other, shown);
}

void PartyInviteRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    std::string name;
    if (!client.ready || !ReadPartyInvite(r.p, r.n, name)) return;
    // The invitation goes to the first other player of that name, in the form that player's client
    // speaks. It carries the inviter's account id as the party id, which PartyRequest uses to find
    // him again when the answer comes. If nobody matches, the inviter hears nothing.
    for (auto& other : server.Clients())
        if (other.get() != &client && other->onMap && other->ready && other->character->name == name)
            return server.Queue(*other,
                                BuildPartyInvitation(client.accountId, kPracticePartyName, other->SpeaksOlderForms()));
}

}  // namespace

void AddPartySettingRequests(RequestTable& table) {
    table.Add({kPartyOptionRequest, kPartyFormRequest}, PartyOptionRequest);
    table.Add(kEmotionRequest, EmotionRequest);
    table.Add(kPartyInviteRequest, PartyInviteRequest);
}

}  // namespace tal::practice
