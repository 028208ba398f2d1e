/*
 * Caches character names and refreshes them through a queue that is drained by at most one request
 * per ProcessRequests call. GetName answers from the cache and queues ids that are missing or
 * stale. AddName stores the answer, records its arrival and frees the id for a later request. The
 * arrival list decides which name goes when the cache is full.
 */
#include "contents/names/CPlayerNameDictionary.h"

#include "foundation/ByteWriter.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<CPlayerNameDictionary>& Instance() {
    static std::unique_ptr<CPlayerNameDictionary> instance;
    return instance;
}

}  // namespace

// GetName may run before the first ProcessRequests, so the frame time starts at the clock.
CPlayerNameDictionary::CPlayerNameDictionary() : frameTime_(tal::platform::TimeGetTime()) { initialised = true; }

// False when an instance exists already; that one is kept with its names.
bool CPlayerNameDictionary::CreateInstance() {
    if (Instance()) return false;
    Instance() = std::make_unique<CPlayerNameDictionary>();
    if (Instance()->initialised) return true;
    Instance().reset();
    return false;
}

void CPlayerNameDictionary::DestroyInstance() { Instance().reset(); }

CPlayerNameDictionary* CPlayerNameDictionary::GetInstancePtr() { return Instance().get(); }

CPlayerNameDictionary& CPlayerNameDictionary::GetInstance() {
    if (!Instance()) CreateInstance();
    return *Instance();
}

std::string CPlayerNameDictionary::GetName(uint32_t characterId) {
    auto it = names.find(characterId);
    if (it == names.end()) {
        RequestName(characterId);
        return MsgStr(kPlaceholderMsg);
    }
    // A stale name is still returned while its refresh is queued. One that arrived at 1000 ms
    // turns stale at 601001.
    if (it->second.IsStale(frameTime_)) RequestName(characterId);
    return it->second.name;
}

void CPlayerNameDictionary::AddName(uint32_t characterId, std::string name) {
    name.resize(std::min({std::strlen(name.c_str()), name.size(), kNameBytes}));
    const uint32_t now = tal::platform::TimeGetTime();
    const uint64_t serial = nextSerial_++;
    auto known = names.find(characterId);
    if (known == names.end()) {
        // Room is made before the insertion, so the new name cannot be the one evicted.
        if (names.size() >= kMaxNames) EvictOldest();
        known = names.try_emplace(characterId).first;
    }
    PlayerNameEntry& entry = known->second;
    entry.name = std::move(name);
    entry.arrivalTime = now;
    entry.arrivalSerial = serial;
    // A repeated arrival is appended as well, and the new serial turns the id's earlier record
    // into a husk. With 100 names the husks are swept once the list passes 464 records.
    arrivals_.push_back({serial, characterId});
    // The husks are dropped once they outnumber the names a few times over:
    // rarely enough that the walk costs little per name.
    if (arrivals_.size() > 4 * names.size() + 64)
        std::erase_if(arrivals_, [&](const Arrival& a) { return !IsLatestArrival(a); });
    // With the record gone, the id can be asked for again as soon as the name is stale or evicted,
    // without waiting for the timeout.
    sentRequests.Remove(characterId);
}

bool CPlayerNameDictionary::IsLatestArrival(const Arrival& arrival) const {
    auto entry = names.find(arrival.id);
    return entry != names.end() && entry->second.arrivalSerial == arrival.serial;
}

// Husks are popped until a live record turns up. Each stored name has one live record in the list,
// so a full cache always loses exactly one name.
void CPlayerNameDictionary::EvictOldest() {
    while (!arrivals_.empty()) {
        const Arrival oldest = arrivals_.front();
        arrivals_.pop_front();
        if (IsLatestArrival(oldest)) {
            names.erase(oldest.id);
            return;
        }
    }
}

void CPlayerNameDictionary::RequestName(uint32_t characterId) {
    // Most asks are for ids already waiting: a look-up, not an insertion.
    if (!pendingIds.Contains(characterId)) pendingIds.Push(characterId);
}

bool CPlayerNameDictionary::HasName(uint32_t characterId) const { return names.count(characterId) != 0; }

void CPlayerNameDictionary::ClearAll() {
    names.clear();
    arrivals_.clear();
    pendingIds.Clear();
    sentRequests.Clear();
}

void CPlayerNameDictionary::ProcessRequests() {
    const uint32_t now = tal::platform::TimeGetTime();
    // GetName judges age by this time until the next call.
    frameTime_ = now;
    sentRequests.Expire(now, kRequestTimeoutMs);
    while (!pendingIds.Empty()) {
        const uint32_t id = pendingIds.Front();
        pendingIds.PopFront();
        auto it = names.find(id);
        // A stale name passes this test and is asked for again; a fresh one drops out of the
        // queue.
        if (it != names.end() && !it->second.IsStale(now)) continue;
        if (sentRequests.Contains(id)) continue;
        // Id 0 names nobody; the ids behind it wait for the next frame.
        if (id == 0) return;
        tal::ByteWriter w;
        w.U16(kNameRequest);
        w.U32(id);
        CConnection& connection = connection_ ? *connection_ : CTalConnection::GetInstance();
        connection.Send(kNameRequestLength, w.Bytes().data());
        sentRequests.Push({id, now});
        return;
    }
}

std::string GetPlayerName(uint32_t characterId) { return CPlayerNameDictionary::GetInstance().GetName(characterId); }
