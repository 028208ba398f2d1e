// The login mode's start of a replay: the file is open for reading (the
// replay list chose and opened it); the game state is made ready for the
// recorded character and the game mode plays it, with no server.
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/login/CLoginMode.h"
#include "mode/login/LoginSession.h"
#include "mode/login/ReplaySnapshot.h"
#include "network/CConnection.h"
#include "network/CReplayFileList.h"
#include "network/CReplayMgr.h"
#include "ui/controls/UIListBox.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>

namespace {

constexpr int kReplayListWindow = 186;
constexpr int kReplayListSelectRow = 40;

}  // namespace

void CLoginMode::EnterReplaySelect() {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    // A playback stopped or ended on the way back here is over.
    replay.CloseFile();
    replay.SetState(CReplayMgr::kIdle);
    CReplayFileList& files = CReplayFileList::GetInstance();
    files.SetReplay(&replay);
    files.Scan();
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kReplayListWindow);
    if (!window) return;
    for (UIWindow* child : window->GetChildren())
        if (auto* list = dynamic_cast<UIListBox*>(child)) {
            for (const CReplayFileList::Entry& entry : files.GetEntries()) list->AddString(entry.fileName.c_str());
            break;
        }
    window->SendMsg(nullptr, kReplayListSelectRow, 0);
}

bool CLoginMode::StartReplay() {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    if (replay.GetFileMode() != CReplayMgr::kModeRead || replay.GetState() != CReplayMgr::kIdle) {
        message = "No replay is ready to play.";
        return false;
    }
    OnChangeState(kReplayStart);
    if (connected_) connection_.Disconnect();
    connected_ = false;
    // Nothing of a playback may reach a server.
    connection_.SuppressSend();

    // The lists the recording fills again; its chunks append to what is here.
    CGameState& state = GetGameState();
    state.ReturnReservedItems();
    state.ClearReservedItemCounts();
    state.ClearInventory();
    state.ClearCartList();
    state.ClearEquipItems();
    state.ClearCostumeEquipItems();
    state.ClearEquipSet5();
    state.ClearEquipSet6();

    replay.SetState(CReplayMgr::kLoaded);
    const tal::ReplayHeader& header = replay.GetHeader();
    state.SetCharName(header.CharNameText().c_str());
    state.SetStartPos(header.cellX, header.cellY, header.direction);
    state.ResetReplayFlags();
    tal::ReadReplayIdentity(replay, state);

    std::string map = header.MapNameText();
    if (const size_t dot = map.rfind('.'); dot != std::string::npos) map.erase(dot);
    tal::LoginSession& session = tal::GetLoginSession();
    session.mapName = map;
    session.mapChange = false;
    GetModeMgr().Switch(1, map.c_str());
    return true;
}
