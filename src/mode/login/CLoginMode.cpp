/*
 * Drives the client from the login screen through server and character choice to the hand-over to
 * the map server. Each frame handles input, then the network, then drawing; user actions send a
 * packet and move to a waiting state, and Dispatch reads the answer and moves on through
 * OnChangeState, which also swaps the windows. One connection serves the account and character
 * servers in turn, and the login ids, chosen servers and character are kept in the shared
 * LoginSession. Errors end in Fail, which drops the connection and returns to the account login.
 * OnCharacterChosen must fill the session before it enters kHandOver, because the stored settings
 * are loaded from it.
 */
#include "mode/login/CLoginMode.h"

#include "3dlib/renderer/CRenderer.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "app/ClientInfo.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/ShellHost.h"
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataMgr.h"
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataMgr.h"
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "foundation/CAES.h"
#include "foundation/FrameTimer.h"
#include "foundation/Log.h"
#include "foundation/SecureZero.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "network/SecondPassword.h"
#include "platform/Clock.h"
#include "platform/Socket.h"
#include "platform/Thread.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

using namespace tal::net;

namespace {

// The id is little-endian: the bytes 0x21 0x01 give 0x0121. The packet must hold at least two
// bytes.
uint16_t IdOf(const uint8_t* packet) { return static_cast<uint16_t>(packet[0] | (packet[1] << 8)); }

// The services whose login screen is composed of tiles and strips; the
// others show only the wallpaper.
bool ComposesLoginBackground(int serviceType) {
    // Service types not listed here, such as 2, 6 or 13, get the wallpaper alone.
    for (int t : {0, 1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 20})
        if (t == serviceType) return true;
    return false;
}

}  // namespace

namespace {
CLoginMode* g_current = nullptr;
// Added to the client type in RequestLogin when the client was started with the "pc" word.
constexpr uint8_t kPcClientTypeStep = 10;
// The windows ShowWindowsOf closes when they don't belong to the new state. A login window missing
// from this list would stay open across state changes.
constexpr int kLoginWindowIds[] = {3, 180, 2, 277, 278, 4, 127, 128, 16, 20};
// Where the name starts in a raw character record; OnRenameAnswer writes the new name there
// directly.
constexpr size_t kRecordNameOffset = 88;
}  // namespace

// Null while no login mode exists.
CLoginMode* CLoginMode::Current() { return g_current; }

// The connection is held by reference and must outlive the mode. The buffer has the largest packet
// size, so it needs no growing while packets are received.
CLoginMode::CLoginMode(CConnection& connection)
    : connection_(connection), buffer_(CConnection::kMaxPacketLength) {
    g_current = this;
    ResetSecondPassword();
}

CLoginMode::~CLoginMode() {
    ForgetDeleteConfirmation();
    // Cleared only if it still points here, since a login mode constructed later may already have
    // taken the place. The second-password connection below is checked in the same way.
    if (g_current == this) g_current = nullptr;
    if (tal::net::GetSecondPwdValues().connection == &connection_) tal::net::GetSecondPwdValues().connection = nullptr;
}

const uint8_t* CLoginMode::CharacterRecordOfSlot(int slot) const {
    // Slots are stored as one byte. Without this test the cast below would turn slot 256 into 0
    // and return the wrong character.
    if (slot < 0 || slot > 255) return nullptr;
    // Byte 118 of a raw record is its slot. The pointer returned leads into characterRecords, so
    // it goes stale when the list is refilled or a record is added or erased.
    for (const auto& record : characterRecords)
        if (record[118] == static_cast<uint8_t>(slot)) return record.data();
    return nullptr;
}

void CLoginMode::ShowMakeCharacter(int slot) {
    // Requests from any other state are ignored, for instance while an answer from the server is
    // still awaited.
    if (m_subState != kCharSelect) return;
    selectedSlot = slot;
    OnChangeState(kMakeChar);
}

