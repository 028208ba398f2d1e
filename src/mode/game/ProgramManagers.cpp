#include "mode/game/ProgramManagers.h"

#include "actor/CSignBoardMgr.h"
#include "app/CreateInstances.h"
#include "contents/ClientAsyncWorks.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/EffectToolHooks.h"
#include "ui/controls/text/CTagMgr.h"

namespace tal {

void InstallManagersAboveTheShell() {
    SetCreationStep("CEffectMgr", CEffectMgr::CreateInstance, CEffectMgr::DestroyInstance);
    SetCreationStep("CEffectMemoryMgr", CEffectMemoryMgr::CreateInstance, CEffectMemoryMgr::DestroyInstance);
    SetCreationStep("CTagMgr", CTagMgr::CreateInstance, CTagMgr::DestroyInstance);
    SetCreationStep("CSignBoardMgr", CSignBoardMgr::CreateInstance, CSignBoardMgr::DestroyInstance);
    SetCreationStep(
        "CAsyncWorkMgr", [] { return ClientAsyncWorkMgr::CreateInstance(2); }, ClientAsyncWorkMgr::DestroyInstance);
    // Its destroyer drains the finished work and stops the workers.
    SetCreationStep(
        "CAsyncWorkMgr::Start",
        [] {
            auto* works = InstanceCAsyncWorkMgr();
            return works && works->Start();
        },
        ShutDownAsyncWork);
    // The effect-tool data files call these on the main Lua state.
    efftool::InstallEffectToolHooks();
}

}  // namespace tal
