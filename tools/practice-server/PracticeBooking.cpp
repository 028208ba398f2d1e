/*
 * Runs the party booking board: Handle changes the adverts held in memory and returns packets,
 * each tagged with who should get it, and DeliverBooking puts them in the clients' queues. Handle
 * knows nothing of connections and takes the time as a parameter; BookingRequest supplies both
 * from the asking client and the clock. Adverts sit in a map ordered by a rising id, and that id
 * is also the paging cursor of a search. An account has at most one advert of its own, found by
 * account id on every request.
 */
#include "PracticeBooking.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <iterator>

namespace tal::practice {
namespace {

constexpr size_t kBookingNameField = 24;
// A search for level 25 finds adverts of levels 25 to 40, both ends included.
constexpr int kBookingLevelSpan = 15;
// Player accounts start far above it.
constexpr uint32_t kNeighbourAccount = 0;
constexpr int32_t kNeighbourSpacingSeconds = 420;

// The seed for one made-up advert; -1 fills the job slots left open.
struct Neighbour {
    const char* name;
    int16_t level;
    uint16_t mapCode;  // map index | region << 8, as the sample scripts name them
    std::array<int16_t, 6> jobs;
};

constexpr Neighbour kNeighbours[] = {
    {"Halvard Quen", 12, 0x0100, {1, 5, -1, -1, -1, -1}},
    {"Ottiline", 25, 0x0101, {2, 3, -1, -1, -1, -1}},
    {"Corwen Ash", 33, 0x0200, {11, 4, -1, -1, -1, -1}},
    {"Sabeth", 40, 0x0201, {2, 24, -1, -1, -1, -1}},
    {"Dunmore", 48, 0x0202, {1, -1, -1, -1, -1, -1}},
    {"Vessa Lorn", 55, 0x0100, {3, 11, -1, -1, -1, -1}},
    {"Ilkar", 70, 0x0201, {4, -1, -1, -1, -1, -1}},
};
// Kept out of the table because Handle posts it after a search, not AddNeighbours.
constexpr Neighbour kLateNeighbour = {"Maelis Fenn", 30, 0x0200, {1, 2, -1, -1, -1, -1}};

PracticeBooking::Advert NeighbourAdvert(const Neighbour& n, int32_t id, int32_t time) {
    PracticeBooking::Advert advert;
    advert.id = id;
    advert.accountId = kNeighbourAccount;
    advert.name = n.name;
    advert.time = time;
    advert.level = n.level;
    advert.mapCode = n.mapCode;
    advert.jobs = n.jobs;
    return advert;
}

std::vector<uint8_t> BookingResult(uint16_t id, int16_t result) {
    ByteWriter w;
    w.U16(id);
    w.I16(result);
    return w.Bytes();
}

// A filter of zero or less matches everything, so the -1 of an open job slot can never be searched
// for. The job may stand in any of the six slots.
bool BookingMatches(const PracticeBooking::Advert& advert, int16_t level, int16_t map, int16_t job) {
    if (level > 0 && (advert.level < level || advert.level > level + kBookingLevelSpan)) return false;
    if (map > 0 && advert.mapCode != static_cast<uint16_t>(map)) return false;
    return job <= 0 || std::find(advert.jobs.begin(), advert.jobs.end(), job) != advert.jobs.end();
}

}  // namespace

// Fixed layout: 4 id, 24 name, 4 time, 2 level, 2 map and 12 job bytes make 48. Handle copies
// exactly 48 bytes from the result, so a change here must change those counts too.
std::vector<uint8_t> PracticeBooking::EntryBytes(const Advert& advert) {
    ByteWriter w;
    w.I32(advert.id);
    // A longer name is cut and a shorter one padded with zeros; one of 24 bytes or more leaves no
    // terminator in the field.
    const std::string name = advert.name.substr(0, kBookingNameField);
    w.Raw(name);
    w.Zeros(kBookingNameField - name.size());
    w.I32(advert.time);
    w.I16(advert.level);
    w.U16(advert.mapCode);
    for (int16_t job : advert.jobs) w.I16(job);
    return w.Bytes();
}

void PracticeBooking::AddNeighbours(int32_t now) {
    if (neighbours_) return;
    neighbours_ = true;
    // Counts down from 7, so the first neighbour is dated 2940 seconds before now and the last
    // 420: ids and times rise together.
    int32_t age = static_cast<int32_t>(std::size(kNeighbours));
    for (const Neighbour& n : kNeighbours) {
        const int32_t id = nextId_++;
        adverts_[id] = NeighbourAdvert(n, id, now - kNeighbourSpacingSeconds * age--);
    }
}

std::vector<PracticeBooking::Out> PracticeBooking::Handle(uint32_t accountId, const std::string& name,
                                                          const std::vector<uint8_t>& packet, int32_t now) {
    ByteReader r(packet.data(), packet.size());
    const uint16_t id = r.U16();
    // Looked up before the switch; register, withdraw and job update all depend on whether the
    // player already has an advert.
    auto own = std::find_if(adverts_.begin(), adverts_.end(),
                            [&](const auto& entry) { return entry.second.accountId == accountId; });
    switch (id) {
        case kRegister: {
            Advert advert;
            advert.level = r.I16();
            advert.mapCode = r.U16();
            for (int16_t& job : advert.jobs) job = r.I16();
            // Two id bytes, level, map and six jobs make 18; a longer packet is dropped as well as
            // a short one.
            if (!r.Ok() || packet.size() != 18) return {};
            // A second advert is refused before an id is used up; the first has to be withdrawn.
            if (own != adverts_.end()) return {{To::kSelf, BookingResult(kRegistered, 1)}};
            advert.id = nextId_++;
            advert.accountId = accountId;
            advert.name = name;
            advert.time = now;
            adverts_[advert.id] = advert;
            ByteWriter added;
            added.U16(kAdded);
            added.Raw(EntryBytes(advert).data(), 48);
            return {{To::kSelf, BookingResult(kRegistered, 0)}, {To::kOthers, added.Bytes()}};
        }
        case kSearch: {
            const int16_t level = r.I16();
            const int16_t map = r.I16();
            const int16_t job = r.I16();
            // The last id the client has seen: only higher ids are listed, so 0 starts at the
            // first page.
            const int32_t start = r.I32();
            r.I16();
            if (!r.Ok() || packet.size() != 14) return {};
            // All matches are gathered, not just a page, because the count past five sets the flag
            // for a further page.
            std::vector<const Advert*> found;
            for (const auto& [key, advert] : adverts_)
                if (key > start && BookingMatches(advert, level, map, job)) found.push_back(&advert);
            const size_t shown = std::min(found.size(), kPageSize);
            ByteWriter w;
            w.U16(kSearchAnswer);
            // The length covers the 5 header bytes too: a full page is 5 + 48 * 5 = 245.
            w.U16(static_cast<uint16_t>(5 + 48 * shown));
            w.U8(found.size() > kPageSize ? 1 : 0);
            for (size_t i = 0; i < shown; ++i) w.Raw(EntryBytes(*found[i]).data(), 48);
            std::vector<Out> answers = {{To::kSelf, w.Bytes()}};
            // Happens once, and only if the neighbours were added. The search answer is already
            // built, so this advert reaches the asking player as a separate notice behind it.
            if (neighbours_ && !lateNeighbourPosted_) {
                lateNeighbourPosted_ = true;
                const int32_t id = nextId_++;
                const Advert& late = adverts_[id] = NeighbourAdvert(kLateNeighbour, id, now);
                ByteWriter added;
                added.U16(kAdded);
                added.Raw(EntryBytes(late).data(), 48);
                answers.push_back({To::kAll, added.Bytes()});
            }
            return answers;
        }
        case kWithdraw: {
            if (packet.size() != 2) return {};
            if (own == adverts_.end()) return {{To::kSelf, BookingResult(kWithdrawn, 1)}};
            ByteWriter removed;
            removed.U16(kRemoved);
            // The id must be written before the erase, which invalidates the iterator.
            removed.I32(own->first);
            adverts_.erase(own);
            return {{To::kSelf, BookingResult(kWithdrawn, 0)}, {To::kAll, removed.Bytes()}};
        }
        case kJobUpdate: {
            std::array<int16_t, 6> jobs{};
            for (int16_t& job : jobs) job = r.I16();
            if (!r.Ok() || packet.size() != 14 || own == adverts_.end()) return {};
            // Only the jobs change; id and time stay, so the advert keeps its place in the paging.
            own->second.jobs = jobs;
            ByteWriter w;
            w.U16(kJobsChanged);
            w.I32(own->first);
            for (int16_t job : jobs) w.I16(job);
            return {{To::kAll, w.Bytes()}};
        }
        default: return {};
    }
}

// The asking client gets its own answers unconditionally; everyone else must be on a map and
// ready. For kAll the asking client passes through that same test.
void PracticeServer::DeliverBooking(Client& client, const std::vector<PracticeBooking::Out>& answers) {
    for (const PracticeBooking::Out& out : answers) {
        if (out.to == PracticeBooking::To::kSelf) {
            Queue(client, out.bytes);
            continue;
        }
        for (auto& other : clients_)
            if (other->onMap && other->ready && (out.to == PracticeBooking::To::kAll || other.get() != &client))
                Queue(*other, out.bytes);
    }
}

// ---- The board's requests of a player on the map ----
namespace {

void BookingRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    server.DeliverBooking(client, server.Booking().Handle(client.accountId, client.character->name, r.packet,
                                                          static_cast<int32_t>(std::time(nullptr))));
}

}  // namespace

// One handler serves all four ids, since Handle reads the id from the packet again.
void AddBookingRequests(RequestTable& table) {
    table.Add(
        {PracticeBooking::kRegister, PracticeBooking::kSearch, PracticeBooking::kWithdraw, PracticeBooking::kJobUpdate},
        BookingRequest);
}

}  // namespace tal::practice