void CLoginMode::ShowWindowsOf(int state) {
    // Stays -1 for states without a window of their own, and for the -1 that Exit passes; then the
    // login windows are closed and none is opened.
    int wanted = -1;
    switch (state) {
        case kAccountLogin:
        case kAwaitAccount: wanted = 3; break;
        case kServerList:
        case kAwaitCharList: wanted = 2; break;
        case kCharSelect:
        case kSecondPassword:
        // Waiting shows the character list, even after the creation window sent its request. A
        // refusal then brings window 278 back through kMakeChar.
        case kAwaitChar: wanted = 277; break;
        case kMakeChar: wanted = 278; break;
        case kUServerCharSelect: wanted = 127; break;
        case kTerms: wanted = kTermsWindow; break;
        default: break;
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (int id : kLoginWindowIds)
        if (id != wanted && windows.GetWindow(id)) windows.DeleteWindow(id);
    // The keypads belong to the second password alone, so every other state closes them.
    if (state != kSecondPassword)
        for (int keypad : {199, 200}) CloseKeypad(keypad);
    if (wanted < 0) return;
    // A window that is already open is only redrawn and not made anew, so going from kAccountLogin
    // to kAwaitAccount keeps the same login window.
    if (UIWindow* open = windows.GetWindow(wanted))
        open->Invalidate();
    else if (wanted == kTermsWindow)
        ShowTermsWindow();
    else
        windows.MakeWindow(wanted);
}

void CLoginMode::Init(const char*) {
    // A wait in a battleground queue does not outlive the session.
    if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) {
        queues->waiting = 0;
        queues->current = nullptr;
    }
    tal::LoginSession& session = tal::GetLoginSession();
    // The notice is moved out of the session, so a message left by the last session is shown once
    // and not again at the next login.
    message = session.notice;
    session.notice.clear();
    RequestFadeIn();
    ResetFrameTimer();
    if (GetClientInfoNode()) ReadConnection(0);
    if (session.returnToCharSelect) {
        // The flag is taken back before connecting, so a failed attempt isn't repeated the next
        // time this mode starts.
        session.returnToCharSelect = false;
        // Back from the game, the character server is reached with the ids kept in the session,
        // without account login or server list. If it can't be reached, Fail has already run and
        // the code goes on below to the replay or start state.
        if (Connect(session.charServer.ip, session.charServer.port, 2)) {
            Send(BuildCharServerLogin({session.accountId, session.loginId1, session.loginId2, session.sex}));
            // The character server first sends four bare bytes outside the packet framing.
            // PollNetwork takes them off before it reads packets.
            awaitAccountId_ = true;
            OnChangeState(kAwaitCharList);
            return;
        }
    }
    // A client started for replays offers its replay files instead of a login.
    if (GetLaunchArguments().replay) {
        OnChangeState(kReplaySelect);
        return;
    }
    OnChangeState(kStart);
    // The launcher's token stands in for the password: the login starts at once.
    LaunchArguments& args = GetLaunchArguments();
    // The token is tried once per mode object; after a refusal the player gets the ordinary login
    // window.
    if (args.launcherTokenPresent && !args.launcherToken.empty() && !launcherTokenUsed_) {
        launcherTokenUsed_ = true;
        PrepareNewLogin();
        // A copy, because RequestLogin wipes the password it is given and the launch arguments
        // should keep theirs.
        std::string token = args.launcherToken;
        RequestLogin(args.launcherAccount, token);
    }
}

// Loops frame by frame until the mode is told to stop or the program to quit, then fades the
// screen out before returning.
int CLoginMode::Run() {
    while (m_isRunning && !IsQuitRequested()) OnUpdate();
    FadeOut(0);
    return 0;
}

void CLoginMode::Exit() {
    ShowWindowsOf(-1);
    // The map server is the game mode's; what stays open here is ours.
    if (m_subState != kHandOver && connected_) connection_.Disconnect();
    // Cleared even on a hand-over, where the connection itself is left alone for the game mode.
    connected_ = false;
}

