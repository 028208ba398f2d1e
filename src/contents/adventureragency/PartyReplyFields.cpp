/*
 * Turns one JSON object from a board reply into typed values. A shared lookup treats an absent key
 * and a null one alike, and both take the default; a present value must pass a kind test, and a
 * number a range test too, before it is written.
 */
#include "contents/adventureragency/PartyReplyFields.h"

#include <cmath>

#include "contents/http/CCURLMgr.h"

namespace tal::partyboard {

namespace {

const Json::Value* Member(const Json::Value& object, const char* key) {
    const Json::Value* v = object.find(key, key + std::char_traits<char>::length(key));
    return (v && !v->isNull()) ? v : nullptr;
}

// A truth value is taken first, without the range test. Truncation comes before the bounds, so
// with low 0 a value of -0.5 passes as zero while -1 is refused.
bool NumberIn(const Json::Value& v, double low, double high, double& out) {
    if (v.isBool()) {
        out = v.asBool() ? 1 : 0;
        return true;
    }
    if (!v.isNumeric()) return false;
    const double d = std::trunc(v.asDouble());
    // Written as a negated conjunction so that a NaN, which fails both comparisons, is refused as
    // well.
    if (!(d >= low && d <= high)) return false;
    out = d;
    return true;
}

}  // namespace

bool ReadInt(const Json::Value& object, const char* key, int32_t fallback, int32_t& out) {
    const Json::Value* v = Member(object, key);
    if (!v) {
        out = fallback;
        return true;
    }
    double d = 0;
    if (!NumberIn(*v, INT32_MIN, INT32_MAX, d)) return false;
    out = static_cast<int32_t>(d);
    return true;
}

bool ReadId(const Json::Value& object, const char* key, uint32_t& out) {
    const Json::Value* v = Member(object, key);
    if (!v) {
        out = 0;
        return true;
    }
    double d = 0;
    if (!NumberIn(*v, 0, UINT32_MAX, d)) return false;
    out = static_cast<uint32_t>(d);
    return true;
}

bool ReadText(const Json::Value& object, const char* key, std::string& out) {
    const Json::Value* v = Member(object, key);
    if (!v) {
        out.clear();
        return true;
    }
    if (!v->isString()) return false;
    out = CCURLMgr::Utf8ToAnsi(v->asString());
    return true;
}

bool ReadPartyRecord(const Json::Value& object, CAdvenPartyInfo& out) {
    // JsonCpp's find accepts only an object or null, so other kinds have to stop here.
    if (!object.isObject()) return false;
    CAdvenPartyInfo r;
    int32_t assist = 0, healer = 0, dealer = 0, tanker = 0;
    // The chain stops at the first reader that fails; r is local, so out keeps its old content
    // then.
    const bool ok = ReadText(object, "CharName", r.CharName) && ReadId(object, "AID", r.AID) &&
                    ReadId(object, "GID", r.GID) && ReadInt(object, "Assist", 1, assist) &&
                    ReadInt(object, "Healer", 1, healer) && ReadInt(object, "Dealer", 1, dealer) &&
                    ReadInt(object, "Tanker", 1, tanker) && ReadInt(object, "MinLV", 0, r.MinLV) &&
                    ReadInt(object, "MaxLV", 999, r.MaxLV) && ReadInt(object, "Type", 1, r.Type) &&
                    ReadText(object, "Memo", r.Memo);
    if (!ok) return false;
    r.Assist = assist != 0;
    r.Healer = healer != 0;
    r.Dealer = dealer != 0;
    r.Tanker = tanker != 0;
    out = std::move(r);
    return true;
}

}  // namespace tal::partyboard
