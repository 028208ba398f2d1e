// The game mode's frame: window messages, the packets of the frame, the
// scheduled jobs with the keep-alive, input to the windows, the actors and
// the ground, the logic ticks, drawing, and the requests queued meanwhile.
#include "3dlib/renderer/CRenderer.h"
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "app/CSoundMgr.h"
#include "app/MainWindow.h"
#include "app/ShellHost.h"
#include "contents/emblem/CGuildMgr.h"
#include "foundation/CTimeScheduler.h"
#include "foundation/FrameTimer.h"
#include "foundation/Log.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/CGameModeMiniMap.h"
#include "mode/game/MapChangeExit.h"
#include "mode/game/GameModeCrashFacts.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "network/CPacketLengthTable.h"
#include "network/CReplayMgr.h"
#include "network/GamePackets.h"
#include "platform/Clock.h"
#include "platform/Fs.h"
#include "platform/Thread.h"
#include "resource/C3dAttr.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "world/C3dGround.h"
#include "world/CActorPickNode.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/MapWeather.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tal {
namespace {
const CGameMode* g_mapChangeExit = nullptr;
}  // namespace

void NoteMapChangeExit(const CGameMode* mode) { g_mapChangeExit = mode; }

bool TakeMapChangeExit(const CGameMode* mode) {
    const bool noted = mode && g_mapChangeExit == mode;
    if (noted) g_mapChangeExit = nullptr;
    return noted;
}
}  // namespace tal

namespace {

// The stack-move ready flag: a stack move clears it; an answer that moves
// items (or refuses the move) sets it again, and so does a wait in case the
// server refuses without a word. One game mode runs at a time.
bool g_itemMoveWaiting = false;
uint32_t g_itemMoveClearedAt = 0;

void NoteItemMoveAnswer(UIDragRecord& drag, uint16_t packetId) {
    // Trade add result, item obtained, item changed, the item lists' end, the
    // cart list, and every storage answer.
    static constexpr uint16_t kAnswers[] = {0x00EA, 0x00A0, 0x0B13, 0x0AB9, 0x0B0B,
                                            0x0B3E, 0x0A0A, 0x00F6, 0x00F8, 0x00F2};
    if (std::find(std::begin(kAnswers), std::end(kAnswers), packetId) == std::end(kAnswers)) return;
    drag.requestReady = 1;
    g_itemMoveWaiting = false;
}

void ExpireItemMoveWait(UIDragRecord& drag, uint32_t now) {
    constexpr uint32_t kItemMoveWaitMs = 3000;
    if (drag.requestReady) {
        g_itemMoveWaiting = false;
    } else if (!g_itemMoveWaiting) {
        g_itemMoveWaiting = true;
        g_itemMoveClearedAt = now;
    } else if (now - g_itemMoveClearedAt >= kItemMoveWaitMs) {
        drag.requestReady = 1;
        g_itemMoveWaiting = false;
    }
}

}  // namespace

namespace {

// The windows the last packet closed; under a modal window of no known run
// (its caller may hold any window) they wait for the input pass.
void FreeClosedWindows() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (!windows.GetModal() || UIModalGate::Get().ModalStartSerial() >= 0) windows.DeleteRemovedWindows();
}

}  // namespace

namespace {

void (*g_frameHook)(CGameMode&) = nullptr;

}  // namespace

void CGameMode::SetFrameHook(void (*hook)(CGameMode&)) { g_frameHook = hook; }

void CGameMode::Send(const std::vector<uint8_t>& packet) {
    connection_.Send(static_cast<int>(packet.size()), packet.data());
}

