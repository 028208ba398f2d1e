/*
 * Keeps one record of the player's clan, which SetClanInfo replaces as a whole. Readers going
 * through Get need no null check.
 */
#include "script/CClanInfoMgr.h"

#include <initializer_list>

bool CClanInfoMgr::CreateInstance() {
    if (instance_) return false;
    instance_ = new CClanInfoMgr();
    return true;
}

void CClanInfoMgr::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

const CClanInfoMgr& CClanInfoMgr::Get() {
    // Made on the first call and shared after that; the constructor sets its m_valid too, so that
    // flag doesn't tell it from a real record.
    static const CClanInfoMgr empty;
    return instance_ ? *instance_ : empty;
}

CClanInfoMgr::CClanInfoMgr() { m_valid = true; }

void CClanInfoMgr::Clear() {
    m_clanName.clear();
    m_masterName.clear();
    m_territory.clear();
    m_level = 0;
    m_memberCount = 0;
    m_secondCount = 0;
    m_clanId = 0;
    m_inClan = false;
    m_relations.clear();
}

void CClanInfoMgr::SetClanInfo(int32_t clanId, const std::string& clanName, const std::string& masterName,
                               const std::string& territory, const std::vector<std::string>& allies,
                               const std::vector<std::string>& antagonists) {
    constexpr size_t kRelationNameMax = 23;
    // Level and counts become 0 here, so they have to be set after this call.
    Clear();
    m_inClan = true;
    m_clanId = clanId;
    m_clanName = clanName;
    m_masterName = masterName;
    m_territory = territory;
    for (const auto* list : {&allies, &antagonists})
        for (const std::string& name : *list) {
            // Leaves both loops: with 300 allies and 300 antagonists, 210 antagonists are kept.
            if (m_relations.size() >= kMaxRelations) return;
            m_relations.push_back({list == &allies ? kAllied : kAntagonist, name.substr(0, kRelationNameMax)});
        }
}
