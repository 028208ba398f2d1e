// Which effect ids the family takes, the kind each makes, and the hat
// effects the Lua data adds.
#include "effect/object/CAllocator.h"
#include "effect/object/CEZ2STREffect.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/CEmitterEffect.h"
#include "effect/object/CEvilsPawEffect.h"
#include "effect/object/CMagicFloorEffect.h"
#include "effect/object/kinds/LevelAuraEffects.h"
#include "effect/object/kinds/ProjectileEffects.h"
#include "effect/object/kinds/SpriteEffects.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "script/LuaTestSupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

namespace {

// These tests build the effect manager and check which ids its registry holds and which class
// CreateEffect returns for them. Make installs an optional Lua state first and creates the manager
// second, because the hat ids depend on the table size that Lua reports. The manager is a
// singleton, so it has to be destroyed before another can be made with a different size.
constexpr size_t kRegistryFixedIds = 481;

class EffectRegistry : public ::testing::Test {
protected:
    // The global Lua pointer is cleared here, before the fixture's own member frees the state it
    // points to.
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        SetMainLuaMgr(nullptr);
    }
    // A manager made with a hat table whose size function answers `size`
    // (no Lua state for null).
    CEffectMgr& Make(const char* size) {
        if (size) {
            // On a repeated call the assignment below frees the previous state, so the global
            // pointer must drop it first.
            SetMainLuaMgr(nullptr);
            lua = std::make_unique<CLuaMgr>();
            lua->Init();
            // The size is pasted in as Lua source, which lets a case return a string or nil as
            // well as a number.
            const std::string source = std::string("function GetTableSizeForC(name) if name == 'hatEffectTable' "
                                                   "then return ") + size + " end return 0 end";
            EXPECT_EQ(luaL_dostring(lua->GetState(), source.c_str()), 0);
            SetMainLuaMgr(lua.get());
        }
        EXPECT_TRUE(CEffectMgr::CreateInstance());
        return *CEffectMgr::GetInstance();
    }

    tal::test::BoxCapture boxes;
    std::unique_ptr<CLuaMgr> lua;
};

TEST_F(EffectRegistry, TheFixedTableTakesItsIdsAndNoOthers) {
    CEffectMgr& mgr = Make(nullptr);
    EXPECT_EQ(mgr.registry.size(), kRegistryFixedIds);
    for (int32_t id = 1243; id <= 1255; ++id) EXPECT_TRUE(mgr.IsRegistered(id)) << id;
    for (int32_t id : {44, 141, 200, 974, 1025, 1039, 1073, 1128, 1412, 1555, 1619}) EXPECT_TRUE(mgr.IsRegistered(id)) << id;
    for (int32_t id : {-1, 0, 43, 1620, 1934, 1935}) EXPECT_FALSE(mgr.IsRegistered(id)) << id;
    // The registry is ordered by id, so its first and last keys bound all the others.
    EXPECT_GE(mgr.registry.begin()->first, 44);
    EXPECT_LE(mgr.registry.rbegin()->first, 1619);
    // Registering again finds every id taken and changes nothing.
    EXPECT_FALSE(mgr.RegisterEffectKinds());
    EXPECT_EQ(mgr.registry.size(), kRegistryFixedIds);
    auto spare = std::make_unique<CEffectAllocator<CEmitterEffect>>();
    // A refused allocator is not taken over, so the unique_ptr still frees it.
    EXPECT_FALSE(mgr.RegisterAllocator(974, spare.get())) << "the allocator stays the caller's";
    EXPECT_FALSE(mgr.RegisterAllocator(5000, nullptr));
}

// A size of n takes ids 1935 to 1934 + n; negative or non-numeric sizes add none. The size 100000
// is cut to 58066 hats, making 60000 the last id.
TEST_F(EffectRegistry, TheHatTableSizeAddsHatEffectsFrom1935) {
    const struct {
        const char* size;
        size_t hats;
    } cases[] = {{"2", 2}, {"0", 0}, {"-3", 0}, {"'many'", 0}, {"nil", 0}, {"1", 1},
                 // Beyond every launchable id: only the ids a launch can reach.
                 {"100000", 60000 - 1934}};
    for (const auto& c : cases) {
        CEffectMgr& mgr = Make(c.size);
        EXPECT_EQ(mgr.registry.size(), kRegistryFixedIds + c.hats) << c.size;
        EXPECT_EQ(mgr.IsRegistered(1935), c.hats >= 1) << c.size;
        // With no hats this asks for 1934, which must stay free.
        EXPECT_EQ(mgr.IsRegistered(static_cast<int32_t>(1934 + c.hats)), c.hats >= 1) << c.size;
        EXPECT_FALSE(mgr.IsRegistered(static_cast<int32_t>(1935 + c.hats))) << c.size;
        if (c.hats) {
            // The effect is freed at the end of this block, before its manager is destroyed.
            std::unique_ptr<CEffect> hat(mgr.CreateEffect(1935));
            EXPECT_NE(dynamic_cast<CEZ2STREffect*>(hat.get()), nullptr);
        }
        CEffectMgr::DestroyInstance();
    }
}

TEST_F(EffectRegistry, EachIdMakesItsKind) {
    CEffectMgr& mgr = Make(nullptr);
    // The returned pointer owns the effect; used as a temporary, it lives until the whole check
    // has been evaluated.
    auto make = [&](int32_t id) { return std::unique_ptr<CEffect>(mgr.CreateEffect(id)); };
    EXPECT_NE(dynamic_cast<CAnimatedEmitterEffect*>(make(1073).get()), nullptr);
    auto emitter = make(974);
    EXPECT_NE(dynamic_cast<CEmitterEffect*>(emitter.get()), nullptr);
    // The first cast would also accept a derived kind, so this one rules out the animated emitter.
    EXPECT_EQ(dynamic_cast<CAnimatedEmitterEffect*>(emitter.get()), nullptr);
    EXPECT_NE(dynamic_cast<CMagicFloorEffect*>(make(1025).get()), nullptr);
    EXPECT_NE(dynamic_cast<CEvilsPawEffect*>(make(1039).get()), nullptr);
    for (int32_t id : {141, 204, 211, 1001, 1243, 1464, 1616})
        EXPECT_NE(dynamic_cast<CEZ2STREffect*>(make(id).get()), nullptr) << id;
    // The spirit drawn from vector paths has its own row, so it never falls
    // to the skill effects.
    EXPECT_NE(dynamic_cast<CVectorSpiritEffect*>(make(1128).get()), nullptr);
    EXPECT_NE(dynamic_cast<CLevel99Effect*>(make(200).get()), nullptr);
    EXPECT_NE(dynamic_cast<CSmokeEffect*>(make(44).get()), nullptr);
}

}  // namespace