void CGameMode::Init(const char* name) {
    SetGameMode(this);
    tal::TakeMapChangeExit(this);  // a note left by an earlier mode at this address
    namedMap_ = name ? name : "";
    mapName = namedMap_ + ".rsw";
    // The name comes from the server: one that would leave the data folder
    // is no map, and fails to load as an unknown one does.
    if (!tal::platform::StaysInsideFolder(mapName)) {
        tal::Logf("game: map name \"%s\" refused", mapName.c_str());
        mapName.clear();
    }
    RequestFadeIn();
    ResetFrameTimer();
    const uint32_t now = tal::platform::TimeGetTime();
    lastReceive_ = lastKeepAlive_ = lastTick_ = now;
    tal::LoginSession& session = tal::GetLoginSession();
    if (g_replayPlaying && !session.mapChange) {
        // A replay: the map and the start cell of its header, no server.
        const tal::ReplayHeader& header = CReplayMgr::GetInstance().GetHeader();
        if (!header.MapNameText().empty()) mapName = header.MapNameText();
        GetGameState().SetStartPos(header.cellX, header.cellY, header.direction);
        EnterWorld();
        PlacePlayer(header.cellX, header.cellY);
        mapEntered_ = true;
        SetUpReplay();
        EnterReplayMap();
        // After the replay's navigation snapshot is restored.
        CNaviMgr::GetInstance().ResumeAfterMapChange();
        return;
    }
    if (session.mapChange) {
        session.mapChange = false;
        GetGameState().SetStartPos(session.startX, session.startY, session.startDir);
        EnterWorld();
        if (!EnteredLoadedMap()) return;
        PlacePlayer(session.startX, session.startY);
        mapEntered_ = true;
        EnterReplayMap();
        CNaviMgr::GetInstance().ResumeAfterMapChange();
        ReportMapLoaded();
        return;
    }
    if (!connection_.Connect(session.mapServer)) {
        ReturnToLogin("Cannot connect to the map server.");
        return;
    }
    // The map server's sequence, and one second before it hears anything;
    // everything after the login waits until the server accepts it.
    if (CPacketIdSequence* sequence = CPacketIdSequence::GetInstance()) sequence->Next(1);
    connection_.SetSendNotBefore(now + kMapLoginDelayMs);
    Send(tal::net::BuildMapLogin({session.accountId, session.charId, session.loginId1, now, session.sex}));
    connection_.SetHoldSend(true);
    awaitingAccept_ = true;
}

void CGameMode::OnMapAccepted(int x, int y, int direction, uint32_t serverTick) {
    awaitingAccept_ = false;
    GetGameState().SetServerTick(serverTick);
    GetGameState().SetStartPos(x, y, direction);
    EnterWorld();
    if (!EnteredLoadedMap()) return;
    PlacePlayer(x, y);
    mapEntered_ = true;
    EnterReplayMap();
    // The map set-up ends here: guidance picks up on the new map.
    CNaviMgr::GetInstance().ResumeAfterMapChange();
    connection_.SetHoldSend(false);
    ReportMapLoaded();
}

bool CGameMode::EnteredLoadedMap() {
    if (world && world->IsLoaded()) return true;
    // The server would place the player on a map this client cannot show:
    // nothing tells it the map loaded, and the player learns which map it was.
    ReturnToLogin("The map \"" + namedMap_ + "\" could not be loaded.");
    return false;
}

void CGameMode::ReportMapLoaded() {
    // Slots stay unused until the server answers the report (0x0B1B).
    GetGameState().SetKeyedOption(5, 1, 0);
    Send(tal::net::BuildBare(tal::net::kMapLoaded));
}

void CGameMode::PlacePlayer(int x, int y) {
    if (CPlayer* player = world ? world->GetPlayer() : nullptr) player->SendMsg(nullptr, 61, x, y);
    CGameState& state = GetGameState();
    const char* job = state.GetJobName(state.GetDisplayJob(), -1);
    tal::GetGameModeCrashFacts().OnMapEntered(mapName, x, y, job ? job : "");
}

int CGameMode::Run() {
    while (m_isRunning && !IsQuitRequested()) OnUpdate();
    FadeOut(0);
    return 0;
}

void CGameMode::Exit() {
    LeaveWorld();
    // A replay's character is not the player's own: its bar and its small
    // party windows are not kept.
    const tal::LoginSession& session = tal::GetLoginSession();
    if (!g_replayPlaying && session.charId != 0) {
        UIWindowMgr::GetInstance().SaveShortcutItems(session.charSlot);
        GetGameState().SaveMiniPartyInfo();
    }
    // Over a map change the next map sorts the windows out; anything else
    // leaves the game, and none of its windows may stay over the login screens.
    if (!tal::TakeMapChangeExit(this)) UIWindowMgr::GetInstance().RemoveAllWindows();
    if (GetGameMode() == this) SetGameMode(nullptr);
    // What a waiting box would do on its answer belongs to this mode.
    UIModalGate::Get().Clear();
}

