/*
 * Answers the chat words about clan, name card, proposal and adoption, and takes the client's
 * replies to them. Two fields of ScenarioMemory link the parts. WandererAsks notes in question
 * which answer id it waits for, and TakeQuestionAnswer accepts that id and then clears it.
 * ClanMembership sets leftClan, which ClanChat reads to decide who may speak and who hears.
 */
#include "PracticeSocialWords.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeNames.h"
#include "PracticeRecruit.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr size_t kSocialNameField = 24;
constexpr size_t kSocialAnswerSize = 14;

// The wanderer asks; on the map without him nobody does.
ScenarioReply WandererAsks(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument, uint16_t asked,
                  uint16_t answer) {
    // Three cases ask nothing: the word came with an argument, no neighbour is there, or the
    // neighbour is the player himself.
    if (!argument.empty() || player.castingNeighbour == 0 || player.castingNeighbour == player.accountId) return {};
    // Holds one question at a time. Asking for adoption while a proposal is open replaces the
    // awaited id, and the proposal's answer is then refused.
    memory.question = answer;
    tal::ByteWriter w;
    w.U16(asked);
    w.U32(player.castingNeighbour);
    w.U32(player.castingNeighbour);  // he has no character apart from his actor
    w.FixedString(player.neighbourName.substr(0, kSocialNameField - 1), kSocialNameField);
    return {{w.Bytes()}, {}};
}

}  // namespace

// Leaving twice sends one packet, as the second "off" finds leftClan already set. An empty
// argument joins and sends the clan again even to a member; any other argument changes nothing.
ScenarioReply ClanMembership(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    if (argument == "off") {
        if (memory.leftClan) return {};
        memory.leftClan = true;
        tal::ByteWriter w;
        w.U16(kClanLeft);
        return {{w.Bytes()}, {}};
    }
    if (!argument.empty()) return {};
    memory.leftClan = false;
    return {{BuildPracticeClan(player.mapName + ".gat")}, {}};
}

// With an argument, sends just that text as the card's tag, or nothing if it is longer than
// kCardTagBytes. Without one, sends the whole card, which needs player.character to be set.
ScenarioReply NameCard(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    tal::ByteWriter w;
    if (!argument.empty()) {
        if (argument.size() > kCardTagBytes) return {};
        w.U16(kNameCardTag);
        w.U16(0);
        w.U32(player.accountId);
        w.Raw(argument);
        return {{w.Framed()}, {}};
    }
    w.U16(kWholeNameCard);
    w.U32(player.accountId);
    w.FixedString(player.character->name.substr(0, kSocialNameField - 1), kSocialNameField);
    w.FixedString("", kSocialNameField);
    w.FixedString(kCardLine, kSocialNameField);
    w.FixedString(kCardTag, kSocialNameField);
    w.I32(memory.title);
    return {{w.Bytes()}, {}};
}

ScenarioReply Propose(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    return WandererAsks(player, memory, argument, kProposalAsked, kProposalAnswer);
}

ScenarioReply Adopt(ScenarioPlayer& player, ScenarioMemory& memory, const std::string& argument) {
    return WandererAsks(player, memory, argument, kAdoptionAsked, kAdoptionAnswer);
}

// Fourteen bytes: a 2-byte id, then account, character and answer of 4 each. Both ids must be the
// asker's, because WandererAsks sent the same id twice. Answers 0 and 1 both return true, so the
// result says that the question was answered, not how.
bool TakeQuestionAnswer(ScenarioMemory& memory, const uint8_t* packet, size_t length, uint32_t asker) {
    if (length != kSocialAnswerSize) return false;
    tal::ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const uint32_t account = r.U32(), character = r.U32(), answer = r.U32();
    if (!r.Ok() || id != memory.question || account != asker || character != asker || answer > 1) return false;
    // Cleared so that the same answer sent a second time no longer matches.
    memory.question = 0;
    return true;
}

std::vector<uint8_t> BuildClanChatLine(const std::string& name, const std::string& line) {
    tal::ByteWriter w;
    w.U16(kClanChatLine);
    w.U16(0);
    w.FixedString(name.substr(0, kSocialNameField - 1), kSocialNameField);
    // The name is whole here, though the field above cuts it to 23 bytes. The limit falls on name
    // and line together, so a long line loses its end.
    w.Raw((name + " : " + line).substr(0, kClanChatBytes));
    return w.Framed();
}

// ---- The clan's and the questions' requests of a player on the map ----
namespace {

void ClanChat(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // The practice clan's members hear it; one who left hears nothing more.
    std::string text;
    if (!tal::net::ReadGroupChatRequest(r.p, r.n, tal::net::kClanChatRequest, text) || !client.ready ||
        client.scenarios.leftClan)
        return;
    // The client's text may already start with the speaker's name, and BuildClanChatLine adds it
    // again. Taking it off first turns "Name : hi" into "hi", so the name is shown once; a text
    // that is nothing but the prefix ends up empty and is dropped.
    const std::string prefix = client.character->name + " : ";
    const std::string line = text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
    if (line.empty()) return;
    const std::vector<uint8_t> said = BuildClanChatLine(client.character->name, line);
    // The speaker is not left out, so his own line comes back to him by the same path as to the
    // others.
    for (auto& member : server.Clients())
        if (member->onMap && member->ready && !member->scenarios.leftClan) server.Queue(*member, said);
}

void QuestionAnswer(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // Only the wanderer asks, and only his question is answered; a yes weds or adopts nobody here.
    if (client.ready) TakeQuestionAnswer(client.scenarios, r.p, static_cast<size_t>(r.n), server.Wanderer().gid);
}

}  // namespace

void AddSocialRequests(RequestTable& table) {
    table.Add(tal::net::kClanChatRequest, ClanChat);
    table.Add({kProposalAnswer, kAdoptionAnswer}, QuestionAnswer);
}

}  // namespace tal::practice
