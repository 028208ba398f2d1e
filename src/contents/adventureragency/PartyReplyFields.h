#pragma once
// Reading the board's JSON replies without trusting their kinds: every
// reader is false for a value of the wrong kind or range.
#include <cstdint>
#include <string>

#include <json/value.h>

#include "contents/adventureragency/CAdvenPartyInfo.h"

namespace tal::partyboard {

// An integer (a real truncated, a truth value 0 or 1) in the signed 32-bit
// range; `fallback` for an absent or null key.
bool ReadInt(const Json::Value& object, const char* key, int32_t fallback, int32_t& out);
// A number converted to an unsigned 32-bit id.
bool ReadId(const Json::Value& object, const char* key, uint32_t& out);
// Text, from UTF-8 into the service's code page; empty for an absent or
// null key.
bool ReadText(const Json::Value& object, const char* key, std::string& out);
// A record object with the reply defaults for absent keys (roles set, purpose 1).
bool ReadPartyRecord(const Json::Value& object, CAdvenPartyInfo& out);

}  // namespace tal::partyboard