void CGameMode::OnUpdate() {
    PumpWindowMessages();
    GetMouse().Update();
    ProcessReceivedPackets();
    const uint32_t now = tal::platform::TimeGetTime();
    RunScheduledJobs(now);
    // One emblem download a frame, posted right before the works are polled,
    // and the few emblem files of the frame's packets.
    if (m_isRunning) {
        if (CGuildMgr* guilds = CGuildMgr::GetInstancePtr()) guilds->ProcessEmblemRequests();
        GetGameState().WriteQueuedEmblems();
    }
    tal::GetShellHost().OnFrame();
    DeleteSavedCaptureRoot();
    ExpireBroadcastBalloon(now);
    ExpireAchievementBalloon(now);
    ReplayRepeatingSounds(now);
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) ReturnToMapMusic(*sound);
    if (m_isRunning) ProcessInput();
    if (m_isRunning) UIWindowMgr::GetInstance().ProcessWindows();
    if (m_isRunning) UpdateSmallWindows();
    if (m_isRunning) tal::UpdateMiniMapMarks(*this);
    if (m_isRunning) RunLogicTicks(now);
    if (m_isRunning && g_renderer) {
        CCooltimerMgr& clocks = CCooltimerMgr::GetInstance();
        clocks.BeginFrame(CooltimerNow());
        Draw();
        clocks.EndFrame();
    }
    // Requests wait in the connection's queue; the poll of the next frame
    // writes what the socket did not take.
    tal::platform::Sleep(1);
}

void CGameMode::DeleteSavedCaptureRoot() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetModal() || !windows.m_savedCaptureRoot) return;
    // The manager kept it listed while the box ran; its removal queues the deletion.
    if (windows.m_deleteSavedCaptureRoot) windows.RemoveWindow(windows.m_savedCaptureRoot);
    windows.m_savedCaptureRoot = nullptr;
    windows.m_deleteSavedCaptureRoot = 0;
}

void CGameMode::ReturnToMapMusic(CSoundMgr& sound) {
    if (!sound.oneShotMusic || !sound.IsStreamDone()) return;
    sound.oneShotMusic = 0;
    // The track played once may be the map's own: open it afresh.
    sound.CloseStream();
    sound.PlayStream(nullptr, 0);
}

void CGameMode::ReceiveReplay() {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    int id = 0;
    while (m_isRunning && !IsQuitRequested() && replay.NextPacket(replayBuffer_, id)) {
        if (id == CReplayMgr::kEventRecordId) {
            if (!OnReplayWindowRecord(replayBuffer_)) LogUnhandledOnce(static_cast<uint16_t>(id));
            ++packetsHandled_;
            continue;
        }
        // A record the handlers refuse is skipped; the file is not the server.
        if (!DispatchPacket(replayBuffer_.data(), static_cast<int>(replayBuffer_.size()))) LogUnhandledOnce(static_cast<uint16_t>(id));
        ++packetsHandled_;
        FreeClosedWindows();
    }
    StepReplayWindows(replay.AdvanceClock() == 0);
    lastReceive_ = tal::platform::TimeGetTime();
}

