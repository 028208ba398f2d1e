/*
 * Recognises three chat words, hands out the items behind two of them, and answers appraisal
 * requests. AppraiseOffer and Gift put an item in the bag, then read back its index to build the
 * obtained packet. The session's set of appraisable indexes links the two halves of an appraisal:
 * AppraiseOffer adds to it, and AnswerAppraisal removes each index as it is answered.
 */
#include "PracticeItemWindows.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {

namespace {

constexpr uint32_t kAppraiseBlade = 1201;
constexpr uint32_t kGiftTonic = 11701;
constexpr uint32_t kAppraiseWeaponSlot = 0x0002;
// A Mirel Blade worn in the weapon hand, as a client writes its link:
// location 2, equipment, item 1201, look 0, three empty slots.
constexpr const char kAppraiseBladeLink[] = "<ITEML>000021jn&00)00)00)00</ITEML>";

}  // namespace

bool IsAppraiseWord(const std::string& line) { return line == "!appraise"; }
bool IsGiftWord(const std::string& line) { return line == "!gift"; }
bool IsItemLinkWord(const std::string& line) { return line == "!link"; }

std::vector<uint8_t> BuildItemObtained(const tal::net::ListItem& item) {
    tal::ByteWriter w;
    w.U16(kItemObtained);
    w.U16(static_cast<uint16_t>(item.index));
    w.U16(static_cast<uint16_t>(item.count));
    w.U32(item.itemId);
    w.U8(item.flags & 1);
    w.U8(0);
    w.U8(item.refine);
    for (uint32_t card : item.cards) w.U32(card);
    w.U16(static_cast<uint16_t>(item.locations));
    w.U8(item.type);
    w.U8(0);
    return w.Bytes();
}

std::vector<std::vector<uint8_t>> AppraiseOffer(PracticeItems& items, ItemWindowSession& session) {
    tal::net::ListItem blade;
    blade.itemId = kAppraiseBlade;
    blade.type = PracticeItems::kWeaponType;
    blade.locations = kAppraiseWeaponSlot;
    blade.flags = 0;  // not identified
    items.Put(blade);
    // Put takes a copy, so blade does not learn its index. Equipment never stacks and a new record
    // gets the highest index, so IndexOf returns the blade just added.
    blade.index = items.IndexOf(kAppraiseBlade);
    session.appraisable.insert(static_cast<uint16_t>(blade.index));
    tal::ByteWriter list;
    list.U16(kAppraiseList);
    // Offers not yet answered are listed again with the new one: two pending indexes make 4 + 2 *
    // 2 = 8 bytes.
    list.U16(static_cast<uint16_t>(4 + 2 * session.appraisable.size()));
    for (uint16_t index : session.appraisable) list.U16(index);
    return {BuildItemObtained(blade), list.Bytes()};
}

std::vector<uint8_t> Gift(PracticeItems& items) {
    tal::net::ListItem tonic;
    tonic.itemId = kGiftTonic;
    tonic.type = PracticeItems::kUsableType;
    tonic.count = 3;
    items.Put(tonic);
    // The packet carries the 3 just given, not the total: added to 12 held tonics, they make the
    // bag count 15.
    tonic.index = items.IndexOf(kGiftTonic);
    return BuildItemObtained(tonic);
}

std::string WithItemLink(const std::string& line) { return line + " " + kAppraiseBladeLink; }

std::vector<uint8_t> AnswerAppraisal(const uint8_t* packet, int length, ItemWindowSession& session) {
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    r.U16();
    const uint16_t index = r.U16();
    // The erase is also the test: it removes nothing for an index that was not offered or was
    // already answered, so a repeated request gets no second answer.
    if (!r.Ok() || session.appraisable.erase(index) == 0) return {};
    tal::ByteWriter w;
    w.U16(kAppraised);
    w.U16(index);
    w.U8(0);
    return w.Bytes();
}

// ---- The appraisal's request of a player on the map ----
namespace {

void AppraiseRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    const std::vector<uint8_t> answer = AnswerAppraisal(r.p, r.n, client.itemWindows);
    if (!answer.empty()) server.Queue(client, answer);
}

}  // namespace

void AddItemWindowRequests(RequestTable& table) {
    table.Add(kAppraiseRequest, AppraiseRequest);
}

}  // namespace tal::practice
