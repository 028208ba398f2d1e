/*
 * Runs the lantern keeper's conversation and shares out NPC requests among the server's other
 * keepers. A request is offered to each special keeper in turn, and what none of them claims goes
 * to AnswerNpc. That function reads the packet, moves the client's NpcTalk from step to step and
 * returns the packets to send, with a map name when the player is to travel. The handler then
 * queues the packets and carries out the move.
 */
#include "PracticeNpc.h"

#include "PracticeBarter.h"
#include "PracticeClient.h"
#include "PracticeMerchant.h"
#include "PracticeRefine.h"
#include "PracticeRequests.h"
#include "PracticeStallKeeper.h"
#include "PracticeStorage.h"
#include "PracticeStylist.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr uint16_t kNpcTextPacket = 0x00B4;
constexpr uint16_t kNpcNextPacket = 0x00B5;
constexpr uint16_t kNpcClosePacket = 0x00B6;
constexpr uint16_t kNpcMenuPacket = 0x00B7;
constexpr uint16_t kNpcNumberPacket = 0x0142;
constexpr uint16_t kNpcClearPacket = 0x08D6;
constexpr uint16_t kNpcTextInputPacket = 0x01D4;
constexpr uint16_t kNpcWarpListPacket = 0x011C;
constexpr size_t kNpcWarpNameBytes = 16;
constexpr size_t kNpcMaxEcho = 60;

// Where the talk stands, which decides the answers accepted next. The full path is greeted, menu,
// number, text, closing; a menu choice other than 1 goes straight to closing. An answer that does
// not fit the step is ignored and leaves the step as it was.
enum NpcStep { kIdle, kGreeted, kMenu, kNumber, kText, kClosing };

std::vector<uint8_t> NpcU32Packet(uint16_t id, uint32_t gid) {
    ByteWriter w;
    w.U16(id);
    w.U32(gid);
    return w.Bytes();
}

// A text or menu packet: the text with its zero, the length at bytes 2-3.
std::vector<uint8_t> NpcTextPacket(uint16_t id, uint32_t gid, const std::string& text) {
    ByteWriter w;
    w.U16(id);
    // The length counts the 8 bytes before the text and the closing zero: "[Quillon the Keeper]"
    // has 20 characters, so 8 + 20 + 1 = 29.
    w.U16(static_cast<uint16_t>(8 + text.size() + 1));
    w.U32(gid);
    w.ZString(text);
    return w.Bytes();
}

std::vector<uint8_t> NpcWarpList(const std::string& firstMap, const std::string& secondMap) {
    ByteWriter w;
    w.U16(kNpcWarpListPacket);
    w.U16(kNpcWarpSkill);
    // The list has four slots of 16 bytes, and the last one stays empty. The map names carry
    // ".gat", and the warp answer is compared with the same spelling.
    for (const std::string& name : {firstMap + ".gat", secondMap + ".gat", std::string("Random"), std::string()})
        w.FixedString(name, kNpcWarpNameBytes);
    return w.Bytes();
}

}  // namespace

// Names the same seven ids that AddNpcRequests registers, so a new request has to be added in both
// places.
bool IsNpcRequest(uint16_t id) {
    return id == kNpcTalkRequest || id == kNpcMenuAnswer || id == kNpcNextRequest || id == kNpcNumberAnswer ||
           id == kNpcTextAnswer || id == kNpcCloseRequest || id == kNpcWarpAnswer;
}

