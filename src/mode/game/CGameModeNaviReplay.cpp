// The navigation's window-data records in a playing replay: the requests
// are made again with the recorded fields.
#include "mode/game/CGameMode.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <cstdint>
#include <span>
#include <string>

namespace {

constexpr uint16_t kNaviReplayStart = 910;
constexpr uint16_t kNaviReplayMapTarget = 912;

}  // namespace

bool CGameMode::PlayNaviReplayRecord(std::span<const uint8_t> record) {
    if (record.size() < 6) return false;
    const uint16_t subId = static_cast<uint16_t>(record[2] | record[3] << 8);
    const size_t length = static_cast<size_t>(record[4] | record[5] << 8);
    if (subId != kNaviReplayStart && subId != kNaviReplayMapTarget) return false;
    // A record that claims more than was read is refused whole.
    if (length > record.size()) return true;
    CNaviMgr& navi = CNaviMgr::GetInstance();
    if (subId == kNaviReplayStart) {
        NaviRequest request;
        if (DecodeNaviStartRecord(record.data(), length, request)) navi.StartNavi(request);
        return true;
    }
    std::string map;
    int x = 0, y = 0;
    if (DecodeNaviMapTargetRecord(record.data(), length, map, x, y)) navi.SetMapTarget(map, x, y);
    return true;
}
