#pragma once
// One party-recruitment record, copied by value between the board manager,
// its works and the party windows. The field names are the JSON keys and
// form-field names the record travels under.
#include <cstdint>
#include <string>

class CAdvenPartyInfo {
public:
    CAdvenPartyInfo() = default;
    CAdvenPartyInfo(const CAdvenPartyInfo&) = default;
    CAdvenPartyInfo& operator=(const CAdvenPartyInfo&) = default;
    CAdvenPartyInfo(CAdvenPartyInfo&&) = default;
    CAdvenPartyInfo& operator=(CAdvenPartyInfo&&) = default;
    virtual ~CAdvenPartyInfo() = default;
    bool operator==(const CAdvenPartyInfo&) const = default;

    uint8_t Tanker = 0;
    uint8_t Healer = 0;
    uint8_t Dealer = 0;
    uint8_t Assist = 0;
    int32_t MinLV = 0;
    int32_t MaxLV = 999;
    int32_t Type = 0;   // purpose: 0 any, 1 to 6 the purpose list
    std::string Memo;   // service code page
    uint32_t AID = 0;
    uint32_t GID = 0;
    std::string CharName;
};
