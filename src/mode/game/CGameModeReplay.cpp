// The game mode's side of replays: starting and stopping a recording
// (messages 274 and 275) with the opening chunks of the game state and the
// windows, the set-up of a replay that the login mode started, and the
// playback controls (276 play, 277 pause, 279 faster, 280 slower, 278 stop
// and 281 end, both back to the login mode).
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/ReplayStartPackets.h"
#include "mode/game/CGameMode.h"
#include "mode/login/ReplaySnapshot.h"
#include "network/CReplayFileList.h"
#include "network/CReplayMgr.h"
#include "platform/LocalTime.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

namespace {

constexpr int kRecordingStartedText = 1990;
constexpr int kRecordingNameTakenText = 1989;
constexpr int kRecordingSavedText = 1991;
// The game mode's chunk of start packets (units, shop signs, actors, statuses).
constexpr int kStartPacketsChunk = 14;

void ChatLine(const std::string& text) { UIWindowMgr::GetInstance().SendMsg(1, text, 0, 0, 0); }

}  // namespace

bool CGameMode::HandleReplayRequest(int64_t message) {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    switch (message) {
        case 274:
            StartRecording();
            return true;
        case 275:
            StopRecording();
            return true;
        case 276:
            if (replay.GetState() != CReplayMgr::kLoaded) return true;
            // The clock starts with the first play; later ones resume it.
            if (replay.GetRecordsHandled() == 0 && replay.GetPlaybackClock() == 0) {
                replay.ResetCounters();
                replay.StartClock();
            }
            replay.SetState(CReplayMgr::kPlaying);
            return true;
        case 277:
            if (replay.GetState() == CReplayMgr::kPlaying) replay.SetState(CReplayMgr::kLoaded);
            return true;
        case 279:
            replay.SpeedUp();
            return true;
        case 280:
            replay.SlowDown();
            return true;
        case 278:
        case 281:
            if (!g_replayPlaying) return true;
            replay.SetState(message == 278 ? CReplayMgr::kLoaded : CReplayMgr::kIdle);
            GetModeMgr().Switch(0, message == 278 ? "login.rsw" : "");
            m_isRunning = 0;
            return true;
        default:
            return false;
    }
}

bool CGameMode::StartRecording() {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    // One recording at a time, and none of a replay being shown.
    if (replay.GetState() != CReplayMgr::kIdle || g_replayPlaying) return false;
    CGameState& state = GetGameState();
    replay.ResetHeader();
    tal::platform::LocalFields local;
    tal::platform::ToLocalFields(tal::platform::TimeNow(), local);
    int cellX = 0, cellY = 0;
    if (CPlayer* player = world ? world->GetPlayer() : nullptr) cellX = player->cellX, cellY = player->cellY;
    const ClientInfo& info = GetClientInfo();
    replay.SetHeader(tal::MakeReplayDateWord(local.year, local.month, local.day),
                     tal::MakeReplayTimeWord(local.hour, local.minute, local.second), state.GetCharName(),
                     mapName.c_str(), 0, 0, cellX, cellY, state.m_worldBlock.startDir, info.serviceType,
                     info.serverType, state.GetSex());
    CReplayFileList& files = CReplayFileList::GetInstance();
    files.SetReplay(&replay);
    const int opened = files.OpenReplay(CReplayMgr::kModeWrite);
    if (opened != 1) {
        replay.SetState(CReplayMgr::kIdle);
        if (opened == -2) {
            UIWindowMgr::MessageBoxArgs box;
            box.text = MsgStr(kRecordingNameTakenText);
            UIWindowMgr::GetInstance().OpenMessageBox(box);
        }
        return false;
    }
    ChatLine(MsgStr(kRecordingStartedText));
    replay.SetState(CReplayMgr::kRecording);
    tal::WriteReplaySnapshot(replay, state, UIWindowMgr::GetInstance());
    replay.WriteChunk(kStartPacketsChunk, MakeStartSnapshotChunk(), CReplayMgr::kChunkAppend);
    WriteNaviSnapshotChunk();
    WriteGameModeStateChunk();
    replay.Flush(CReplayMgr::kFlushStart);
    replay.BeginRecords();
    const tal::GameStateStartSource source(state);
    replay.RecordStartState(&source);
    replay.StartClock();
    return true;
}

void CGameMode::StopRecording() {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    if (replay.GetState() != CReplayMgr::kRecording) return;
    replay.SetState(CReplayMgr::kIdle);
    replay.UpdateElapsed();
    replay.CloseFile();
    ChatLine(tal::FormatMessageText(MsgStr(kRecordingSavedText), {CReplayFileList::GetInstance().GetRequestedName()}));
}

void CGameMode::SetUpReplay() {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    // Only a replay that has not started: after a map change the state
    // already holds what the chunks carry.
    if (replay.GetState() != CReplayMgr::kLoaded) return;
    replay.SetSpeed(1.0f);
    tal::ReadReplaySetUp(replay, GetGameState(), UIWindowMgr::GetInstance());
    PlayStartSnapshotChunk(replay.ReadChunk(kStartPacketsChunk));
    RestoreNaviSnapshotChunk();
    RestoreGameModeStateChunk();
    replay.Rewind();
}