void CGameMode::ProcessReceivedPackets() {
    UIModalGate& gate = UIModalGate::Get();
    // Only a modal run inside a handler could come back here; the packet it
    // is handling still lies in the queue the next take would move.
    if (gate.Held()) {
        if (!gate.reentriesRefused++) tal::Logf("game: the receive loop was entered from a packet handler");
        return;
    }
    // The boxes the handlers asked for open once the pass is over, however it ends.
    struct OpenBoxesAfterThePass {
        CGameMode& mode;
        ~OpenBoxesAfterThePass() {
            if (mode.m_isRunning) UIModalGate::Get().OpenQueued(UIWindowMgr::GetInstance());
        }
    } after{*this};
    if (g_replayPlaying) return ReceiveReplay();
    CReplayMgr& replay = CReplayMgr::GetInstance();
    const bool recording = replay.GetState() == CReplayMgr::kRecording;
    if (recording) {
        replay.Flush(CReplayMgr::kFlushPeriodic);
        StepReplayWindows(false);
    }
    if (serverLost_) return;
    // What arrived before the server closed is still handled (the answer to
    // a quit, the reason for a kick); the loss is told after it.
    const bool open = connection_.Poll();
    if (open && connection_.GetErrorFlag())
        return ReturnToLogin("The server sent something this client does not understand.");
    int32_t length = 0;
    const uint32_t handledBefore = packetsHandled_;
    // Each packet is handled where it lies in the receive queue; no handler
    // polls the connection (a modal box they ask for opens after the pass),
    // so the bytes stay put until the next take. A quit asked for during a
    // long burst is honoured at once.
    while (m_isRunning && !IsQuitRequested()) {
        const uint8_t* packet = connection_.TakePacket(length);
        if (!packet) break;
        if (!DispatchPacket(packet, length)) {
            connection_.ClearBuffers();
            return ReturnToLogin("The server sent something this client does not understand.");
        }
        NoteItemMoveAnswer(dragRecord, CConnection::GetPacketType(packet));
        if (recording) {
            replay.CachePacket(CConnection::GetPacketType(packet), static_cast<size_t>(length), packet);
            replay.RecordPacket(static_cast<size_t>(length), packet, CReplayMgr::kRecordTimed);
        }
        ++packetsHandled_;
        // A window a packet closed goes now: a stream of "close and open
        // again" notices keeps one window, not one per packet until the frame ends.
        FreeClosedWindows();
    }
    if (recording) replay.AdvanceClock();
    if (packetsHandled_ != handledBefore) lastReceive_ = tal::platform::TimeGetTime();
    // A length the framing cannot take drops the rest of the stream; an id
    // the table does not know would wait for bytes that never come.
    const CByteBuffer& waiting = connection_.GetReceiveQueue();
    const bool unknownHead = m_isRunning && waiting.Size() >= 2 &&
                             PacketLengthTable().Find(CConnection::GetPacketType(waiting.GetData())).first == -1;
    if (unknownHead) {
        tal::Logf("game: unknown packet 0x%04X waiting", CConnection::GetPacketType(waiting.GetData()));
        connection_.ClearBuffers();
    }
    if (unknownHead || connection_.GetErrorFlag())
        ReturnToLogin("The server sent something this client does not understand.");
    else if (!open && m_isRunning && !IsQuitRequested())
        LoseServer("The server closed the connection.");
}

void CGameMode::RunScheduledJobs(uint32_t now) {
    // A replay's character is not the player's: the player's timed jobs
    // (the companions' feeding among them) wait until play is real again.
    if (!m_isRunning || g_replayPlaying) return;
    ExpireItemMoveWait(dragRecord, now);
    if (CTimeScheduler* scheduler = CTimeScheduler::GetInstance()) scheduler->RunDueSchedules();
    StepNameRequests();
    if (serverLost_) return;
    if (now - lastReceive_ > kSilenceMs) return LoseServer("The server does not answer.");
    if (mapEntered_ && now - lastKeepAlive_ >= kKeepAliveMs) {
        lastKeepAlive_ = now;
        Send(tal::net::BuildBare(tal::net::kGameKeepAlive));
    }
}

void CGameMode::RunLogicTicks(uint32_t now) {
    if (!world) {
        lastTick_ = now;
        return;
    }
    // At most a second's worth after a stall, so one slow frame cannot snowball.
    int due = static_cast<int>((now - lastTick_) / kTickMs);
    if (due > 60) {
        due = 60;
        lastTick_ = now - 60 * kTickMs;
    }
    for (int i = 0; i < due; ++i) {
        world->OnProcess();
        if (world->ground) world->ground->AnimateWater();
        // The light fades with the world's steps, whatever the drawing rate.
        GetMapWeather().UpdateAmbient();
        view->Build();
        lastTick_ += kTickMs;
    }
    if (due > 0)
        tickSinceDraw_ = true;
    else
        world->OnProcessWithoutTicks();  // what steps in every frame (countdown icons)
}

void CGameMode::Draw() {
    g_renderer->ClearBackground(true);
    // The objects register under the pointer afresh as they are drawn.
    GetActorPickRoot().Reset();
    if (world) {
        view->frameHadTick = tickSinceDraw_ ? 1 : 0;
        tickSinceDraw_ = false;
        view->Draw();
    }
    // After the actors registered under the pointer, before the windows draw.
    UpdateHoverNamePlate();
    // Under the windows: the panel over it is one of them.
    UpdateCornerMinimap();
    UIWindowMgr::GetInstance().Draw();
    DrawDragIcon();
    ExpireBalloonText();
    FinishFrame();
    ++framesDrawn_;
    if (g_frameHook) g_frameHook(*this);
}

void CGameMode::ReturnToLogin(const std::string& notice) {
    if (!m_isRunning) return;
    tal::Logf("game: %s", notice.c_str());
    connection_.Disconnect();
    tal::GetLoginSession().notice = notice;
    GetModeMgr().Switch(0, "");
    m_isRunning = 0;
}
