/*
 * Keeps one table of start-up steps, each a key with a creator, a destroyer and a failure text,
 * and runs it in table order. SetCreationStep swaps the functions of a step, so it must be called
 * before CreateInstances to have an effect on start-up. Shut-down does not walk the table: two
 * fixed key lists give the order, and each key is looked up in the table to find its destroyer. A
 * step with no function is passed over in both directions.
 */
#include "app/CreateInstances.h"

#include "app/CMode.h"
#include "app/SetupSettings.h"
#include "foundation/CTimeScheduler.h"
#include "foundation/NMessageMgr.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CMapPropertyMgr.h"
#include "network/CReassemblyPacketMgr.h"
#include "script/CChampionMonsterMgr.h"
#include "script/CClanInfoMgr.h"
#include "script/CTownInfoMgr.h"

#include <algorithm>

namespace {

// Tables whose load failure is only reported.
template <class Mgr>
bool CreateAndLoad(const char* failure) {
    // A manager that cannot be made is passed over without a message and without Init; a failed
    // Init shows the message but leaves the instance in place. Both answer true, so neither ends
    // start-up.
    if (!Mgr::CreateInstance()) return true;
    if (!Mgr::GetInstance()->Init()) CMode::ErrorMsg(failure, 0);
    return true;
}

std::vector<CreationStep> BuiltInSteps() {
    auto step = [](const char* key, bool canFail, std::function<bool()> create = {},
                   std::function<void()> destroy = {}) {
        // With canFail the text becomes, for example, "CTimeScheduler::CreateInstance()". Without
        // it the text stays empty, which CreateInstances takes as leave to go on after a false
        // answer.
        return CreationStep{key, canFail ? std::string(key) + "::CreateInstance()" : std::string(), std::move(create),
                            std::move(destroy)};
    };
    std::vector<CreationStep> steps = {
        step("CConfigMgr", true, CConfigMgr::CreateInstance, CConfigMgr::DestroyInstance),
        step("CReassemblyPacketMgr", true, CReassemblyPacketMgr::CreateInstance, CReassemblyPacketMgr::DestroyInstance),
        step("CEffectMgr", true),
        step("CEffectMemoryMgr", true),
        step("CEntryQueueMgr", true),
        step("CTimeScheduler", true, CTimeScheduler::CreateInstance, CTimeScheduler::DestroyInstance),
        step("CUIResourceMgr", true),
        step("CTownInfoMgr", false, [] { return CreateAndLoad<CTownInfoMgr>("TownInfo file Init"); },
             CTownInfoMgr::DestroyInstance),
        step("CCooltimerMgr", true, CCooltimerMgr::CreateInstance, CCooltimerMgr::DestroyInstance),
        step("CRenewQuestMgr", true),
        step("CClanInfoMgr", true, CClanInfoMgr::CreateInstance, CClanInfoMgr::DestroyInstance),
        step("CChampionMonsterMgr", false,
             [] { return CreateAndLoad<CChampionMonsterMgr>("ChampionMonster file Init"); },
             CChampionMonsterMgr::DestroyInstance),
        step("CMapPropertyMgr", true, CMapPropertyMgr::CreateInstance, CMapPropertyMgr::Destroy),
        // The game state's map information is made and loaded by CGameState::Init.
        step("MapInformation", false),
        step("CTadexSystemMgr", true),
        step("CRoulletteMgr", true),
        step("CCURLMgr", true),
        step("CAccountLinkedUserDataMgr", true),
        step("CCharacterLinkedUserDataMgr", true),
        step("CTwitterDataMgr", true),
        step("NMessageMgr", true, NMessageMgr::CreateInstance, NMessageMgr::DestroyInstance),
        step("CAsyncWorkMgr", true),
        CreationStep{"CAsyncWorkMgr::Start", "InstanceCAsyncWorkMgr()->Start()", {}, {}},
        step("CWhisperBlockMgr", true),
        step("CPlayerNameDictionary", true),
        step("CGuildMgr", true),
        step("CEmblemDataMgr", true),
        step("CTagMgr", true),
        step("CConnectSnsMgr", true),
        step("CSignBoardMgr", true),
        step("CAdventurerAgencyMgr", true),
        step("UIRequestJoinPartyMgr", true),
    };
    return steps;
}

// Built on first use and shared by all the functions below, so a replaced step stays replaced
// until ResetCreationSteps.
std::vector<CreationStep>& Steps() {
    static std::vector<CreationStep> steps = BuiltInSteps();
    return steps;
}

// Destroyers run whether or not their creator ran or succeeded, so each must cope with an instance
// that was never made. A key that matches no step is ignored.
void DestroyInOrder(const std::vector<std::string>& order) {
    for (const std::string& key : order)
        for (const CreationStep& s : Steps())
            if (s.key == key && s.destroy) s.destroy();
}

}  // namespace

const std::vector<CreationStep>& GetCreationSteps() { return Steps(); }

// The key, the failure text and the place in the order stay as they are. Passing an empty creator
// makes CreateInstances skip the step.
bool SetCreationStep(const std::string& key, std::function<bool()> create, std::function<void()> destroy) {
    for (CreationStep& s : Steps())
        if (s.key == key) {
            s.create = std::move(create);
            s.destroy = std::move(destroy);
            return true;
        }
    return false;
}

void ResetCreationSteps() { Steps() = BuiltInSteps(); }

CreateInstancesResult CreateInstances() {
    for (const CreationStep& s : Steps()) {
        if (!s.create) continue;
        // Only a false answer together with a failure text stops the run. Nothing is undone here:
        // the instances made by earlier steps stay until the destroy passes.
        if (!s.create() && !s.failText.empty()) return {false, s.failText};
    }
    return {};
}

const std::vector<std::string>& EarlyDestroyOrder() {
    // These six go in the exact reverse of the order they are made in.
    static const std::vector<std::string> order = {"CSignBoardMgr", "CConnectSnsMgr", "CTagMgr",
                                                   "CEmblemDataMgr", "CGuildMgr",      "CPlayerNameDictionary"};
    return order;
}

const std::vector<std::string>& LateDestroyOrder() {
    // Mostly the reverse of creation, but the last two keys are made last and also destroyed last,
    // and the three user data managers go in the order they were made. MapInformation and
    // CAsyncWorkMgr::Start are in neither list, so a destroyer installed for them would not be run
    // by these passes.
    static const std::vector<std::string> order = {
        "CWhisperBlockMgr",    "CAsyncWorkMgr",   "NMessageMgr",          "CAccountLinkedUserDataMgr",
        "CCharacterLinkedUserDataMgr", "CTwitterDataMgr", "CCURLMgr",     "CRoulletteMgr",
        "CTadexSystemMgr",     "CMapPropertyMgr", "CChampionMonsterMgr",  "CClanInfoMgr",
        "CRenewQuestMgr",      "CCooltimerMgr",   "CTownInfoMgr",         "CUIResourceMgr",
        "CTimeScheduler",      "CEntryQueueMgr",  "CEffectMemoryMgr",     "CEffectMgr",
        "CReassemblyPacketMgr", "CConfigMgr",     "CAdventurerAgencyMgr", "UIRequestJoinPartyMgr"};
    return order;
}

void DestroyEarlyInstances() { DestroyInOrder(EarlyDestroyOrder()); }
void DestroyLateInstances() { DestroyInOrder(LateDestroyOrder()); }