// One frame. Input and windows come first, then the network, then drawing, so a state change
// caused by a packet is already visible in the same frame.
void CLoginMode::OnUpdate() {
    PumpWindowMessages();
    GetMouse().Update();
    tal::GetShellHost().OnFrame();
    // The start screen lasts until the first frame is up; then the login window.
    if (m_subState == kStart && GetElapsedFrames() > 0) LeaveStartScreen();
    UIWindowMgr::GetInstance().ProcessInput();
    UIWindowMgr::GetInstance().ProcessWindows();
    PollNetwork();
    if (GetElapsedFrames() > 0 && g_renderer) {
        g_renderer->ClearBackground(true);
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // The background has to be drawn before the windows, or it would cover them.
        if (ComposesLoginBackground(GetClientInfo().serviceType)) windows.DrawLoginBackground();
        if (m_subState == kStart) windows.ResetFrameState();
        windows.Draw();
        windows.DrawMaskText();
        ExpireBalloonText();
        FinishFrame();
    }
    // Gives up the processor for a moment, so that the loop doesn't keep a core busy.
    tal::platform::Sleep(1);
}

// The state is stored first, then the windows follow, then the work tied to the new state. Calling
// it with the current state is allowed and repeats that work, as OnRenameAnswer does to refresh
// the list. With showWindows off the states run without their windows.
void CLoginMode::OnChangeState(int state) {
    m_subState = state;
    m_subStateCount = 0;
    if (showWindows) ShowWindowsOf(state);
    if (state == kSecondPassword) EnterSecondPasswordState();
    if (state == kAccountLogin) PrepareNewLogin();
    if (state == kAwaitCharList) LoadLinkedSettings(false);
    // The character's settings are looked up by session.charId, so that must be set before this
    // state is entered; OnCharacterChosen sees to it.
    if (state == kHandOver) LoadLinkedSettings(true);
    if (state == kAwaitCharList) tal::GetGameStateHost().ClearPlayerNames();
    if (state == kReplaySelect && showWindows) EnterReplaySelect();
    // Back at the character list, the last character's quests are gone.
    if (state == kCharSelect) tal::GetGameStateHost().ClearQuestList();
    if (state == kCharSelect) tal::GetGameStateHost().ClearMailLists();
    // The news beside the program, once a session, over the first character list.
    if (state == kCharSelect && showWindows && !noticeOpened_ && UIWindowMgr::HasWindowClass(93)) {
        // Set before the window is made, so later returns to the list in this mode don't open it
        // again.
        noticeOpened_ = true;
        UIWindowMgr::GetInstance().MakeWindow(93);
    }
    // Starts the clock for the answer. PollNetwork gives up once a waiting state has lasted longer
    // than kAnswerTimeoutMs.
    if (state == kAwaitAccount || state == kAwaitCharList || state == kAwaitChar) askedAt_ = tal::platform::TimeGetTime();
    // The character server is asked after the server choice and on each
    // return to the character list: the last session's booking rows go.
    if (state == kAwaitCharList) tal::GetGameStateHost().ResetPartyBookingList();
}

// What the login screen does for each new login; a launcher's token, which
// passes that screen by, needs it as well (the web addresses among it).
void CLoginMode::PrepareNewLogin() {
    ResetLinkedSettings();
    tal::GetGameStateHost().ClearGuildsAtLogin();
    tal::GetGameStateHost().ResetMerchantStoreBackup();
}

// Each login starts from nothing stored: the settings of the last account go.
void CLoginMode::ResetLinkedSettings() {
    // Either manager may be absent; its reset is then skipped.
    if (CAccountLinkedUserDataMgr* account = CAccountLinkedUserDataMgr::GetInstance()) account->Reset();
    if (CCharacterLinkedUserDataMgr* character = CCharacterLinkedUserDataMgr::GetInstance()) character->Reset();
}

