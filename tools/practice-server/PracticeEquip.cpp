/*
 * Puts the bag's items on and off, answers title requests and describes what a character wears.
 * The state is the worn mask of each item in PracticeItems: 0 means not worn, other values are the
 * places it takes. EquipRequest picks the answering function by packet id and queues its packets
 * in the order returned. BuildWornEquipment later reads the same masks, so they have to match what
 * the client was told.
 */
#include "PracticeEquip.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeItemResults.h"
#include "network/EquipPackets.h"

namespace tal::practice {

using tal::net::ListItem;

PracticePackets AnswerEquip(PracticeItems& items, const uint8_t* packet, int length) {
    uint16_t index = 0;
    uint32_t location = 0;
    if (!tal::net::ReadEquipRequest(packet, length, index, location)) return {};
    ListItem* item = items.Find(index);
    // Only places that both the item and the request allow count: an item for 0x22 asked onto 0x02
    // is worn at 0x02. No common place, or no such item, gives 0 and ends in a refusal.
    const uint32_t worn = item ? item->locations & location : 0;
    // Ammunition is readied, not put on: its answer names the stack alone,
    // and the stack readied before goes back to the bag.
    if (item && item->type == PracticeItems::kAmmoType && worn != 0) {
        // Items() is walked read-only, so the change goes through Find by index. The stack that
        // goes back gets no packet of its own.
        for (const ListItem& other : items.Items())
            if (other.index != index && other.type == PracticeItems::kAmmoType)
                items.Find(static_cast<uint16_t>(other.index))->worn = 0;
        item->worn = worn;
        return {BuildAmmoReadied(index)};
    }
    // Ammunition gets here only when no place matched. An item already worn is refused too, and
    // has to come off before it can change places.
    if (!item || item->type == PracticeItems::kUsableType || item->worn != 0 || worn == 0)
        return {tal::net::BuildEquipAnswer(index, 0, 0, 1)};
    PracticePackets out;
    // One shared place is enough to take an item off entirely: one worn at 0x22 gives way to a
    // newcomer at 0x02, and its answer names the full 0x22.
    for (const ListItem& other : items.Items())
        if (other.index != index && (other.worn & worn) != 0) {
            // Built before the mask is cleared, because the answer carries the old places.
            out.push_back(tal::net::BuildTakeOffAnswer(static_cast<uint16_t>(other.index), other.worn, 0));
            items.Find(static_cast<uint16_t>(other.index))->worn = 0;
        }
    item->worn = worn;
    out.push_back(tal::net::BuildEquipAnswer(index, worn, item->look, 0));
    return out;
}

PracticePackets AnswerTakeOff(PracticeItems& items, const uint8_t* packet, int length) {
    uint16_t index = 0;
    if (!tal::net::ReadTakeOffRequest(packet, length, index)) return {};
    ListItem* item = items.Find(index);
    if (!item || item->worn == 0) return {tal::net::BuildTakeOffAnswer(index, 0, 1)};
    // Kept aside because the answer needs the places after the mask is set to 0.
    const uint32_t location = item->worn;
    item->worn = 0;
    return {tal::net::BuildTakeOffAnswer(index, location, 0)};
}

PracticePackets AnswerTitle(const uint8_t* packet, int length) {
    int32_t title = 0;
    if (!tal::net::ReadTitleRequest(packet, length, title)) return {};
    return {tal::net::BuildTitleAnswer(0, title)};
}

bool IsLookWord(const std::string& line, std::string& name) {
    if (line == "!look") {
        name.clear();
        return true;
    }
    // "!look Ann" gives "Ann"; "!lookout" and "!look " with nothing after the space are no look
    // word, and name then stays as it was.
    if (line.rfind("!look ", 0) != 0 || line.size() == 6) return false;
    name = line.substr(6);
    return true;
}

std::vector<uint8_t> BuildWornEquipment(const tal::net::CharacterRecord& character, const PracticeItems& items) {
    tal::net::ViewedEquipment viewed;
    viewed.name = character.name;
    viewed.job = static_cast<uint16_t>(character.job);
    viewed.hairStyle = static_cast<uint16_t>(character.hairStyle);
    viewed.bodyPalette = static_cast<uint32_t>(character.clothesColour);
    viewed.hairPalette = static_cast<uint32_t>(character.hairColour);
    viewed.bodyStyle = static_cast<uint16_t>(character.bodyCostume);
    viewed.sex = character.sex;
    // Readied ammunition has a worn mask as well, so it is listed with the rest.
    for (const tal::net::ListItem& item : items.Items())
        if (item.worn != 0) viewed.items.push_back(item);
    return tal::net::BuildViewedEquipment(viewed);
}

// ---- The equipment's requests of a player on the map ----
namespace {

void EquipRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    const PracticePackets answers = r.id == tal::net::kEquipRequest     ? AnswerEquip(client.items, r.p, r.n)
                                    : r.id == tal::net::kTakeOffRequest ? AnswerTakeOff(client.items, r.p, r.n)
                                                                        : AnswerTitle(r.p, r.n);
    // AnswerTitle stores nothing, so the title is read a second time here and kept for the
    // connection.
    if (int32_t title = 0; r.id == tal::net::kTitleRequest && tal::net::ReadTitleRequest(r.p, r.n, title))
        client.scenarios.title = title;
    for (const std::vector<uint8_t>& answer : answers) server.Queue(client, answer);
}

}  // namespace

void AddEquipRequests(RequestTable& table) {
    table.Add({tal::net::kEquipRequest, tal::net::kTakeOffRequest, tal::net::kTitleRequest}, EquipRequest);
}

}  // namespace tal::practice
