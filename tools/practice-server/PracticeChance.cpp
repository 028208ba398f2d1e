/*
 * Runs a two-step offer to temper a blade, with the open offer held in the player's
 * ScenarioMemory. Chance makes the offer and notes which item it concerns; called again while the
 * offer is open, it passes straight to AnswerChance as a yes. The client's own yes or no reaches
 * the same function through ChanceAnswer. The blade is raised in AnswerChance alone, after the
 * item has been looked up again.
 */
#include "PracticeChance.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeItemNews.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

std::vector<uint8_t> Result(uint8_t result) {
    tal::ByteWriter w;
    w.U16(kChanceResult);
    w.U8(result);
    return w.Bytes();
}

}  // namespace

ScenarioReply Chance(ScenarioPlayer& player, ScenarioMemory& memory, const std::string&) {
    ScenarioReply reply;
    if (!player.items) return reply;
    if (!memory.chanceOffered) {
        tal::net::ListItem* blade = FindBlade(*player.items);
        if (!blade) {
            reply.toPlayer.push_back(Result(kChanceNoItem));
            return reply;
        }
        memory.chanceOffered = true;
        // The index is kept instead of the pointer because the bag can change between offer and
        // answer.
        memory.chanceIndex = static_cast<uint16_t>(blade->index);
        tal::ByteWriter value;
        value.U16(kChanceValue);
        value.I16(kPracticeChance);
        reply.toPlayer.push_back(value.Bytes());
        tal::ByteWriter confirm;
        confirm.U16(kChanceConfirm);
        confirm.U8(0);
        confirm.U32(blade->itemId);
        reply.toPlayer.push_back(confirm.Bytes());
        return reply;
    }
    return AnswerChance(player, memory, true);
}

ScenarioReply AnswerChance(ScenarioPlayer& player, ScenarioMemory& memory, bool yes) {
    ScenarioReply reply;
    if (!player.items || !memory.chanceOffered) return reply;
    // Closed before the answer is weighed, so a no, a refusal and a raise each use the offer up. A
    // second yes finds none open and gets an empty reply.
    memory.chanceOffered = false;
    if (!yes) return reply;
    // The offer named an item by its index: it must still be that weapon.
    tal::net::ListItem* blade = player.items->Find(memory.chanceIndex);
    // RaiseRefine stands last because it changes the item: it must not run on a missing item or
    // one that is no weapon.
    if (!blade || blade->type != PracticeItems::kWeaponType || !RaiseRefine(*blade)) {
        reply.toPlayer.push_back(Result(kChanceNoItem));
        return reply;
    }
    reply.toPlayer.push_back(Result(kChanceDone));
    reply.toPlayer.push_back(BuildChangedItem(*blade));
    return reply;
}

// ---- The chance box's answers of a player on the map ----
namespace {

void ChanceAnswer(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    ScenarioPlayer player = server.ScenarioPlayerOf(client);
    return server.Deliver(AnswerChance(player, client.scenarios, r.id == kChanceYes), client);
}

}  // namespace

void AddChanceRequests(RequestTable& table) {
    table.Add({kChanceYes, kChanceNo}, ChanceAnswer);
}

}  // namespace tal::practice
