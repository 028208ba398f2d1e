/*
 * Gives the game state a host it can call at any time, even when no higher subsystem has installed
 * one. Nearly all base methods do nothing or return a neutral value such as 0, false, null or an
 * empty string, so callers need no check for a missing host. The exceptions are the map-property
 * methods, which work on the CMapPropertyMgr singleton when it exists, and SendPacket, which uses
 * the program's connection. SetGameStateHost stores the pointer and GetGameStateHost looks at it
 * on each call, so a derived host takes over from the next call on and overrides only what it can
 * serve.
 */
#include "gamestate/GameStateHost.h"

#include "gamestate/CMapPropertyMgr.h"
#include "network/CConnection.h"

namespace tal {
namespace {

// Not owned: nothing here deletes the host. Null means that the base host answers.
GameStateHost* g_host = nullptr;

}  // namespace

// True because having no manager to make counts as success; false is kept for a creation that
// failed.
bool GameStateHost::CreateUserHotkeyMgr() { return true; }
bool GameStateHost::CreateBarterMarketItemMgr() { return true; }
bool GameStateHost::CreateExpandedBarterMarketItemMgr() { return true; }
void GameStateHost::DestroyUserHotkeyMgr() {}
void GameStateHost::DestroyBarterMarketItemMgrs() {}
// No tip-box pages exist until the common windows install their host.
bool GameStateHost::CreateTipBoxPages() { return false; }
void GameStateHost::DestroyTipBoxPages() {}
void GameStateHost::ClearMapProperties() {
    // Without a manager there are no properties to forget, so the call is simply skipped.
    if (CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance()) properties->Clear();
}
bool GameStateHost::IsGameModeRunning() { return false; }
void GameStateHost::DropPartyMark(uint32_t) {}
int GameStateHost::GetServiceType() { return 0; }
int GameStateHost::GetServerType() { return 0; }
std::string GameStateHost::GetServerKindWord() { return {}; }
// The name comes back unchanged rather than empty, so a caller can still open the plain file when
// no language layer is present.
std::string GameStateHost::LocalizePath(const std::string& path) { return path; }
void GameStateHost::LoadMannerWords(const std::string&) {}
void GameStateHost::SetMapProperty(int row, int column, int value) {
    // Writes to the same singleton that GetMapProperty reads and ClearMapProperties empties. A
    // value set while no manager exists is dropped, not kept for later.
    if (CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance()) properties->SetProperty(row, column, value);
}
void GameStateHost::LoadPartyBookingMapList(CLuaMgr&) {}
void GameStateHost::ResetPartyBookingList() {}
void GameStateHost::ResetMerchantStoreBackup() {}
void GameStateHost::LoadNavigationData(CLuaMgr&) {}
void GameStateHost::LoadWorldViewData(CLuaMgr&) {}
// 0 is the "none found" answer, so a caller that tests it has no window to close.
uint64_t GameStateHost::FindOtherProgramWindow(const std::string&) { return 0; }
void GameStateHost::CloseOtherProgramWindow(uint64_t) {}
// Every window counts as closed, which agrees with the window messages below being dropped.
bool GameStateHost::IsWindowOpen(int) { return false; }
void GameStateHost::SendWindowMsg(int, int) {}
void GameStateHost::InvalidateWindow(int) {}
void GameStateHost::DeleteWindow(int) {}
void GameStateHost::RefreshStatusDisplay() {}
void GameStateHost::RedrawSkillWindows() {}
void GameStateHost::RedrawHomunSkillWindows() {}
void GameStateHost::RedrawMercSkillWindows() {}
void GameStateHost::PlayWave(const std::string&) {}
bool GameStateHost::IsMinEffectOn() { return false; }
// Unlike the two toggles around it, this one is on by default, so effects are not held back when
// no host is installed.
bool GameStateHost::IsEffectOn() { return true; }
bool GameStateHost::IsSpriteMableOn() { return false; }
std::vector<CmdOnOffView> GameStateHost::GetCmdOnOffList() { return {}; }
int GameStateHost::AnnounceShortcutSlot(int, int) { return 0; }
void GameStateHost::RemoveCooldownSlot(uint32_t, int, bool) {}
// 0 stands for "no player actor", the same answer a running host gives outside the game mode.
uint32_t GameStateHost::GetPlayerActorId() { return 0; }
bool GameStateHost::IsAdminAccount(uint32_t) { return false; }
CGameActor* GameStateHost::GetActorByAID(uint32_t) { return nullptr; }
int32_t GameStateHost::GetMapKindFlag(int) { return 0; }
const int32_t* GameStateHost::GetMapProperty(int mapKey, int propertyKey) {
    const CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance();
    // Null covers both a missing manager and a missing property, so callers must test the pointer
    // before they read through it.
    return properties ? properties->GetProperty(mapKey, propertyKey) : nullptr;
}
void GameStateHost::ReapplyBasicInfoLayout() {}
bool GameStateHost::IsEffectObjectId(int) { return false; }
void GameStateHost::LaunchEffectObject(int, CGameActor*, CGameActor*) {}
// Null means that no effect was made; a caller that goes on to MoveEffectToActor has to allow for
// it.
CGameObject* GameStateHost::LaunchActorEffect(CGameActor*, int) { return nullptr; }
void GameStateHost::MoveEffectToActor(CGameObject*, CGameActor*) {}
void GameStateHost::SendWindowMsgWithArg(int, int, int) {}
void GameStateHost::RefreshItemWindows() {}
void GameStateHost::RefreshEquipSubView() {}
void GameStateHost::RefreshStateWindows() {}
void GameStateHost::PrintChatLine(const std::string&, uint32_t, int) {}
void GameStateHost::NotifyAmmunitionDisplay() {}
bool GameStateHost::IsReplayHidingStorage() { return false; }
void GameStateHost::SetActorGuildId(int32_t, int32_t) {}
void GameStateHost::SetPlayerActorGuildId(int32_t) {}
void GameStateHost::RefreshGuildWindows() {}
void GameStateHost::InvalidateGuildTabWindow() {}
void GameStateHost::LaunchPartyMark(uint32_t) {}
void GameStateHost::RebuildMiniPartyWindows() {}
void GameStateHost::RequestFriendDeletion(uint32_t, uint32_t) {}
std::string GameStateHost::GetPlayerName(uint32_t) { return {}; }
void GameStateHost::ClearPlayerNames() {}
void GameStateHost::SetEmblemVersion(int32_t, int32_t) {}
void GameStateHost::ClearGuildsAtLogin() {}
int32_t GameStateHost::GetEmblemVersion(int32_t) { return 0; }
// The reference argument is left untouched, so its value means something only after a true answer.
bool GameStateHost::FindActorSecondId(uint32_t, uint32_t&) { return false; }
std::string GameStateHost::GetActorName(uint32_t) { return {}; }
// This and the next two answer -1 for "unknown", which keeps it apart from a real value of 0.
int32_t GameStateHost::GetActorJob(const CGameActor*) { return -1; }
int GameStateHost::GetActorKind(const CGameActor*) { return -1; }
int GameStateHost::GetActorBaseLevel(const CGameActor*) { return -1; }
void GameStateHost::SendWindowText(int, int, const std::string&) {}
void GameStateHost::SendManagerText(int, const std::string&) {}
// The connection lies below the game state: the base sends on it.
void GameStateHost::SendPacket(const std::vector<uint8_t>& packet) {
    // Send takes the length as an int, hence the cast from the vector's size. The bytes go out as
    // given: nothing is added or checked here, so the caller must pass a complete packet.
    CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}
int GameStateHost::GetStreamVolume() { return 0; }
int GameStateHost::GetStreamTargetVolume() { return 0; }
int GameStateHost::GetEffectVolume() { return 0; }
void GameStateHost::SetStreamVolume(int) {}
void GameStateHost::SetStreamTargetVolume(int) {}
void GameStateHost::SetEffectVolume(int) {}
void GameStateHost::Set3DVolume(int) {}
std::string GameStateHost::GetSkinName() { return {}; }
void GameStateHost::SetSkinName(const std::string&) {}
bool GameStateHost::GetCanSetChatMode() { return false; }
void GameStateHost::SetCanSetChatMode(bool) {}
void GameStateHost::SetMainWindowClientSize(int, int) {}
// x and y are not written when the answer is false, so the caller must not use them then.
bool GameStateHost::GetMainWindowPos(int&, int&) { return false; }
bool GameStateHost::IsMonsterSnapOnNoSkill() { return false; }
void GameStateHost::SetChatText(const std::string&) {}
void GameStateHost::WhisperGreeting(const std::string&) {}
void GameStateHost::RequestStatUp(int, int) {}
std::vector<uint8_t> GameStateHost::SaveQuestState() { return {}; }
void GameStateHost::ClearQuestList() {}
void GameStateHost::ClearMailLists() {}
void GameStateHost::RestoreQuestState(const std::vector<uint8_t>&) {}
// A default-made state: no selection, both windows closed and empty names.
EntryQueueReplayState GameStateHost::GetEntryQueueState() { return {}; }
void GameStateHost::SelectEntryQueue(int32_t) {}
void GameStateHost::SetEntryQueueWaiting(uint8_t) {}
void GameStateHost::SetEntryQueueName(const std::string&) {}
void GameStateHost::SetEntryQueueSecondText(const std::string&) {}
void GameStateHost::SetStandByInfo(const std::string&, int32_t, int32_t) {}
void GameStateHost::MakeWindow(int) {}
void GameStateHost::ApplyPlayerMount(int32_t) {}
void GameStateHost::LaunchPlayerEffect(int) {}
void GameStateHost::EndPlayerEffect(int) {}

// Keeps the bare pointer, so the host must outlive its installation or be uninstalled with null
// before it is destroyed. A second call replaces the first host; the two are not chained.
void SetGameStateHost(GameStateHost* host) { g_host = host; }

// Never fails, with or without an installed host. The reference is best fetched anew for each use,
// since one kept from before an installation still leads to the earlier host.
GameStateHost& GetGameStateHost() {
    // Local, so that the game state's static construction finds it ready.
    static GameStateHost nothing;
    // The installed host wins; after SetGameStateHost(nullptr) the calls fall back to the base
    // object, which stays alive until the program ends.
    return g_host ? *g_host : nothing;
}

}  // namespace tal
