/*
 * Keeps a copy of a ranking packet and prints it to the chat window as a titled table of ten
 * places. Execute parses the stored bytes afresh on each run, looks up the names and prints when
 * none is missing or the time-out is over; otherwise it posts a message and stays active. The
 * ranking and a positive timeout must be set before the first Execute, because a zero packet id or
 * time-out ends the schedule without printing.
 */
#include "foundation/CShowRankingScheduler.h"

#include "foundation/ByteReader.h"
#include "foundation/ScheduleServices.h"
#include "foundation/StringUtils.h"
#include "foundation/UserNotice.h"

#include <algorithm>

namespace {

constexpr const char* kNameless = "<NAMELESS>";
constexpr const char* kSeparator = "===========================================";

struct RankingTitle {
    const char* title;
    uint32_t titleColour;
    uint32_t lineColour;
};

// A kind outside 0 to 3 still prints: the separator stands in for the title and both colours are
// 0.
RankingTitle TitleOf(int kind) {
    switch (kind) {
        case 0: return {"========== BLACKSMITH RANK ============", 0x9B9B9B, 0xCDCDCD};
        case 1: return {"=========== ALCHEMIST RANK =============", 0x9BCD9B, 0xCDFFCD};
        case 2: return {"============ STORMFIST RANK =============", 0xCD9B9B, 0xFFCDCD};
        case 3: return {"=========== KILLER RANK ==============", 0x9B9B9B, 0xCDCDCD};
        default: return {kSeparator, 0, 0};
    }
}

// The block as received.
struct Ranking {
    uint16_t packetId = 0;
    int16_t kind = 0;
    int32_t ids[10] = {};
    int32_t points[10] = {};
    int32_t ownPoints = 0;
};

// The reads advance one cursor, so their order is the packet layout: 2 + 2 + 40 + 40 + 4 = 88
// bytes, exactly kBlockSize.
Ranking Read(const std::array<uint8_t, CShowRankingScheduler::kBlockSize>& block) {
    tal::ByteReader reader(block.data(), block.size());
    Ranking r;
    r.packetId = reader.U16();
    r.kind = reader.I16();
    for (int32_t& id : r.ids) id = reader.I32();
    for (int32_t& p : r.points) p = reader.I32();
    r.ownPoints = reader.I32();
    return r;
}

}  // namespace

CShowRankingScheduler::CShowRankingScheduler(int32_t startTime, int32_t interval, int32_t repeatMode)
    : CSchedule(startTime, interval, repeatMode, CSchedulerIDAlocator::GetInstance().NextId(), 0) {
    namelessIds.reserve(16);
}

void CShowRankingScheduler::SetRanking(std::span<const uint8_t> block) {
    // Cleared first so that a shorter block leaves nothing of the previous ranking behind; bytes
    // beyond 88 are ignored.
    ranking.fill(0);
    std::copy_n(block.begin(), std::min(block.size(), ranking.size()), ranking.begin());
}

void CShowRankingScheduler::AddNamelessId(int32_t characterId) { namelessIds.push_back(characterId); }

std::string CShowRankingScheduler::RankName(int32_t characterId, bool& missing) {
    missing = false;
    // An unused place counts as not missing, so a table with fewer than ten entries does not wait
    // for the time-out.
    if (characterId == 0) return {};
    std::string name;
    if (std::find(namelessIds.begin(), namelessIds.end(), characterId) != namelessIds.end()) name = kNameless;
    // True unless the id was listed as nameless; a listed id skips the lookup and never counts as
    // missing.
    if (name.find(kNameless) == std::string::npos) {
        name = tal::GetScheduleServices().GetPlayerName(characterId);
        missing = name.empty();
    }
    return name;
}

void CShowRankingScheduler::Print() {
    Ranking r = Read(ranking);
    RankingTitle title = TitleOf(r.kind);
    tal::ChatLine(title.title, title.titleColour);
    for (int rank = 1; rank <= 10; ++rank) {
        bool missing = false;
        std::string name = RankName(r.ids[rank - 1], missing);
        // Unused places, names still unknown at the time-out and nameless ids all show message 581
        // instead.
        if (name.empty() || name.find(kNameless) != std::string::npos)
            name = tal::GetScheduleServices().MsgStr(581);
        tal::ChatLine(FormatString("[ %2d ] %s  :  %4d POINT", rank, name.c_str(), r.points[rank - 1]),
                      title.lineColour);
    }
    tal::ChatLine(kSeparator, title.titleColour);
    tal::ChatLine(FormatString("MY POINT    :  %4d POINT ", r.ownPoints), title.lineColour);
    tal::ChatLine(kSeparator, title.titleColour);
}

void CShowRankingScheduler::Execute(int32_t now) {
    Ranking r = Read(ranking);
    if (r.packetId == 0 || timeout <= 0) {
        active = false;
        return;
    }
    // Counted from startTime, which this override never moves, in 64 bits to avoid overflow: start
    // 1000 and timeout 30 print from 1030 on.
    if (int64_t(now) >= int64_t(startTime) + timeout) {
        Print();
        active = false;
        return;
    }
    bool allNamed = true;
    for (int32_t id : r.ids) {
        bool missing = false;
        RankName(id, missing);
        if (missing) allNamed = false;
    }
    if (allNamed) {
        Print();
        active = false;
        return;
    }
    tal::ChatLine(tal::GetScheduleServices().MsgStr(3481), 0xFFFF);
}