// An empty reply means the request was too short, was for another actor or did not fit the step.
// In warpTo the map name stands without ".gat".
NpcReply AnswerNpc(NpcTalk& talk, uint32_t keeperGid, const std::string& firstMap, const std::string& secondMap,
                   const uint8_t* packet, size_t length) {
    NpcReply reply;
    ByteReader r(packet, length);
    const uint16_t id = r.U16();
    auto say = [&](const std::string& text) { reply.packets.push_back(NpcTextPacket(kNpcTextPacket, keeperGid, text)); };
    auto close = [&] {
        reply.packets.push_back(NpcU32Packet(kNpcClosePacket, keeperGid));
        talk.step = kClosing;
    };
    // Handled ahead of the rest because this answer carries a skill and a map name, with no actor
    // id to check.
    if (id == kNpcWarpAnswer) {
        r.U16();  // the skill
        const std::string name = r.FixedString(kNpcWarpNameBytes);
        if (!r.Ok()) return reply;
        if (name == firstMap + ".gat") reply.warpTo = firstMap;
        else if (name == secondMap + ".gat" || name == "Random") reply.warpTo = secondMap;
        return reply;
    }
    // Also on its own, because a length field sits between the packet id and the actor id.
    if (id == kNpcTextAnswer) {
        r.U16();  // the length
        const uint32_t gid = r.U32();
        if (!r.Ok() || gid != keeperGid || talk.step != kText) return reply;
        // The text is whatever follows the 8-byte head, measured by the real packet size: 14 bytes
        // leave 6 of text. The test keeps the unsigned subtraction from wrapping on a packet of 8
        // bytes or fewer.
        std::string text = r.FixedString(length > 8 ? length - 8 : 0);
        if (text.size() > kNpcMaxEcho) text.resize(kNpcMaxEcho);
        say("\"" + text + "\" - I shall write it on a lantern.");
        close();
        return reply;
    }
    // The requests left all have the actor id straight after the packet id. One meant for another
    // actor returns before the step can change.
    const uint32_t gid = r.U32();
    if (!r.Ok() || gid != keeperGid) return reply;
    switch (id) {
        // Talking is accepted at any step, so it starts the conversation over, even one left half
        // done.
        case kNpcTalkRequest:
            say("[Quillon the Keeper]");
            say("Welcome, traveller. The lanterns burn late tonight.");
            reply.packets.push_back(NpcU32Packet(kNpcNextPacket, keeperGid));
            talk.step = kGreeted;
            break;
        case kNpcNextRequest:
            if (talk.step != kGreeted) break;
            // Colons part the entries, with an empty one before "Farewell". The answer below looks
            // only for 1 and 2 and closes on any other byte, so the number "Farewell" comes back
            // with does not matter.
            reply.packets.push_back(
                NpcTextPacket(kNpcMenuPacket, keeperGid, "Count the lanterns:Send me elsewhere::Farewell"));
            talk.step = kMenu;
            break;
        case kNpcMenuAnswer: {
            const uint8_t choice = r.U8();
            if (!r.Ok() || talk.step != kMenu) break;
            if (choice == 1) {
                // A new page: the greeting goes before the question.
                reply.packets.push_back(NpcU32Packet(kNpcClearPacket, keeperGid));
                say("How many lanterns shall I light?");
                reply.packets.push_back(NpcU32Packet(kNpcNumberPacket, keeperGid));
                talk.step = kNumber;
            } else if (choice == 2) {
                // The talk is closed before the warp list goes out. The choice from that list
                // still works, since the warp answer does not depend on the step.
                close();
                reply.packets.push_back(NpcWarpList(firstMap, secondMap));
            } else {
                close();
            }
            break;
        }
        case kNpcNumberAnswer: {
            const int32_t count = r.I32();
            if (!r.Ok() || talk.step != kNumber) break;
            // The count is only spoken back, so zero and negative numbers pass as well.
            say(std::to_string(count) + " lanterns, then. What shall I write on them?");
            reply.packets.push_back(NpcU32Packet(kNpcTextInputPacket, keeperGid));
            talk.step = kText;
            break;
        }
        case kNpcCloseRequest:
            talk.step = kIdle;
            break;
        default:
            break;
    }
    return reply;
}

// ---- The NPCs' requests of a player on the map ----
namespace {

// The keepers are asked in a fixed order, and the first to claim the request ends the handling.
// The lantern keeper comes last and gets whatever remains.
void NpcRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    // An empty offer means the talk was not for the trader, so the search goes on.
    if (const std::vector<uint8_t> offer = AnswerTraderTalk(r.p, static_cast<size_t>(r.n)); !offer.empty())
        return server.Queue(client, offer);
    if (IsStylistTalk(r.p, static_cast<size_t>(r.n))) return server.Queue(client, BuildStylingOpen());
    // The return value tells whether the request was claimed, apart from the packets: a claimed
    // talk ends here even if the list is empty.
    if (PacketList refined;
        AnswerRefineTalk(client.refineBench, client.items, r.p, static_cast<size_t>(r.n), refined)) {
        for (const std::vector<uint8_t>& out : refined) server.Queue(client, out);
        return;
    }
    if (IsMerchantRequest(r.id, r.p, static_cast<size_t>(r.n))) {
        for (const auto& out : AnswerMerchant(client.items, r.p, static_cast<size_t>(r.n)).packets)
            server.Queue(client, out);
        return;
    }
    if (IsStorageKeeperTalk(r.p, static_cast<size_t>(r.n))) {
        for (const std::vector<uint8_t>& out : client.storage.Open()) server.Queue(client, out);
        return;
    }
    if (IsStallKeeperTalk(r.p, static_cast<size_t>(r.n))) {
        for (const std::vector<uint8_t>& out : OpenStallSetup(client.stall)) server.Queue(client, out);
        return;
    }
    const NpcReply reply = AnswerNpc(client.npcTalk, server.Npc().gid, server.Options().mapName,
                                     tal::tools::kSampleSecondMap, r.p, static_cast<size_t>(r.n));
    for (const std::vector<uint8_t>& out : reply.packets) server.Queue(client, out);
    if (!reply.warpTo.empty()) {
        // Set before SendAcross, which is thus handed a client already assigned to its new map.
        // The name is stored bare, and ".gat" is added only for the packet.
        client.mapName = reply.warpTo;
        server.SendAcross(
            client, PracticeServer::kArrivalX, PracticeServer::kArrivalY,
            tal::net::BuildMapChange({reply.warpTo + ".gat", PracticeServer::kArrivalX, PracticeServer::kArrivalY}));
    }
}

}  // namespace

void AddNpcRequests(RequestTable& table) {
    table.Add({kNpcTalkRequest, kNpcMenuAnswer, kNpcNextRequest, kNpcNumberAnswer, kNpcTextAnswer, kNpcCloseRequest,
               kNpcWarpAnswer},
              NpcRequest);
}

}  // namespace tal::practice
