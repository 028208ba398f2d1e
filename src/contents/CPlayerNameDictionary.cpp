/*
 * Caches names by character id in three maps that must change together: the names, the ids by
 * arrival serial, and each id's serial. The lowest serial is the oldest arrival, so eviction takes
 * the front of the order map.
 */
#include "contents/CPlayerNameDictionary.h"

#include <algorithm>
#include <cstring>

CPlayerNameDictionary& CPlayerNameDictionary::GetInstance() {
    static CPlayerNameDictionary instance;
    return instance;
}

void CPlayerNameDictionary::AddName(uint32_t characterId, const std::string& name) {
    std::string kept = name.substr(0, std::min(std::strlen(name.c_str()), kNameBytes - 1));
    if (kept.empty()) return;
    if (auto it = serials_.find(characterId); it != serials_.end()) {
        // A known id gives up its old serial and gets a new one below, so a repeated name counts
        // as the newest and evicts nobody.
        order_.erase(it->second);
    } else if (names_.size() >= kMaxNames && !order_.empty()) {
        const uint32_t oldest = order_.begin()->second;
        order_.erase(order_.begin());
        serials_.erase(oldest);
        names_.erase(oldest);
    }
    names_[characterId] = std::move(kept);
    serials_[characterId] = nextSerial_;
    order_[nextSerial_++] = characterId;
}

std::string CPlayerNameDictionary::GetName(uint32_t characterId) const {
    auto it = names_.find(characterId);
    return it == names_.end() ? std::string() : it->second;
}

void CPlayerNameDictionary::Clear() {
    names_.clear();
    order_.clear();
    serials_.clear();
}

std::string GetPlayerName(uint32_t characterId) { return CPlayerNameDictionary::GetInstance().GetName(characterId); }
