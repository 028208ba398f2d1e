// A map's effect-tool tables: the key and global names from the map name,
// the file loaded once into the client's Lua state, the readers of its
// version, and the six C functions setting the kept effects by code.
#include "EffectToolLua.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/CEmitterEffect.h"
#include "effect/object/CEvilsPawEffect.h"
#include "effect/object/EffectToolHooks.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"
#include "support/FakeWorldHost.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tal::tools::EffectToolEntry;
using tal::tools::EffectToolField;
using tal::tools::EffectToolFile;

// Joins the values with single spaces, so a whole array is compared, and shown on failure, as one
// string. %g keeps six significant digits and drops trailing zeros: {0, -55, 2} gives "0 -55 2",
// and the largest float gives "3.40282e+38". A count of 0 gives an empty string.
std::string Floats(const float* v, int count) {
    std::string out;
    char text[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "%s%g", i ? " " : "", static_cast<double>(v[i]));
        out += text;
    }
    return out;
}

// Narrows each value to float before printing. Callers wrap integer members in double(...) because
// a braced list of doubles rejects the narrowing conversion from a non-constant int. Large
// integers such as 2147483647 are compared through std::to_string instead, as six digits would
// hide a small error.
std::string Numbers(std::initializer_list<double> values) {
    std::vector<float> v(values.begin(), values.end());
    return Floats(v.data(), static_cast<int>(v.size()));
}

// The `.str` effect's setters as the tool calls them, and code 0 for any kind.
class RecordingToolEffect : public CEffect {
public:
    explicit RecordingToolEffect(int32_t id) : CEffect(id) {}
    void ApplyToParticles() override { calls.push_back("apply"); }
    void SetStrFileName(const char* name) override { calls.push_back(std::string("file ") + name); }
    void SetRenderFlags(int32_t flags) override { calls.push_back("flags " + std::to_string(flags)); }
    void SetScale(float scale) override { calls.push_back("scale " + Floats(&scale, 1)); }
    void SetAlphaFactor(float factor) override { calls.push_back("alpha " + Floats(&factor, 1)); }

    std::string Calls() const {
        std::string out;
        // The separator goes in only once there is text before it, so one call reads "apply" and
        // two read "file x, flags 4".
        for (const std::string& call : calls) out += (out.empty() ? "" : ", ") + call;
        return out;
    }
    // Grows in call order until a test clears it or MakeEffects builds a new object, so an extra,
    // repeated or misplaced call changes the string from Calls().
    std::vector<std::string> calls;
};

TEST(EffectToolNames, KeyAndGlobalNamesFromTheMapName) {
    struct {
        const char* map;
        const char* key;
        const char* emitterTable;
    } cases[] = {
        {"frost_fild01.rsw", "frost_fild01", "_frost_fild01_emitterInfo"},
        // '@' before index 4 keeps every character; the names lose the '@'.
        {"1@xyz", "1@xyz", "_1xyz_emitterInfo"},
        {"abc@xyz.rsw", "abc@xyz", "_abcxyz_emitterInfo"},
        // At index 4: the three characters four places before it go.
        {"abcd@xyz", "d@xyz", "_dxyz_emitterInfo"},
        // The last '@' counts; only the first '@' of a name goes.
        {"abc@de@fgh.rsw", "abe@fgh", "_abefgh_emitterInfo"},
        {"a@bcdefgh@ij", "a@bcdh@ij", "_abcdh@ij_emitterInfo"},
        // Cut at the first '.', after the '@' rule.
        {"town.v2.rsw", "town", "_town_emitterInfo"},
        {"abcd.x@yz", "abx@yz", "_abxyz_emitterInfo"},
        {"marsh_cave", "marsh_cave", "_marsh_cave_emitterInfo"},
        {".rsw", "", "__emitterInfo"},
    };
    for (const auto& c : cases) {
        const std::string key = GetEffectToolMapKey(c.map);
        EXPECT_EQ(key, c.key) << c.map;
        // A global name is an underscore, the key without its first '@', another underscore and
        // the suffix. An empty key therefore gives two underscores in a row, and "a@bcdh@ij" keeps
        // its second '@'.
        EXPECT_EQ(MakeEffectToolName(key, "emitterInfo"), c.emitterTable) << c.map;
    }
    EXPECT_EQ(MakeEffectToolName("frost_fild01", "effect_version"), "_frost_fild01_effect_version");
    EXPECT_EQ(MakeEffectToolName("d@xyz", "Effect"), "_dxyz_Effect");
}

