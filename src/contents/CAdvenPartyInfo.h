#pragma once
// The party-recruitment record the party works carry. Fields are named by
// position until the party-recruitment window gives them their meaning.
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

    uint8_t roleFlags[4] = {};
    int32_t number1 = 0;
    int32_t number2 = 0;
    int32_t number3 = 0;
    std::string text1;
    int32_t number4 = 0;
    int32_t number5 = 0;
    std::string text2;
};
