/*
 * Answers the script, game-state, ground-grid and texture-size queries by passing them to the game
 * mode and the objects it holds. The current mode is fetched anew on each call that needs it, and
 * without one requests are dropped and queries return an empty, null or false result. The
 * chat-command toggles go through static functions of CGameMode and need no current mode.
 */
#include "mode/game/GameModeHosts.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "mode/game/CGameMode.h"
#include "resource/C3dAttr.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CView.h"
#include "world/CWorld.h"

namespace tal {

int GameModeLuaHost::GetCmdOnOffValue(const std::string& command) {
    const int32_t* variable = CGameMode::GetCmdOnOff(command).second;
    // Only the low byte is reported, so a stored 257 reads as 1 and 256 as 0. Results lie in 0 to
    // 255, which leaves -1 free to mean an unknown command.
    return variable ? (*variable & 0xFF) : -1;
}

void GameModeLuaHost::SetCmdOnOff(const std::string& command, int value) { CGameMode::SetCmdOnOff(command, value); }

bool GameModeStateHost::IsMinEffectOn() { return CGameMode::IsMinEffectOn(); }

bool GameModeStateHost::IsEffectOn() { return CGameMode::IsEffectOn(); }

bool GameModeStateHost::IsSpriteMableOn() { return CGameMode::IsSpriteMableOn(); }
std::vector<CmdOnOffView> GameModeStateHost::GetCmdOnOffList() {
    std::vector<CmdOnOffView> list;
    for (const CGameMode::CmdOnOffEntry& entry : CGameMode::GetCmdOnOffList())
        list.push_back({entry.text, entry.id, entry.value});
    return list;
}

bool GameModeStateHost::IsMonsterSnapOnNoSkill() { return CGameMode::IsMonsterSnapOnNoSkill(); }

void GameModeStateHost::RefreshStatusDisplay() {
    if (CGameMode* mode = GetGameMode()) mode->RefreshStatusDisplay();
}

void GameModeStateHost::SetChatText(const std::string& text) { UIWindowMgr::GetInstance().SetChatText(text); }

void GameModeStateHost::WhisperGreeting(const std::string& name) {
    // Only the game mode whispers; the greeting runs while it is current.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Message 11 carries just the name, so the chat text is put in place before it is sent. The
    // name travels as a raw pointer into the caller's string. The pending greetings are raised
    // even when there is no game mode to send to.
    windows.m_pendingWhisperText = windows.m_chatText;
    if (CMode* mode = GetGameMode()) mode->SendMsg(11, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    CGameMode::RaisePendingGreetings();
}

void GameModeStateHost::RequestStatUp(int statCode, int amount) {
    if (CGameMode* mode = GetGameMode()) mode->SendMsg(30, statCode, amount, 0, 0);
}

void GameModeStateHost::RequestFriendDeletion(uint32_t accountId, uint32_t characterId) {
    // The casts keep the bits, not the value: an id of 4000000000 travels as -294967296 and must
    // be cast back to unsigned to be read.
    if (CGameMode* mode = GetGameMode())
        mode->SendMsg(176, static_cast<int>(accountId), static_cast<int>(characterId), 0, 0);
}

std::string GameModeStateHost::GetActorName(uint32_t actorId) {
    CGameMode* mode = GetGameMode();
    return mode ? mode->GetActorName(actorId) : std::string();
}

// The leading :: picks the free function; without it this method would call itself without end.
std::string GameModeStateHost::GetPlayerName(uint32_t characterId) { return ::GetPlayerName(characterId); }

void GameModeStateHost::ClearPlayerNames() {
    if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstancePtr()) names->ClearAll();
}

const Matrix* GameModeGroundGrid::ViewMatrix() const {
    CGameMode* mode = GetGameMode();
    // The pointer leads into the view itself, so it holds only as long as that view does.
    return mode && mode->view ? &mode->view->viewMatrix : nullptr;
}

bool GameModeGroundGrid::GroundHeight(float x, float z, float& height) const {
    CGameMode* mode = GetGameMode();
    // Each link from mode to attribute grid may be missing; height is then left as it was.
    if (!mode || !mode->world || !mode->world->attr) return false;
    height = mode->world->attr->GetHeight(x, z);
    return true;
}

bool GameModeVideoSize(const char* name, uint32_t& width, uint32_t& height) {
    CGameMode* mode = GetGameMode();
    if (!name || !mode || !mode->world || !mode->world->videoTextures) return false;
    const CVideoTextureMgr::Entry* video = mode->world->videoTextures->Get(name, 1);
    // A size of zero or less counts as failure, tested before the casts because a negative number
    // would turn into a huge unsigned one. Width and height are written only on success.
    if (!video || video->video.Width() <= 0 || video->video.Height() <= 0) return false;
    width = static_cast<uint32_t>(video->video.Width());
    height = static_cast<uint32_t>(video->video.Height());
    return true;
}

}  // namespace tal