// The key becomes the file name under EffectTool, so path separators, dots, spaces, control
// characters and bytes outside ASCII must be refused. An '@' has to pass, because
// GetEffectToolMapKey leaves it in the key.
TEST(EffectToolNames, OnlyPlainKeysNameAFile) {
    struct {
        const char* key;
        bool usable;
    } cases[] = {
        {"frost_fild01", true}, {"d@xyz", true}, {"Mire-2", true}, {"", false}, {"sub\\dir", false},
        {"sub/dir", false},     {"a b", false},  {"a;b", false},   {"\xb8\xca\xc0\xbb", false},
        {"x\ny", false},        {"..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(tal::efftool::IsUsableMapKey(c.key), c.usable) << c.key;
}

// A kind's ApplyToParticles may read them on a map without tool data.
TEST(EffectToolNames, ToolParametersStartAtZero) {
    // Nothing is loaded here and no manager exists, so the zeros can only come from constructing
    // the effects.
    CEvilsPawEffect paw;
    CAnimatedEmitterEffect animated;
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (const CEffect* effect : {static_cast<const CEffect*>(&paw), static_cast<const CEffect*>(&animated)}) {
        EXPECT_EQ(Numbers({effect->toolParam16, double(effect->toolParam17), effect->toolParam18,
                           double(effect->toolParam19), double(effect->toolParam20), effect->toolParam42}),
                  "0 0 0 0 0 0");
        for (float value : effect->toolParams) EXPECT_EQ(value, 0.0f);
    }
}

// Runs the whole path from map file to effect fields: a test writes a Lua file with WriteMapFile,
// EnterMap makes the manager load it, the reader scripts walk its tables, and the C functions
// change the effects held below. Tests that check only the C functions skip the file and call them
// through RunLua.
class EffectToolTest : public ::testing::Test {
protected:
    // The order matters: the Lua state is initialised before it is made the main one, and the
    // hooks are installed before the reader scripts are loaded. The effects come last because they
    // are entered into the manager's map.
    void SetUp() override {
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        lua.Init();
        SetMainLuaMgr(&lua);
        tal::efftool::InstallEffectToolHooks();
        // The client loads the readers with its data files at start-up.
        for (const auto& [name, text] : tal::tools::BuildEffectToolScripts()) {
            dir.Write("data/LuaFiles514/Lua Files/" + name, text);
            // Drops the last four characters, so each script name has to end in an extension such
            // as ".lua". LoadFile gets the path without it and relative to the data folder the
            // script was written to.
            std::string path = "Lua Files\\" + name.substr(0, name.size() - 4);
            // Script names may contain forward slashes, while the path handed to LoadFile uses
            // backslashes throughout.
            for (char& c : path)
                if (c == '/') c = '\\';
            ASSERT_TRUE(lua.LoadFile(path, true, false)) << name;
        }
        MakeEffects();
    }
    void TearDown() override {
        // The map holds plain pointers to effects the fixture owns, so it is emptied before the
        // manager is destroyed. The main Lua pointer is reset as well, because the state it refers
        // to dies with the fixture.
        CEffectMgr::GetInstance()->keptEffects.clear();
        tal::efftool::UninstallEffectToolHooks();
        SetMainLuaMgr(nullptr);
        CEffectMgr::DestroyInstance();
    }

    // One kept effect of each id, at index 0.
    void MakeEffects() {
        emitterPtr = std::make_unique<CEmitterEffect>();
        animatedPtr = std::make_unique<CAnimatedEmitterEffect>();
        pawPtr = std::make_unique<CEvilsPawEffect>();
        // The ids matter: the magic floor function finds its effect under 1025 and the `.str`
        // function under 1412, so another id here would leave these recorders without calls.
        floorPtr = std::make_unique<RecordingToolEffect>(1025);
        strPtr = std::make_unique<RecordingToolEffect>(1412);
        auto& kept = CEffectMgr::GetInstance()->keptEffects;
        // On a second call the assignments above have already freed the old effects, so the
        // entries left here dangle. They must go before the new pointers are added, which also
        // keeps each effect at index 0.
        kept.clear();
        for (CEffect* effect : std::initializer_list<CEffect*>{emitterPtr.get(), floorPtr.get(), pawPtr.get(),
                                                              animatedPtr.get(), strPtr.get()})
            kept[effect->effectId].push_back(effect);
    }
    void WriteMapFile(const std::string& key, const std::string& text) {
        dir.Write("data/LuaFiles514/Lua Files/EffectTool/" + key + ".lua", text);
    }
    void EnterMap(const std::string& mapName) {
        // The name has to be set before the load, which is not given it as an argument.
        world.mapName = mapName;
        CEffectMgr::GetInstance()->LoadEffectToolInfo(1);
    }
    void RunLua(const std::string& code) {
        lua_State* L = lua.GetState();
        // On failure luaL_dostring leaves its message on top of the stack, which is what gets
        // printed. The assertion returns from this helper only, so the calling test still runs on.
        ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
    }
    bool HasGlobal(const char* name) {
        lua_State* L = lua.GetState();
        lua_getglobal(L, name);
        const bool present = !lua_isnil(L, -1);
        // Pops the value that lua_getglobal pushed, nil included, so repeated checks leave the
        // stack as it was.
        lua_pop(L, 1);
        return present;
    }

    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
    tal::test::FakeWorldHost world;
    CLuaMgr lua;
    // The fixture owns all five effects and the manager's keptEffects only borrows them, so a test
    // may clear that map without losing an effect.
    std::unique_ptr<CEmitterEffect> emitterPtr;
    std::unique_ptr<CAnimatedEmitterEffect> animatedPtr;
    std::unique_ptr<CEvilsPawEffect> pawPtr;
    std::unique_ptr<RecordingToolEffect> floorPtr;
    std::unique_ptr<RecordingToolEffect> strPtr;
};

// A field carries either numbers or a text; the other part stays empty.
EffectToolField Field(const char* name, std::vector<double> numbers) { return {name, std::move(numbers), {}}; }
EffectToolField Text(const char* name, const char* text) { return {name, {}, text}; }

// One call of each C function through the readers of both versions.
TEST_F(EffectToolTest, TheReadersSetEveryKindByItsTables) {
    // The inputs go past the limits on purpose, so that the conversions show as well as the
    // routing: a colour of 300 and -5, a tilt of 2.9, a paw size of 64.9 and an alpha of 1.7.
    EffectToolFile second{"frost_fild01", 2, {}};
    second.tables["emitterInfo"] = {
        {Field("color", {300, -5, 100, 0}), Text("texture", "effect\\snow_a.bmp"), Field("rate", {4, 9}),
         Field("position", {1, 2, 3}), Field("worldQuad", {1}), Field("rotation", {10, 20, 30}),
         Field("writeDepth", {0}), Field("destBlend", {6})},
        // No second emitter was placed: its entry sets nothing.
        {Field("color", {1, 1, 1, 0})},
    };
    // The world quad and rotation are given here although this kind does not take them; the checks
    // below expect both to stay at 0.
    second.tables["animatedEmitterInfo"] = {
        {Field("color", {10, 20, 30, 0}), Field("worldQuad", {1}), Field("rotation", {5, 5, 5})}};
    second.tables["magicfloorInfo"] = {
        {Field("size", {44.5}), Field("angle", {30}), Field("tilt", {2.9}), Field("alpha", {180}),
         Field("params", {6, 5})}};
    second.tables["evilsPawInfo"] = {{Field("size", {64.9}), Field("frameDelay", {3}), Field("offset", {0, -55, 2})}};
    second.tables["ez2strInfo"] = {
        {Text("file", "mist_ring.str"), Field("renderFlags", {4}), Field("scale", {1.5}), Field("alpha", {1.7})}};
    WriteMapFile("frost_fild01", tal::tools::WriteEffectToolFile(second));
    CEmitterEffect& emitter = *emitterPtr;
    CAnimatedEmitterEffect& animated = *animatedPtr;
    CEvilsPawEffect& paw = *pawPtr;
    RecordingToolEffect& floor = *floorPtr;
    // Starts away from 0 so that the reset of the frame by the load can be seen.
    paw.pawFrame = 7;

    EnterMap("frost_fild01.rsw");

    EXPECT_EQ(Numbers({double(emitter.red), double(emitter.green), double(emitter.blue)}), "255 0 100");
    EXPECT_EQ(emitter.textureName, "effect\\snow_a.bmp");
    EXPECT_EQ(Numbers({emitter.rateMin, emitter.rateMax}), "4 9");
    EXPECT_EQ(Floats(emitter.position, 3), "1 2 3");
    EXPECT_EQ(emitter.worldQuad, 1);
    EXPECT_EQ(Floats(emitter.rotation, 3), "10 20 30");
    EXPECT_EQ(emitter.writeDepth, 0);
    EXPECT_EQ(emitter.destBlend, 6);
    EXPECT_EQ(Numbers({double(animated.red), double(animated.green), double(animated.blue)}), "10 20 30");
    EXPECT_EQ(animated.worldQuad, 0);
    EXPECT_EQ(Floats(animated.rotation, 3), "0 0 0");
    // Shows where the named fields land: size in toolParam42, angle in 17, tilt in 18 and alpha in
    // 19. The tilt loses its fraction, 2.9 to 2, while the size keeps it.
    EXPECT_EQ(Numbers({floor.toolParam42, double(floor.toolParam17), floor.toolParam18, double(floor.toolParam19)}),
              "44.5 30 2 180");
    EXPECT_EQ(Numbers({floor.toolParams[0], floor.toolParams[1]}), "6 5");
    // One "apply" for the whole entry, not one for each field set.
    EXPECT_EQ(floor.Calls(), "apply");
    EXPECT_EQ(Numbers({double(paw.pawSize), double(paw.pawFrameDelay)}), "64 3");
    EXPECT_EQ(Floats(paw.pawOffset, 3), "0 -55 2");
    EXPECT_EQ(paw.pawFrame, 0);
    // The `.str` effect gets its four values through setters and no "apply". Its alpha of 1.7
    // arrives as 1.
    EXPECT_EQ(strPtr->Calls(), "file mist_ring.str, flags 4, scale 1.5, alpha 1");

    // The first version's tables on another map: its emitter fields and the
    // other effects by id and index.
    EffectToolFile first{"frost_fild02", 1, {}};
    // The same effects stay kept across both maps, so the emitter still has the world quad of 1
    // from the first load. The 0 given here must not reach it.
    first.tables["emitterInfo"] = {{Field("color", {7, 8, 9, 0}), Field("worldQuad", {0})}};
    first.tables["Effect"] = {{Field("id", {1025}), Field("index", {0}), Field("value16", {2.5}),
                               Field("params", {7.9, 8})}};
    WriteMapFile("frost_fild02", tal::tools::WriteEffectToolFile(first));
    // Drops the "apply" of the first load, so that the check below sees the second load alone.
    floor.calls.clear();

    EnterMap("frost_fild02.rsw");

    EXPECT_EQ(Numbers({double(emitter.red), double(emitter.green), double(emitter.blue)}), "7 8 9");
    EXPECT_EQ(emitter.worldQuad, 1) << "the first version has no world quads";
    // The params 7.9 and 8 replace the 6 and 5 of the earlier map, the first one cut to 7. The
    // third slot was written by neither file and is still 0.
    EXPECT_EQ(Numbers({floor.toolParam16, floor.toolParams[0], floor.toolParams[1], floor.toolParams[2]}),
              "2.5 7 8 0");
    EXPECT_EQ(floor.Calls(), "apply");
    EXPECT_TRUE(notices.boxes.empty());
    EXPECT_TRUE(notices.log.empty());
}

TEST_F(EffectToolTest, TheVersionChoosesTheReaders) {
    // Replaces the readers with recorders. Each gets the name of a global as a string, not the
    // table itself, which is why it can be joined to the reader's name. TakeReaderCalls empties
    // the list, so one case does not see the calls of another.
    RunLua(R"(
ReaderCalls = {}
for _, name in ipairs({ "ReadEmitterInfoz_ver_1_0", "ReadEffectInfoz", "ReadEmitterInfoz", "ReadMagicFloorInfoz",
                        "ReadEvilsPawInfoz", "ReadAnimatedEmitterInfoz", "ReadEZ2STRInfoz" }) do
  _G[name] = function(t) ReaderCalls[#ReaderCalls + 1] = name .. " " .. t end
end
function TakeReaderCalls()
  local s = table.concat(ReaderCalls, ", ")
  ReaderCalls = {}
  return s
end
)");
    struct {
        const char* map;
        const char* fileName;
        const char* file;
        const char* readers;
    } cases[] = {
        {"first_map.rsw", "first_map", "_first_map_effect_version = 1",
         "ReadEmitterInfoz_ver_1_0 _first_map_emitterInfo, ReadEffectInfoz _first_map_Effect"},
        // A file without a version is read as the first version.
        {"bare_map.rsw", "bare_map", "_bare_map_emitterInfo = {}",
         "ReadEmitterInfoz_ver_1_0 _bare_map_emitterInfo, ReadEffectInfoz _bare_map_Effect"},
        {"abcd@xyz.rsw", "d@xyz", "_dxyz_effect_version = 2",
         "ReadEmitterInfoz _dxyz_emitterInfo, ReadMagicFloorInfoz _dxyz_magicfloorInfo, "
         "ReadEvilsPawInfoz _dxyz_evilsPawInfo, ReadAnimatedEmitterInfoz _dxyz_animatedEmitterInfo, "
         "ReadEZ2STRInfoz _dxyz_ez2strInfo"},
        {"later_map.rsw", "later_map", "_later_map_effect_version = 3", ""},
        {"minus_map.rsw", "minus_map", "_minus_map_effect_version = -1", ""},
        // No file, no tables: nothing is read.
        {"empty_map.rsw", "none", "", ""},
    };
    for (const auto& c : cases) {
        // In the last case the file is written under a name the map does not ask for, so entering
        // that map finds nothing.
        WriteMapFile(c.fileName, c.file);
        EnterMap(c.map);
        std::string readers;
        // The signature ">s" means no arguments and one string result.
        ASSERT_TRUE(CallLuaFunction(&lua, "TakeReaderCalls", ">s", &readers));
        EXPECT_EQ(readers, c.readers) << c.map;
    }
    EXPECT_TRUE(notices.boxes.empty());
}

// A second entry to a map must run the readers again over the tables already in the state, without
// running the file again.
TEST_F(EffectToolTest, TablesAlreadyInTheStateAreNotLoadedAgain) {
    EffectToolFile file{"frost_fild01", 2, {}};
    file.tables["emitterInfo"] = {{Field("color", {1, 2, 3, 0})}};
    WriteMapFile("frost_fild01", tal::tools::WriteEffectToolFile(file));
    CEmitterEffect& emitter = *emitterPtr;
    EnterMap("frost_fild01.rsw");
    ASSERT_EQ(emitter.green, 2);

    file.tables["emitterInfo"] = {{Field("color", {9, 9, 9, 0})}};
    // Both the colour and the extra global would show a second load: green would become 9 and
    // Reloaded would exist.
    WriteMapFile("frost_fild01", tal::tools::WriteEffectToolFile(file) + "\nReloaded = 1\n");
    // Differs from the 2 in the loaded table and the 9 in the rewritten file, so a final 2 proves
    // that the readers ran again on the old table.
    emitter.green = 255;
    EnterMap("frost_fild01.rsw");
    EXPECT_EQ(emitter.green, 2);
    EXPECT_FALSE(HasGlobal("Reloaded"));
}

TEST_F(EffectToolTest, WhatLoadsNothing) {
    // A map name that is no plain file name, and a map without kept effects.
    dir.Write("data/LuaFiles514/Lua Files/EffectTool/sub/dir.lua", "Touched = 1\n_sub_dir_effect_version = 2\n");
    // The file does exist under sub/, so only the refusal of the key keeps it from being run,
    // whichever separator the map name uses.
    EnterMap("sub\\dir.rsw");
    EnterMap("sub/dir.rsw");
    EXPECT_FALSE(HasGlobal("Touched"));

    WriteMapFile("quiet_map", "Touched = 1");
    // The file for this map is present and valid; the empty map of kept effects is the only thing
    // that stops the load.
    CEffectMgr::GetInstance()->keptEffects.clear();
    EnterMap("quiet_map.rsw");
    EXPECT_FALSE(HasGlobal("Touched"));
    EXPECT_TRUE(notices.boxes.empty());
}

TEST_F(EffectToolTest, ABrokenFileIsLoggedOncePerMap) {
    // The first file fails to compile. The second compiles and fails while running, after its
    // version global has already been set, so both kinds of failure are covered.
    WriteMapFile("cracked_map", "_cracked_map_effect_version = = 2");
    WriteMapFile("failing_map", "_failing_map_effect_version = 2\nerror('the tool data stops here')");
    // The two maps alternate, so remembering only the last failed map would not be enough: that
    // would give six log entries instead of two.
    for (int entry = 0; entry < 3; ++entry) {
        EnterMap("cracked_map.rsw");
        EnterMap("failing_map.rsw");
    }
    EXPECT_TRUE(notices.boxes.empty());
    // Stops the test on a wrong count, as the lines below index both entries.
    ASSERT_EQ(notices.log.size(), 2u);
    EXPECT_NE(notices.log[0].find("cracked_map"), std::string::npos) << notices.log[0];
    EXPECT_NE(notices.log[1].find("the tool data stops here"), std::string::npos) << notices.log[1];
}

// What each C function makes of its arguments.
TEST_F(EffectToolTest, TheFunctionsDecodeTheirArguments) {
    // The reader is a function because the value must be fetched after the Lua call. It goes
    // through the fixture's pointers, since each case replaces the effects they point to.
    struct Case {
        const char* call;
        std::function<std::string()> read;
        const char* expected;
    };
    // Each colour part is cut to an integer and clamped to 0..255: 300, -5, 100 read "255 0 100",
    // and 7.9 reads 7. A new emitter reads "255 255 255", which is how the cases with index 1,
    // index -1 or code 15 show that nothing was set.
    auto colour = [this] {
        return Numbers({double(emitterPtr->red), double(emitterPtr->green), double(emitterPtr->blue)});
    };
    auto colourAnimated = [this] {
        return Numbers({double(animatedPtr->red), double(animatedPtr->green), double(animatedPtr->blue)});
    };
    // Integers are cut toward zero and held at the int32 limit: -7.9 reads -7 and 1e12 reads
    // 2147483647. The string '12' is not converted, and it reads 0, as does an argument left out.
    auto param17 = [this] { return std::to_string(floorPtr->toolParam17); };
    // Alpha is clamped to 0..1, so 1.7 records 1 and -0.3 records 0. Flags cover 32 unsigned bits:
    // 2147483648 keeps its bit pattern and prints as -2147483648, while 4294967296 is one too
    // large and ends with every bit set, which prints as -1.
    auto strCalls = [this] { return strPtr->Calls(); };
    // Codes 21 and up fill toolParams at code minus 21, so code 41 lands in slot 20. For floats,
    // 0/0 becomes 0 and 1e300 becomes the largest float, and vector parts left out become 0. An
    // unknown id, an index with no effect or a code the function does not take changes nothing and
    // raises no Lua error.
    const Case cases[] = {
        {"SetEmitterInfo(0, 6, 300, -5, 100, 0)", colour, "255 0 100"},
        {"SetEmitterInfo(0, 6, -300, 256, 7.9)", colour, "0 255 7"},
        {"SetEmitterInfo(0, 1, 1, 2, 3)", [this] { return Floats(emitterPtr->velocityMin, 3); }, "1 2 3"},
        {"SetEmitterInfo(0, 2, -1, -2)", [this] { return Floats(emitterPtr->velocityMax, 3); }, "-1 -2 0"},
        {"SetEmitterInfo(0, 3, 0.5, 1e300, 0/0)", [this] { return Floats(emitterPtr->acceleration, 3); }, "0.5 3.40282e+38 0"},
        {"SetEmitterInfo(0, 5, 4, 5, 6)", [this] { return Floats(emitterPtr->spawnExtent, 3); }, "4 5 6"},
        {"SetEmitterInfo(0, 8, 2, 12)", [this] { return Numbers({emitterPtr->sizeMin, emitterPtr->sizeMax}); }, "2 12"},
        {"SetEmitterInfo(0, 9, 1, 2)", [this] { return Numbers({emitterPtr->lifeMin, emitterPtr->lifeMax}); }, "1 2"},
        {"SetEmitterInfo(0, 10, 12)", [this] { return emitterPtr->textureName; }, "smoke2.bmp"},
        {"SetEmitterInfo(0, 11, 2.5)", [this] { return Numbers({emitterPtr->speed}); }, "2.5"},
        {"SetEmitterInfo(0, 12, 2)", [this] { return std::to_string(emitterPtr->srcBlend); }, "2"},
        {"SetEmitterInfo(0, 43, 7)", [this] { return std::to_string(emitterPtr->writeDepth); }, "1"},
        {"SetEmitterInfo(0, 14, 12.8)", [this] { return std::to_string(emitterPtr->particleCount); }, "12"},
        {"SetEmitterInfo(0, 14, 5e9)", [this] { return std::to_string(emitterPtr->particleCount); }, "2147483647"},
        {"SetEmitterInfo(1, 6, 1, 2, 3)", colour, "255 255 255"},
        {"SetEmitterInfo(-1, 6, 1, 2, 3)", colour, "255 255 255"},
        {"SetEmitterInfo(0, 15, 1)", colour, "255 255 255"},
        {"SetAnimatedEmitterInfo(0, 45, 1)", [this] { return std::to_string(animatedPtr->worldQuad); }, "0"},
        {"SetAnimatedEmitterInfo(0, 46, 1, 2, 3)", [this] { return Floats(animatedPtr->rotation, 3); }, "0 0 0"},
        {"SetAnimatedEmitterInfo(0, 6, 1, 2, 3)", colourAnimated, "1 2 3"},
        {"SetMagicFloorInfo(0, 17, -7.9)", param17, "-7"},
        {"SetMagicFloorInfo(0, 17, 1e12)", param17, "2147483647"},
        {"SetMagicFloorInfo(0, 17, '12')", param17, "0"},
        {"SetMagicFloorInfo(0, 17)", param17, "0"},
        {"SetMagicFloorInfo(0, 16, 0/0)", [this] { return Numbers({floorPtr->toolParam16}); }, "0"},
        {"SetMagicFloorInfo(0, 18, 2.9)", [this] { return Numbers({floorPtr->toolParam18}); }, "2"},
        {"SetMagicFloorInfo(0, 20, 4)", [this] { return std::to_string(floorPtr->toolParam20); }, "4"},
        {"SetMagicFloorInfo(0, 41, 3.7)", [this] { return Numbers({floorPtr->toolParams[20]}); }, "3"},
        {"SetMagicFloorInfo(0, 42, -2.25)", [this] { return Numbers({floorPtr->toolParam42}); }, "-2.25"},
        {"SetMagicFloorInfo(0, 0)", [this] { return floorPtr->Calls(); }, "apply"},
        {"SetOtherEffectInfo(974, 0, 17, 5)", [this] { return std::to_string(emitterPtr->toolParam17); }, "5"},
        {"SetOtherEffectInfo(1025, 0, 21, 5)", [this] { return Numbers({floorPtr->toolParams[0]}); }, "5"},
        {"SetOtherEffectInfo(1025, 1, 17, 5)", param17, "0"},
        {"SetOtherEffectInfo(1025, 0, 43, 5)", param17, "0"},
        {"SetOtherEffectInfo(77, 0, 17, 5)", param17, "0"},
        {"SetOtherEffectInfo()", param17, "0"},
        {"SetEvilsPawInfo(0, 8, 64.9)", [this] { return std::to_string(pawPtr->pawSize); }, "64"},
        {"SetEvilsPawInfo(0, 11, -2.5)", [this] { return std::to_string(pawPtr->pawFrameDelay); }, "-2"},
        {"SetEvilsPawInfo(0, 44, 1, 2)", [this] { return Floats(pawPtr->pawOffset, 3); }, "1 2 0"},
        {"SetEZ2STRInfo(0, 50, 1.7)", strCalls, "alpha 1"},
        {"SetEZ2STRInfo(0, 50, -0.3)", strCalls, "alpha 0"},
        {"SetEZ2STRInfo(0, 48, -1)", strCalls, "flags -1"},
        {"SetEZ2STRInfo(0, 48, 4294967296)", strCalls, "flags -1"},
        {"SetEZ2STRInfo(0, 48, 2147483648)", strCalls, "flags -2147483648"},
        {"SetEZ2STRInfo(0, 49, 0.75)", strCalls, "scale 0.75"},
        {"SetEZ2STRInfo(0, 47, 'pillar.str')", strCalls, "file pillar.str"},
        {"SetEZ2STRInfo(0, 47, 5)", strCalls, ""},
        {"SetEZ2STRInfo(0, 0)", strCalls, ""},
    };
    for (const Case& c : cases) {
        // New effects for each case, so every expected string is either the result of that one
        // call or a starting value left alone.
        MakeEffects();
        RunLua(c.call);
        EXPECT_EQ(c.read(), c.expected) << c.call;
    }
}

}  // namespace