// The account's settings once the server is chosen (again on each return to
// the character list, which posts nothing while they stay loaded); the
// character's when it goes to the map server.
void CLoginMode::LoadLinkedSettings(bool character) {
    const tal::LoginSession& session = tal::GetLoginSession();
    // SelectServer stores this name before it connects, so it is set by the time kAwaitCharList
    // asks for the account's settings.
    const std::string& world = GetGameState().m_serverName;
    if (!character) {
        if (CAccountLinkedUserDataMgr* account = CAccountLinkedUserDataMgr::GetInstance())
            account->Load(session.accountId, world);
        return;
    }
    if (CCharacterLinkedUserDataMgr* linked = CCharacterLinkedUserDataMgr::GetInstance())
        linked->Load(session.accountId, session.charId, world);
}

bool CLoginMode::Connect(const std::string& ip, int port, int sequenceRestart) {
    // The object holds one connection at a time, so an open one is closed before the next server
    // is called.
    if (connected_) connection_.Disconnect();
    connected_ = connection_.Connect({ip, port, ""});
    if (!connected_) {
        // Fail has already put the mode back to the account login when false is returned, so
        // callers just leave.
        Fail("Cannot connect to the server.");
        return false;
    }
    // Zero leaves the packet id sequence alone, as for the account server; the character server
    // connections pass 2 to restart it.
    if (sequenceRestart != 0)
        if (CPacketIdSequence* sequence = CPacketIdSequence::GetInstance()) sequence->Next(sequenceRestart);
    // Counted from the connection, so the first keep-alive goes out a full interval later and not
    // at once.
    lastKeepAlive_ = tal::platform::TimeGetTime();
    return true;
}

void CLoginMode::Send(const std::vector<uint8_t>& packet) {
    connection_.Send(static_cast<int>(packet.size()), packet.data());
}

// The password is taken by reference and is empty afterwards, whether or not the login goes out. A
// caller who needs it again must pass a copy.
bool CLoginMode::RequestLogin(const std::string& account, std::string& password) {
    AccountLogin login;
    login.version = kClientVersion;
    login.account = account;
    // Clients started with the "pc" word announce themselves by their type.
    if (GetLaunchArguments().pcFlag) login.clientType += kPcClientTypeStep;
    // Zero-filled, so a short password is padded with zeros; one longer than kPasswordField is cut
    // off at that length.
    uint8_t field[kPasswordField] = {};
    std::memcpy(field, password.data(), std::min(password.size(), kPasswordField));
    // Overwritten before it is cleared, because clear only resets the length and would leave the
    // characters in memory.
    tal::SecureZero(password.data(), password.size());
    password.clear();
    // The result is kept until the plain field has been wiped, so the wipe also happens when
    // encryption fails.
    const bool enciphered = AesEncryptBlock24(field, login.password.data(), kPasswordField);
    tal::SecureZero(field, sizeof field);
    if (!enciphered) {
        Fail("The password cannot be sent.");
        return false;
    }
    const ClientInfo& info = GetClientInfo();
    // A port that isn't a number becomes 0 through atoi.
    if (!Connect(info.address, std::atoi(info.port.c_str()), 0)) return false;
    std::vector<uint8_t> packet = BuildAccountLogin(login);
    Send(packet);
    // The built packet and the encrypted field are wiped too, once Send has been called with them.
    tal::SecureZero(packet.data(), packet.size());
    tal::SecureZero(login.password.data(), login.password.size());
    message.clear();
    OnChangeState(kAwaitAccount);
    return true;
}

bool CLoginMode::SelectServer(size_t index) {
    // Guards against a choice made in another state and against an index beyond the list, such as
    // any index when the list is empty.
    if (m_subState != kServerList || index >= servers.size()) return false;
    tal::LoginSession& session = tal::GetLoginSession();
    // Kept in the session so that Init can go straight back to this server when the player returns
    // from the game.
    session.charServer = {tal::DottedIp(servers[index].ip), servers[index].port, ""};
    // The world the account's and characters' stored settings are filed under.
    GetGameState().m_serverName = servers[index].name;
    if (!Connect(session.charServer.ip, session.charServer.port, 2)) return false;
    // What was held for the second password belongs to the previous server connection, so it is
    // dropped before the new login is sent.
    ResetSecondPassword();
    Send(BuildCharServerLogin({session.accountId, session.loginId1, session.loginId2, session.sex}));
    awaitAccountId_ = true;
    OnChangeState(kAwaitCharList);
    return true;
}

