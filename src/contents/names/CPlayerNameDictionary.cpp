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

CPlayerNameDictionary::CPlayerNameDictionary() : frameTime_(tal::platform::TimeGetTime()) { initialised = true; }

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
    if (it->second.IsStale(frameTime_)) RequestName(characterId);
    return it->second.name;
}

void CPlayerNameDictionary::AddName(uint32_t characterId, std::string name) {
    name.resize(std::min({std::strlen(name.c_str()), name.size(), kNameBytes}));
    const uint32_t now = tal::platform::TimeGetTime();
    const uint64_t serial = nextSerial_++;
    auto known = names.find(characterId);
    if (known != names.end()) {
        // Crowds name their characters again on every appearance: the known
        // id moves to the newest place in the nodes it has, found through
        // its own entry.
        auto node = bySerial_.extract(known->second.arrivalSerial);
        if (node) {
            node.key() = serial;
            bySerial_.insert(std::move(node));
        } else {
            bySerial_[serial] = characterId;
        }
    } else {
        if (names.size() >= kMaxNames) {
            while (!bySerial_.count(oldestSerial_)) ++oldestSerial_;
            Forget(bySerial_[oldestSerial_]);
        }
        known = names.try_emplace(characterId).first;
        bySerial_[serial] = characterId;
    }
    PlayerNameEntry& entry = known->second;
    entry.name = std::move(name);
    entry.arrivalTime = now;
    entry.arrivalSerial = serial;
    sentRequests.Remove(characterId);
}

void CPlayerNameDictionary::Forget(uint32_t characterId) {
    auto entry = names.find(characterId);
    if (entry == names.end()) return;
    bySerial_.erase(entry->second.arrivalSerial);
    names.erase(entry);
}

void CPlayerNameDictionary::RequestName(uint32_t characterId) {
    // Most asks are for ids already waiting: a look-up, not an insertion.
    if (!pendingIds.Contains(characterId)) pendingIds.Push(characterId);
}

bool CPlayerNameDictionary::HasName(uint32_t characterId) const { return names.count(characterId) != 0; }

void CPlayerNameDictionary::ClearAll() {
    names.clear();
    bySerial_.clear();
    oldestSerial_ = nextSerial_;
    pendingIds.Clear();
    sentRequests.Clear();
}

void CPlayerNameDictionary::ProcessRequests() {
    const uint32_t now = tal::platform::TimeGetTime();
    frameTime_ = now;
    sentRequests.Expire(now, kRequestTimeoutMs);
    while (!pendingIds.Empty()) {
        const uint32_t id = pendingIds.Front();
        pendingIds.PopFront();
        auto it = names.find(id);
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
