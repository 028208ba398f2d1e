#pragma once
// What the client's start loads from the data before the first mode runs,
// and its undoing, for session tests that play on the sample data: the town
// and champion tables, the game state, the effect tool hooks and the whole
// effect host (skill effects too).
#include "app/ShellHosts.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/EffectToolHooks.h"
#include "effect/skill/TalEffectHost.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "platform/MessageBox.h"
#include "script/CChampionMonsterMgr.h"
#include "script/CTownInfoMgr.h"
#include "world/EffectHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace tal::test {

class ProgramStartUp {
public:
    // A fatal failure here returns to the caller: check HasFatalFailure().
    void Begin() {
        ASSERT_TRUE(CTownInfoMgr::CreateInstance());
        EXPECT_TRUE(CTownInfoMgr::GetInstance()->Init());
        ASSERT_TRUE(CChampionMonsterMgr::CreateInstance());
        EXPECT_TRUE(CChampionMonsterMgr::GetInstance()->Init());
        GetGameState().Init();
        // After the data scripts, which size the hat effects.
        tal::efftool::InstallEffectToolHooks();
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        skillEffects = std::make_unique<TalEffectHost>(*CEffectMgr::GetInstance());
        tal::SetEffectHost(skillEffects.get());
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    }
    // Also undoes the box handlers and shell hosts the tests install.
    void End() {
        if (&tal::GetEffectHost() == skillEffects.get()) tal::SetEffectHost(nullptr);
        skillEffects.reset();
        // Effects give their particles back to the pools, so the pools go last.
        CEffectMgr::DestroyInstance();
        CEffectMemoryMgr::DestroyInstance();
        tal::efftool::UninstallEffectToolHooks();
        tal::SetNoticeBoxHandler(nullptr);
        tal::platform::SetMessageBoxHandler(nullptr);
        tal::UninstallShellHosts();
        CChampionMonsterMgr::DestroyInstance();
        CTownInfoMgr::DestroyInstance();
    }

    std::unique_ptr<TalEffectHost> skillEffects;
};

}  // namespace tal::test