void CLoginMode::PickLanguage(bool firstLanguage) {
    UIWindowMgr::GetInstance().m_loginFirstLanguage = firstLanguage ? 1 : 0;
}

bool CLoginMode::SelectCharacter(int slot) {
    // Message 8 looks the slot up among the records; an empty slot ends the request before
    // anything is sent.
    if (m_subState != kCharSelect || !SendMsg(8, slot, 0, 0, 0)) return false;
    selectedSlot = slot;
    Send(BuildByteCommand(tal::net::kCharSelect, static_cast<uint8_t>(slot)));
    OnChangeState(kAwaitChar);
    return true;
}

bool CLoginMode::MakeCharacter(const CharMake& make) {
    // Creation is accepted from the list as well as from the creation window.
    if (m_subState != kCharSelect && m_subState != kMakeChar) return false;
    Send(BuildCharMake(make));
    OnChangeState(kAwaitChar);
    return true;
}

void CLoginMode::ForgetDeleteConfirmation() {
    // The bytes are overwritten before clear, which by itself would leave them in memory.
    tal::SecureZero(deleteConfirmation_.data(), deleteConfirmation_.size());
    deleteConfirmation_.clear();
}

bool CLoginMode::DeleteCharacter(uint32_t charId) {
    if (m_subState != kCharSelect) return false;
    std::vector<uint8_t> packet = BuildCharDelete(charId, deleteConfirmation_);
    // Forgotten once the packet is built, so each deletion needs its confirmation handed over
    // again through message 10012.
    ForgetDeleteConfirmation();
    Send(packet);
    tal::SecureZero(packet.data(), packet.size());
    OnChangeState(kAwaitChar);
    return true;
}

// Everything tied to the old connection is reset before the state changes, so the login window
// opens on a clean start. An empty text returns without showing an error.
void CLoginMode::BackToLogin(const std::string& text) {
    if (connected_) connection_.Disconnect();
    connected_ = false;
    awaitAccountId_ = false;
    servers.clear();
    characterRecords.clear();
    message = text;
    OnChangeState(kAccountLogin);
}

// The common way out for errors: the text is logged and becomes the message on the login screen.
// The state has changed when it returns, so callers should stop what they were doing.
void CLoginMode::Fail(const std::string& text) {
    tal::Logf("login: %s", text.c_str());
    BackToLogin(text);
}

int CLoginMode::SendMsg(int msg, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4) {
    switch (msg) {
        case 8: {
            // a2, when given, receives the record itself.
            const uint8_t* record = CharacterRecordOfSlot(static_cast<int>(a1));
            // The slot's record pointer is stored even when it is null, so the caller's variable
            // is always written. The return value tells whether the slot is taken.
            if (a2) *reinterpret_cast<const uint8_t**>(a2) = record;
            return record ? 1 : 0;
        }
        case 10011:
            BackToLogin(std::string());
            return 0;
        case 10013:
            ForgetDeleteConfirmation();
            return 0;
        case 10012:
            // The old confirmation is wiped before the new one is stored. A null a1 therefore just
            // clears it; otherwise a1 must point to a zero-terminated string.
            ForgetDeleteConfirmation();
            if (a1) deleteConfirmation_ = reinterpret_cast<const char*>(a1);
            return 0;
        case 10027:
            return StartReplay() ? 1 : 0;
        case kMsgTermsAnswer:
            return OnTermsAnswer(static_cast<int>(a2));
        case kMsgAgreedOnAsking:
            return OnTermsAnswer(kAgreeButton);
        default:
            return CMode::SendMsg(msg, a1, a2, a3, a4);
    }
}

