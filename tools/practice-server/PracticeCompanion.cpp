/*
 * Answers a player's pet requests and builds the packets that show a pet or a probed monster. Both
 * request ids lead through PetRequest to AnswerPetRequest, which changes the connection's
 * PetSession first and then builds its answers from the new state. The probe side keeps no state:
 * BuildMonsterInformation works from the ProbedMonster alone.
 */
#include "PracticeCompanion.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {

namespace {

// Used for reading the request and for writing both answers, so a name takes the same width on
// each way.
constexpr size_t kPetNameBytes = 24;
constexpr uint8_t kStatusIntimacy = 1, kStatusHunger = 2, kStatusAccessory = 3;

}  // namespace

bool IsProbeWord(const std::string& line) { return line == "!probe"; }

std::vector<uint8_t> BuildPetInformation(const PetSession& pet) {
    tal::ByteWriter w;
    w.U16(kPetInformation);
    w.FixedString(pet.name, kPetNameBytes);
    w.U8(pet.renamed);
    w.U16(pet.level);
    w.U16(static_cast<uint16_t>(pet.hunger));
    w.U16(static_cast<uint16_t>(pet.intimacy));
    w.U16(static_cast<uint16_t>(pet.accessory));
    w.U16(static_cast<uint16_t>(pet.classId));
    return w.Bytes();
}

std::vector<uint8_t> BuildPetStatus(uint32_t actorId, uint8_t kind, int32_t value) {
    tal::ByteWriter w;
    w.U16(kPetStatus);
    w.U8(kind);
    w.U32(actorId);
    w.U32(static_cast<uint32_t>(value));
    return w.Bytes();
}

std::vector<std::vector<uint8_t>> PetAtEntry(const PetSession& pet) {
    // The information packet carries no actor id, so the status record behind it is what ties the
    // pet to its figure.
    return {BuildPetInformation(pet), BuildPetStatus(pet.actorId, kStatusIntimacy, pet.intimacy)};
}

std::vector<std::vector<uint8_t>> AnswerPetRequest(PetSession& pet, const uint8_t* packet, int length) {
    // A negative length becomes an empty packet instead of a huge size.
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    const uint16_t id = r.U16();
    if (id == kPetCommandRequest) {
        const uint8_t action = r.U8();
        if (!r.Ok()) return {};
        switch (action) {
        case 1:
            // The sum is made as an int and capped before it is narrowed, so a fed pet stays in
            // range: hunger 60 goes to 80, and 90 goes to 100, not 110. Each feeding adds to the
            // intimacy too, even at full hunger.
            pet.hunger = static_cast<int16_t>(std::min(100, pet.hunger + 20));
            pet.intimacy = static_cast<int16_t>(std::min(1000, pet.intimacy + 10));
            return {BuildPetStatus(pet.actorId, kStatusHunger, pet.hunger),
                    BuildPetStatus(pet.actorId, kStatusIntimacy, pet.intimacy)};
        case 2:
            pet.intimacy = static_cast<int16_t>(std::min(1000, pet.intimacy + 1));
            return {BuildPetStatus(pet.actorId, kStatusIntimacy, pet.intimacy)};
        case 4:
            pet.accessory = 0;
            return {BuildPetStatus(pet.actorId, kStatusAccessory, 0)};
        default:
            return {};
        }
    }
    if (id == kPetNameRequest) {
        std::string name = r.FixedString(kPetNameBytes);
        // Checked before the session is touched: a cut-off or empty name leaves the old one and
        // gets no answer.
        if (!r.Ok() || name.empty()) return {};
        pet.name = std::move(name);
        pet.renamed = 1;
        tal::ByteWriter w;
        w.U16(kPetName);
        w.FixedString(pet.name, kPetNameBytes);
        // The information follows the name because it also carries the renamed mark set above.
        return {w.Bytes(), BuildPetInformation(pet)};
    }
    return {};
}

std::vector<uint8_t> BuildMonsterInformation(const ProbedMonster& monster) {
    tal::ByteWriter w;
    w.U16(kMonsterInformation);
    w.I16(monster.classId);
    w.I16(monster.level);
    // Size, race and element are derived from the class id and the defences from the level, so one
    // monster shows the same values at each probe. Class 1002 at level 7 gives size 0, defence 17,
    // race 2, magic defence 8 and element 22.
    w.I16(static_cast<int16_t>(monster.classId % 3));  // size
    w.I32(monster.hp);
    w.I16(static_cast<int16_t>(10 + monster.level));  // defence
    w.I16(static_cast<int16_t>(2 + monster.classId % 3));  // race
    w.I16(static_cast<int16_t>(5 + monster.level / 2));  // magic defence
    w.I16(static_cast<int16_t>(20 + monster.classId % 10));  // element, level 1
    const uint8_t resist[9] = {100, 100, 90, 100, 100, 100, 100, 25, 100};
    for (uint8_t value : resist) w.U8(value);
    return w.Bytes();
}

// ---- The pet's requests of a player on the map ----
namespace {

void PetRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    // Until the map is loaded a request is dropped, not kept for later.
    if (!client.ready) return;
    for (const std::vector<uint8_t>& bytes : AnswerPetRequest(client.pet, r.p, r.n)) server.Queue(client, bytes);
}

}  // namespace

void AddCompanionRequests(RequestTable& table) {
    table.Add({kPetCommandRequest, kPetNameRequest}, PetRequest);
}

}  // namespace tal::practice
