#pragma once
// The client side of the party-recruitment board: posts the board's web
// requests and applies their replies (the records of the last page, the
// player's own recruiting flag, chat lines, the board window). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "contents/http/AsyncWorkResult.h"
#include "contents/adventureragency/CAdvenPartyInfo.h"

namespace Json {
class Value;
}

class CAdventurerAgencyMgr {
public:
    enum RequestKind { kAdd, kList, kSearch, kDel, kGet, kChange };
    // More records than any page shows; a reply beyond it keeps the first ones.
    static constexpr size_t kMaxPartyRecords = 500;

    static bool CreateInstance();
    static void DestroyInstance();
    static CAdventurerAgencyMgr* GetInstance() { return instance_; }
    virtual ~CAdventurerAgencyMgr() = default;

    const std::vector<CAdvenPartyInfo>& GetPartyList() const { return partyList; }

    void RequestRegister(const CAdvenPartyInfo& record);
    void RequestPartyList(int32_t page);
    void RequestSearch(const CAdvenPartyInfo& filter, int32_t page);
    void RequestMyParty();
    void RequestStopRecruiting();
    void RequestStopRecruitingOf(uint32_t masterAid);
    void RequestChangeMaster(uint32_t toAid, uint32_t toGid, const std::string& toName);
    std::string GetUrl(RequestKind kind) const;

    // Reply handlers, called by the works' completions. Each takes the body
    // whole, so any text may be handed to them.
    void OnRegistered(const AsyncWorkResult& result, const std::string& reply);
    void OnPartyList(const AsyncWorkResult& result, const std::string& reply);
    void OnMyParty(const AsyncWorkResult& result, const std::string& reply);
    void OnStopRecruiting(const AsyncWorkResult& result, const std::string& reply);
    void OnChangeMaster(const AsyncWorkResult& result, const std::string& reply);
    // Replaces the list with the records of a reply's "data"; false (list
    // unchanged) when a value has the wrong kind.
    bool ParsePartyInfo(const Json::Value& data);

    // Tests: the service's address in place of the built-in one when not empty.
    void SetUrlBaseOverride(std::string base) { urlBaseOverride_ = std::move(base); }

    bool recruiting = false;
    uint32_t stopTargetAid = 0;
    std::vector<CAdvenPartyInfo> partyList;

private:
    CAdventurerAgencyMgr() = default;
    std::string urlBaseOverride_;
    static CAdventurerAgencyMgr* instance_;
};
