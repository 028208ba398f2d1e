/*
 * Keeps a character's levels, points, parameters and experience, and turns each change into the
 * packets that show it. Begin loads the record and Restore then adds the kept values, in that
 * order, because the experience limit depends on the base level. Raise spends points, while Gain
 * adds experience and calls LevelUp for each rise. Derived values are not stored but worked out
 * afresh, so Raise and LevelUp send them again.
 */
#include "PracticeStatus.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <cstdint>

namespace tal::practice {
namespace {

constexpr int kStatusFirstParam = 13;
constexpr int kStatusCostFirst = 32;
constexpr int kStatusWeight = 24;
constexpr int kStatusMaxWeight = 25;
constexpr int kStatusPoints = 9;
constexpr int kStatusBaseLevel = 11;
constexpr int kStatusJobLevel = 55;

// The older form carries 32 bits, which the practice values never pass.
std::vector<uint8_t> StatusLong(int kind, int64_t value, bool olderForms) {
    // Both forms send a negative value as 0; cast directly, -1 would become a huge unsigned
    // number.
    tal::ByteWriter w;
    w.U16(olderForms ? PracticeStatus::kLongValueOld : PracticeStatus::kLongValue);
    w.U16(static_cast<uint16_t>(kind));
    if (olderForms)
        w.U32(static_cast<uint32_t>(std::clamp<int64_t>(value, 0, UINT32_MAX)));
    else
        w.U64(static_cast<uint64_t>(std::max<int64_t>(value, 0)));
    return w.Bytes();
}

}  // namespace

bool PracticeStatus::IsLevelUpWord(const std::string& line) { return line == "!levelup"; }

void PracticeStatus::Begin(const tal::net::CharacterRecord& record) {
    baseLevel = std::clamp<int>(record.baseLevel, 1, kMaxBaseLevel);
    jobLevel = std::max<int>(record.jobLevel, 1);
    for (size_t k = 0; k < parameters.size(); ++k)
        parameters[k] = std::clamp<int>(record.stats[k], 1, kParameterCap);
    baseExp = std::max<int32_t>(record.baseExp, 0);
    jobExp = std::max<int32_t>(record.jobExp, 0);
}

// Invented rules of thumb: each derived value grows with the parameters
// that feed it.
int PracticeStatus::Derived(int param) const {
    const int str = parameters[0], agi = parameters[1], vit = parameters[2];
    const int intel = parameters[3], dex = parameters[4], luk = parameters[5];
    switch (param) {
    // This value is also the blow's damage through AttackDamage, so a change here changes fights
    // too. Divisions drop fractions: str 10, dex 7 and luk 12 give 10 + 1 + 2 = 13.
    case 41: return str + dex / 5 + luk / 5;
    case 42: return 12;
    case 43: return intel + intel / 5;
    case 44: return intel + intel / 7;
    case 45: return 10;
    case 46: return vit;
    case 47: return 4;
    case 48: return intel + vit / 2;
    case 49: return baseLevel + dex;
    case 50: return baseLevel + agi;
    case 51: return luk / 10 + 1;
    case 52: return luk / 3 + 1;
    case 53: return std::max(300, 1600 - agi * 4 - dex);
    case 54: return 0;
    default: return 0;
    }
}

std::vector<uint8_t> PracticeStatus::AllValues() const {
    tal::ByteWriter w;
    w.U16(kAllValues);
    w.I16(static_cast<int16_t>(points));
    // Each parameter goes out with the price of its next point: 9 costs 2, 10 costs 3, and 99
    // still carries 11 although Raise refuses it.
    for (int value : parameters) {
        w.U8(static_cast<uint8_t>(value));
        w.U8(static_cast<uint8_t>(RaiseCost(value)));
    }
    for (int param = 41; param <= 54; ++param) w.I16(static_cast<int16_t>(Derived(param)));
    return w.Bytes();
}

PracticeStatus::Packets PracticeStatus::EntryPackets() const {
    Packets out;
    out.push_back(AllValues());
    out.push_back(tal::net::BuildStatusValue(kStatusPoints, points));
    out.push_back(tal::net::BuildStatusValue(kStatusJobLevel, jobLevel));
    out.push_back(tal::net::BuildStatusValue(kStatusWeight, 180 + parameters[0] * 3));
    out.push_back(tal::net::BuildStatusValue(kStatusMaxWeight, 2000 + parameters[0] * 30));
    out.push_back(StatusLong(1, baseExp, olderForms));
    out.push_back(StatusLong(22, BaseNeed(), olderForms));
    out.push_back(StatusLong(2, jobExp, olderForms));
    out.push_back(StatusLong(23, JobNeed(), olderForms));
    return out;
}

PracticeStatus::Packets PracticeStatus::Raise(const uint8_t* packet, int length) {
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    const uint16_t id = r.U16();
    const int param = r.U16();
    const int amount = r.U8();
    // A request is exactly 5 bytes; a shorter or longer one gets no answer, while a well-formed
    // one that cannot be granted is told so.
    if (!r.Ok() || id != kRaiseRequest || r.Remaining() != 0) return {};
    const int k = param - kStatusFirstParam;
    auto answer = [&](bool raised, int value) {
        tal::ByteWriter w;
        w.U16(kRaiseAnswer);
        w.U16(static_cast<uint16_t>(param));
        w.U8(raised ? 1 : 0);
        w.U8(static_cast<uint8_t>(value));
        return w.Bytes();
    };
    if (k < 0 || k >= static_cast<int>(parameters.size())) return {answer(false, 0)};
    int& value = parameters[static_cast<size_t>(k)];
    // The price comes from the value before the raise: going from 19 to 20 costs 3, and the cost
    // sent afterwards is 4.
    const int cost = RaiseCost(value);
    if (amount != 1 || value >= kParameterCap || points < cost) return {answer(false, value)};
    points -= cost;
    ++value;
    Packets out;
    out.push_back(answer(true, value));
    tal::ByteWriter c;
    c.U16(kCostValue);
    c.U16(static_cast<uint16_t>(kStatusCostFirst + k));
    c.U8(static_cast<uint8_t>(RaiseCost(value)));
    out.push_back(c.Bytes());
    out.push_back(AllValues());
    out.push_back(tal::net::BuildStatusValue(kStatusPoints, points));
    return out;
}

void PracticeStatus::Restore(const Kept& kept) {
    constexpr int kMostPoints = 10000;
    // The limit of 10000 keeps the points inside the signed 16-bit field of AllValues, with room
    // for the 490 that 98 level rises add.
    points = std::clamp(kept.points, 0, kMostPoints);
    jobLevel = std::clamp(kept.jobLevel, 1, kMaxBaseLevel);
    // One below the need, so that no restored bar is already due for a rise: at base level 3 the
    // need is 360, and 500 becomes 359. JobNeed relies on the job level set just above.
    baseExp = std::clamp<int64_t>(kept.baseExp, 0, BaseNeed() - 1);
    jobExp = std::clamp<int64_t>(kept.jobExp, 0, JobNeed() - 1);
}

PracticeStatus::Packets PracticeStatus::Gain(int64_t base, int64_t job) {
    Packets out;
    baseExp += std::max<int64_t>(base, 0);
    while (baseExp >= BaseNeed() && baseLevel < kMaxBaseLevel) {
        // LevelUp sets the experience to 0, so the surplus is saved first and put back after. From
        // level 1 with no experience, a gain of 400 passes 120, then 240, and ends at level 3 with
        // 40.
        const int64_t over = baseExp - BaseNeed();
        for (std::vector<uint8_t>& rise : LevelUp()) out.push_back(std::move(rise));
        baseExp = over;
    }
    // At the top level the bar stays full.
    baseExp = std::min(baseExp, BaseNeed());
    // A gain does not raise the job level; its experience stops at the need, 80 at job level 1.
    jobExp = std::min(jobExp + std::max<int64_t>(job, 0), JobNeed());
    out.push_back(StatusLong(1, baseExp, olderForms));
    out.push_back(StatusLong(2, jobExp, olderForms));
    return out;
}

PracticeStatus::Packets PracticeStatus::LevelUp() {
    if (baseLevel >= kMaxBaseLevel) return {};
    // Raised first, because BaseNeed and two of the derived values below read the new level.
    ++baseLevel;
    points += kPointsPerLevel;
    baseExp = 0;
    Packets out;
    out.push_back(tal::net::BuildStatusValue(kStatusBaseLevel, baseLevel));
    out.push_back(StatusLong(1, baseExp, olderForms));
    out.push_back(StatusLong(22, BaseNeed(), olderForms));
    out.push_back(AllValues());
    out.push_back(tal::net::BuildStatusValue(kStatusPoints, points));
    return out;
}

// ---- The status window's request of a player on the map ----
namespace {

void StatusRaise(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready || client.dead) return;
    for (const std::vector<uint8_t>& out : client.status.Raise(r.p, r.n)) server.Queue(client, out);
}

}  // namespace

void AddStatusRequests(RequestTable& table) {
    table.Add(PracticeStatus::kRaiseRequest, StatusRaise);
}

}  // namespace tal::practice