void CLoginMode::PollNetwork() {
    if (!connected_) return;
    if (!connection_.Poll()) {
        // Marked closed before Fail, so that BackToLogin doesn't disconnect a second time.
        connected_ = false;
        if (m_subState != kHandOver) Fail("The server closed the connection.");
        return;
    }
    uint8_t accountId[4];
    // Fewer than four bytes leave the flag set and the read is tried again in the next frame;
    // until then no packets are taken.
    if (awaitAccountId_ && connection_.Recv(accountId, 4, true) == 4) awaitAccountId_ = false;
    int32_t length = 0;
    // All conditions are tested again for each packet, because Dispatch may disconnect or hand
    // over. What is left in the stream then no longer belongs to this state.
    while (!awaitAccountId_ && connected_ && m_subState != kHandOver && connection_.RecvPacket(buffer_.data(), &length)) {
        Dispatch(buffer_.data(), length);
        ++packetsHandled;
    }
    // A length the framing cannot take dropped the rest of the stream: what
    // comes after it has no known start.
    if (connected_ && m_subState != kHandOver && connection_.GetErrorFlag()) {
        connection_.ClearBuffers();
        return Fail("The server sent something this client does not understand.");
    }
    const uint32_t now = tal::platform::TimeGetTime();
    // A packet handled above may have closed the connection, as kAccountAccept does; then there is
    // nothing to keep alive or wait for.
    if (!connected_) return;
    // Also while the account id has not come: a server that never sends it
    // is one that does not answer.
    if (now - lastKeepAlive_ >= kKeepAliveMs) {
        // The unsigned difference tested above survives the wrap of the millisecond clock: from
        // 4294967000 to 704 it is still 1000.
        lastKeepAlive_ = now;
        Send(BuildU32Command(kLoginKeepAlive, tal::GetLoginSession().accountId));
    }
    // Only states that await an answer can time out; a player may stay on the server or character
    // list for as long as the connection holds.
    if ((m_subState == kAwaitAccount || m_subState == kAwaitCharList || m_subState == kAwaitChar) &&
        now - askedAt_ > kAnswerTimeoutMs)
        Fail("The server does not answer.");
}

