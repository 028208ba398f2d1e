// The navigation's saved state in replays: its snapshot goes into a recording as
// chunk 23 and comes back when a replay is set up; the waypoint entries a
// file load recorded (window record 911) are loaded again in playback.
#include "foundation/ByteReader.h"
#include "mode/game/CGameMode.h"
#include "network/CReplayMgr.h"
#include "ui/framework/UIReplayRecords.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"

namespace {

constexpr int kNaviSnapshotChunk = 23;
constexpr uint16_t kNaviResultsRecord = 911;
constexpr size_t kNaviRecordHeader = 6;
constexpr int kNaviPopupList = 26;
constexpr int kNaviWindow = 203;

}  // namespace

void CGameMode::WriteNaviSnapshotChunk() {
    CReplayMgr::GetInstance().WriteChunk(kNaviSnapshotChunk, CNaviMgr::GetInstance().SaveState(),
                                         CReplayMgr::kChunkAppend);
}

void CGameMode::RestoreNaviSnapshotChunk() {
    CNaviMgr::GetInstance().RestoreState(CReplayMgr::GetInstance().ReadChunk(kNaviSnapshotChunk));
}

bool CGameMode::PlayNaviResultsRecord(std::span<const uint8_t> record) {
    tal::ByteReader r(record.data(), record.size());
    const uint16_t packet = r.U16();
    const uint16_t kind = r.U16();
    const uint16_t length = r.U16();
    if (!r.Ok() || packet != tal::ui::kUiEventPacket || kind != kNaviResultsRecord) return false;
    // Taken whatever its body: a damaged one restores nothing.
    if (length < kNaviRecordHeader || length > record.size()) return true;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kNaviPopupList)) windows.DeleteWindow(kNaviPopupList);
    CNaviMgr& navi = CNaviMgr::GetInstance();
    if (!navi.RestoreResults(record.subspan(kNaviRecordHeader, length - kNaviRecordHeader))) return true;
    // As the file load left them: one row per entry.
    navi.BuildFlatRows();
    if (UIWindow* window = windows.GetWindow(kNaviWindow)) window->Invalidate();
    return true;
}