void CLoginMode::Dispatch(const uint8_t* packet, int length) {
    const uint16_t id = IdOf(packet);
    tal::LoginSession& session = tal::GetLoginSession();
    bool ok = false;
    // A second-password packet that is handled ends here. One that doesn't read goes on into the
    // switch with ok still false.
    if (tal::net::IsSecondPwdPacket(id)) {
        if ((ok = HandleSecondPassword(packet, length))) return;
    }
    // Each case puts its reader's result into ok. If the packet doesn't read, break leads to the
    // common end below, which drops the connection; a packet that was handled returns.
    switch (id) {
        case kAccountAccept: {
            AccountAccept accept;
            if (!(ok = ReadAccountAccept(packet, length, accept))) break;
            session.accountId = accept.accountId;
            session.loginId1 = accept.loginId1;
            session.loginId2 = accept.loginId2;
            session.sex = accept.sex;
            // Who the web services hear from from now on: the account and its token of this login.
            GetGameState().m_identity.accountId = accept.accountId;
            GetGameState().SetAuthToken(accept.webToken);
            // The game state has been given the token, so the local copy is wiped.
            tal::SecureZero(accept.webToken.data(), accept.webToken.size());
            servers = accept.servers;
            // The account server's part is over. SelectServer opens a new connection when a server
            // is picked, and until then none is held.
            connection_.Disconnect();
            connected_ = false;
            if (servers.empty()) return Fail("No server is open now.");
            OnChangeState(kServerList);
            return;
        }
        case kAccountRefuse: {
            uint8_t code = 0;
            std::string text;
            if (!(ok = ReadAccountRefuse(packet, length, code, text))) break;
            return Fail(code == kRefuseWrongPassword || code == kRefuseUnknownAccount
                            ? "The account name or the password is wrong."
                            : code == kRefuseOutdated ? "This client is too old for the server."
                                                      : "The server refused the login.");
        }
        case kCharList: {
            CharList list;
            // The raw records go directly into characterRecords, the list the other handlers
            // search by slot or character id.
            if (!(ok = ReadCharList(packet, length, list, &characterRecords))) break;
            maxSlots = list.maxSlots;
            GetGameState().m_looks.characterCount = static_cast<int32_t>(characterRecords.size());
            OnChangeState(list.keepChoice == 1 ? kUServerCharSelect : kCharSelect);
            return;
        }
        case kRenameAnswer: {
            uint32_t result = 0;
            if (!(ok = ReadU32Command(packet, length, kRenameAnswer, result))) break;
            return OnRenameAnswer(result);
        }
        case kCharRefuse: {
            uint8_t code = 0;
            if (!(ok = ReadByteCommand(packet, length, kCharRefuse, code))) break;
            // The same packet means two things: before the list has come, the login itself was
            // refused; after it, only the chosen character, and the player returns to the list.
            if (m_subState == kAwaitCharList) return Fail("The character server refused the login.");
            message = "That character cannot play now.";
            OnChangeState(kCharSelect);
            return;
        }
        case kCharMade: {
            CharacterRecord record;
            // The raw bytes are what is kept; the parsed record serves only for reading the
            // packet.
            std::array<uint8_t, kCharacterRecordSize> raw{};
            if (!(ok = ReadCharMade(packet, length, record, raw.data()))) break;
            // A slot holds one character: a repeated notice replaces, never piles up.
            auto same = std::find_if(characterRecords.begin(), characterRecords.end(),
                                     [&](const auto& r) { return r[118] == raw[118]; });
            if (same != characterRecords.end())
                *same = raw;
            else
                characterRecords.push_back(raw);
            message.clear();
            OnChangeState(kCharSelect);
            return;
        }
        case kCharMakeRefuse: {
            uint8_t code = 0;
            if (!(ok = ReadByteCommand(packet, length, kCharMakeRefuse, code))) break;
            // Code 0 is a taken name and code 1 an unusable one; any other code is reported as a
            // problem with the slot.
            message = code == 0 ? "That name is taken." : code == 1 ? "That name cannot be used."
                                                                    : "That slot cannot take a character.";
            OnChangeState(kMakeChar);
            return;
        }
        case kCharDeleted:
            // The packet is nothing but its id, so any other length counts as unreadable.
            ok = length == 2;
            if (!ok) break;
            // The answer doesn't say which character went, so the record of selectedSlot is
            // removed. With -1, meaning no slot is chosen, the list stays as it is.
            if (selectedSlot >= 0)
                characterRecords.erase(std::remove_if(characterRecords.begin(), characterRecords.end(),
                                                      [&](const auto& r) { return r[118] == selectedSlot; }),
                                       characterRecords.end());
            OnChangeState(kCharSelect);
            return;
        case kCharDeleteRefuse: {
            uint8_t code = 0;
            if (!(ok = ReadByteCommand(packet, length, kCharDeleteRefuse, code))) break;
            message = "The character was not deleted.";
            OnChangeState(kCharSelect);
            return;
        }
        case kCharChosen: {
            CharChosen chosen;
            if (!(ok = ReadCharChosen(packet, length, chosen))) break;
            return OnCharacterChosen(chosen);
        }
        default:
            break;
    }
    // An id this mode has no handler for, or a packet that does not read: the
    // rest of the stream cannot be trusted.
    tal::Logf("login: %s packet 0x%04X (%d bytes) ends the connection", ok ? "unexpected" : "bad", id, length);
    // Emptied first, so that no leftover bytes are read as packets.
    connection_.ClearBuffers();
    Fail("The server sent something this client does not understand.");
}

void CLoginMode::OnRenameAnswer(uint32_t result) {
    // A reference into the game state, where the requested id and name wait, because the answer
    // carries only a result.
    PendingRename& pending = GetGameState().m_identity.pendingRename;
    if (result == 0) {
        for (auto& record : characterRecords) {
            if (ParseCharacterRecord(record.data()).charId != static_cast<int32_t>(pending.charId)) continue;
            // The name is written over the raw record at its offset, so the list shows it without
            // being fetched again. The pending name must fit the record's name field.
            std::copy(pending.name.begin(), pending.name.end(), record.begin() + kRecordNameOffset);
        }
        message = "The character was renamed.";
    } else {
        message = "The name was not changed.";
    }
    // Reset after either result, but only now, since the loop above still reads it.
    pending = PendingRename{};
    // Entering the same state again redraws the list with the new name; in other states the player
    // isn't moved.
    if (m_subState == kCharSelect) OnChangeState(kCharSelect);
}

void CLoginMode::OnCharacterChosen(const CharChosen& chosen) {
    tal::LoginSession& session = tal::GetLoginSession();
    const std::array<uint8_t, kCharacterRecordSize>* picked = nullptr;
    for (const auto& record : characterRecords)
        if (ParseCharacterRecord(record.data()).charId == static_cast<int32_t>(chosen.charId)) picked = &record;
    // An id without a record would leave nothing to fill the game state from, so this ends the
    // login.
    if (!picked) return Fail("The server chose a character that is not in the list.");
    const CharacterRecord record = ParseCharacterRecord(picked->data());
    FillGameState(record);
    // A character chosen again starts with the inventory's personal tab in its own order.
    GetGameState().m_inventoryFlags.personalTabSorted = 0;
    // Must be set before kHandOver below, which loads the character's stored settings by this id.
    session.charId = chosen.charId;
    session.charSlot = record.slot;
    // The character's shortcut bar as this computer last kept it.
    UIWindowMgr::GetInstance().LoadShortcutItems(session.charSlot);
    session.mapServer = {tal::DottedIp(chosen.ip), chosen.port, ""};
    std::string map = chosen.mapName;
    // Cuts from the last dot on, so "field.gat" becomes "field"; a name without a dot stays whole.
    if (const size_t dot = map.rfind('.'); dot != std::string::npos) map.erase(dot);
    session.mapName = map;
    // The character server is finished with. The connection is closed here so that the game mode
    // can use it for the map server.
    connection_.Disconnect();
    connected_ = false;
    // The hand-over state comes before the switch: Exit reads it to know that the connection is no
    // longer the login's to close.
    OnChangeState(kHandOver);
    GetModeMgr().Switch(1, map.c_str());
}

// Copies the chosen character's identity and looks into the shared game state, so that the game
// mode finds them before the map server has sent anything.
void CLoginMode::FillGameState(const CharacterRecord& r) {
    CGameState& state = GetGameState();
    state.m_identity.accountId = tal::GetLoginSession().accountId;
    state.m_identity.characterId = static_cast<uint32_t>(r.charId);
    OwnLooks& own = state.m_looks.own;
    own.hairStyle = r.hairStyle;
    // The list runs bottom, top, middle; swapping two entries would put headgear in the wrong
    // place.
    own.headgear = {r.headBottom, r.headTop, r.headMid};
    own.shieldViewId = r.shield;
    // Jobs 4001 to 4007 get palette 1 when the record has no clothes colour: job 4003 with colour
    // 0 gives 1, while job 4008 with colour 0 keeps 0.
    own.bodyPalette = (r.job >= 4001 && r.job <= 4007 && r.clothesColour < 1) ? 1 : r.clothesColour;
    own.hairPalette = r.hairColour;
    own.robe = r.robe;
    own.bodyViewId2 = r.bodyCostume;
    // Both hands start empty here, so nothing of a character played earlier carries over.
    own.weaponViewId = 0;
    own.leftHandViewId = 0;
    state.SetCharName(r.name.c_str());
    state.SetJob(r.job);
    state.SetSex(r.sex);
}
