/*
 * Carries the hand-tuned values of a map from its Lua tables into the effects already placed.
 * RunEffectToolReaders calls the Lua readers for the table version; these call back into the C
 * functions here, which find an effect by id and index, collect the arguments into a ToolValues
 * and pass them with a code to one of the Apply functions. InstallEffectToolHooks therefore has to
 * run before the readers do. Nothing is stored here: the results live in the effects, and calls
 * for effects that are not found are dropped.
 */
#include "effect/object/EffectToolHooks.h"

#include "effect/object/CEffect.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/CEmitterEffect.h"
#include "effect/object/CEvilsPawEffect.h"
#include "script/CLuaMgr.h"
#include "script/LuaAccess.h"
#include "script/LuaCFunctions.h"
#include "script/LuaCall.h"

#include <lua.hpp>

#include <cfloat>
#include <cmath>

std::string GetEffectToolMapKey(const std::string& mapName) {
    std::string key = mapName;
    const size_t at = key.rfind('@');
    // The test at >= 4 also guards the unsigned subtraction, which would wrap to a huge position
    // for an '@' nearer the start. Such a name keeps all its characters up to the dot.
    if (at != std::string::npos && at >= 4) key.erase(at - 4, 3);
    const size_t dot = key.find('.');
    if (dot != std::string::npos) key.erase(dot);
    return key;
}

// The key "7@tower" with "emitterInfo" gives "_7tower_emitterInfo". A Lua identifier cannot
// contain '@', but the file path made from the same key keeps it, so the two names differ on
// purpose.
std::string MakeEffectToolName(const std::string& key, const std::string& suffix) {
    std::string name = "_" + key + "_" + suffix;
    const size_t at = name.find('@');
    if (at != std::string::npos) name.erase(at, 1);
    return name;
}

namespace tal::efftool {
namespace {

// A double beyond the float range has no float (the plain conversion is
// undefined), and a NaN would spread through every position it touches.
float ToolFloat(double value) {
    // The NaN test comes first because NaN fails both comparisons below and would reach the cast.
    // Infinities are caught by the comparisons and end at the largest finite float.
    if (std::isnan(value)) return 0.0f;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

int32_t ToolInt(double value) { return tal::lua::ToInt(value); }

// Negative numbers wrap as a 32-bit integer would; larger ones are held.
uint32_t ToolUnsigned(double value) {
    if (std::isnan(value)) return 0;
    if (value < 0.0) return static_cast<uint32_t>(ToolInt(value));
    // Casting a double beyond the range of uint32_t is undefined, so the limit is tested before
    // the cast, not after it.
    if (value >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

// Reads the first three numbers. As missing arguments count as 0, a call that gives only x and y
// sets z to 0 and does not keep the old z.
void ToolVector(const ToolValues& values, float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = ToolFloat(values.number[i]);
}

// A colour component from the tool: the data may hold anything, a colour
// byte holds 0..255.
int32_t ToolColour(double value) {
    const int32_t v = ToolInt(value);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// ---- The C functions --------------------------------------------------------
// Nothing here may raise a Lua error: a longjmp would skip the destructors
// of the C++ objects made on the way.

double ToolArgNumber(lua_State* L, int index) {
    // Tests the real type because lua_tonumber would also accept a string such as "12". An index
    // past the last argument has the type none and gives 0 as well, so callers need not count the
    // arguments.
    return lua_type(L, index) == LUA_TNUMBER ? lua_tonumber(L, index) : 0.0;
}

// Reads four arguments from first on. A string in the first place leaves number[0] at 0 and sets
// hasText, which lets a code tell an empty text from no text.
ToolValues ToolArgs(lua_State* L, int first) {
    ToolValues values;
    for (int i = 0; i < 4; ++i) values.number[i] = ToolArgNumber(L, first + i);
    if (lua_type(L, first) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(L, first, &length);
        // Copied by length, so a zero byte inside the text does not cut it. The copy is needed
        // because Lua owns the buffer and may free it once the value leaves the stack.
        values.text.assign(text, length);
        values.hasText = true;
    }
    return values;
}

CEffect* FindToolEffect(int32_t effectId, double index) {
    CEffectMgr* effects = CEffectMgr::GetInstance();
    const int32_t i = ToolInt(index);
    // A negative index has to be stopped before the cast to unsigned, which would turn -1 into
    // 4294967295.
    if (!effects || i < 0) return nullptr;
    return effects->find(effectId, static_cast<uint32_t>(i));
}

// Lua arguments: index, code, then up to four values. The returned 0 is the number of results left
// for Lua, so a script cannot tell from it whether an effect was found.
int SetEmitterInfo(lua_State* L) {
    if (CEffect* effect = FindToolEffect(kEmitterId, ToolArgNumber(L, 1)))
        ApplyEmitterCode(*effect, ToolInt(ToolArgNumber(L, 2)), ToolArgs(L, 3), true);
    return 0;
}

// Same arguments as SetEmitterInfo, but the false at the end shuts out codes 45 and 46.
int SetAnimatedEmitterInfo(lua_State* L) {
    if (CEffect* effect = FindToolEffect(kAnimatedEmitterId, ToolArgNumber(L, 1)))
        ApplyEmitterCode(*effect, ToolInt(ToolArgNumber(L, 2)), ToolArgs(L, 3), false);
    return 0;
}

int SetMagicFloorInfo(lua_State* L) {
    if (CEffect* effect = FindToolEffect(kMagicFloorId, ToolArgNumber(L, 1)))
        ApplyToolParamCode(*effect, ToolInt(ToolArgNumber(L, 2)), ToolArgs(L, 3));
    return 0;
}

// Here the script names the effect id itself, so index, code and values each sit one place further
// on than in the other five functions.
int SetOtherEffectInfo(lua_State* L) {
    if (CEffect* effect = FindToolEffect(ToolInt(ToolArgNumber(L, 1)), ToolArgNumber(L, 2)))
        ApplyToolParamCode(*effect, ToolInt(ToolArgNumber(L, 3)), ToolArgs(L, 4));
    return 0;
}

int SetEvilsPawInfo(lua_State* L) {
    if (CEffect* effect = FindToolEffect(kEvilsPawId, ToolArgNumber(L, 1)))
        ApplyEvilsPawCode(*effect, ToolInt(ToolArgNumber(L, 2)), ToolArgs(L, 3));
    return 0;
}

int SetEZ2STRInfo(lua_State* L) {
    if (CEffect* effect = FindToolEffect(kStrEffectId, ToolArgNumber(L, 1)))
        ApplyStrCode(*effect, ToolInt(ToolArgNumber(L, 2)), ToolArgs(L, 3));
    return 0;
}

struct ToolFunction {
    const char* name;
    tal::lua::MainStateFunction function;
};

// Installing and uninstalling both walk this table, so a function added here is covered by both.
constexpr ToolFunction kToolFunctions[] = {
    {"SetEmitterInfo", SetEmitterInfo},
    {"SetMagicFloorInfo", SetMagicFloorInfo},
    {"SetEvilsPawInfo", SetEvilsPawInfo},
    {"SetOtherEffectInfo", SetOtherEffectInfo},
    {"SetAnimatedEmitterInfo", SetAnimatedEmitterInfo},
    {"SetEZ2STRInfo", SetEZ2STRInfo},
};

}  // namespace

// Compares plain ASCII ranges, so the result does not depend on the locale. Since '.', ':', '/'
// and '\\' are refused, a key cannot point to another folder when it is appended to the path.
bool IsUsableMapKey(const std::string& key) {
    if (key.empty()) return false;
    for (const char c : key) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-' && c != '@') return false;
    }
    return true;
}

std::string EffectToolPath(const std::string& key) { return "Lua Files\\EffectTool\\" + key; }

// Most codes only store a value in the emitter; ApplyToParticles is called for code 0 alone, so a
// script has to send that code itself. An effect of another class is left untouched.
void ApplyEmitterCode(CEffect& effect, int32_t code, const ToolValues& values, bool emitterOnly) {
    auto* emitter = dynamic_cast<CEmitterEffect*>(&effect);
    if (!emitter) return;
    const double* v = values.number;
    switch (code) {
        case 0: emitter->ApplyToParticles(); break;
        case 1: ToolVector(values, emitter->velocityMin); break;
        case 2: ToolVector(values, emitter->velocityMax); break;
        case 3: ToolVector(values, emitter->acceleration); break;
        case 4: ToolVector(values, emitter->position); break;
        case 5: ToolVector(values, emitter->spawnExtent); break;
        case 6:
            emitter->red = ToolColour(v[0]);
            emitter->green = ToolColour(v[1]);
            emitter->blue = ToolColour(v[2]);
            break;
        case 7:
            emitter->rateMin = ToolFloat(v[0]);
            emitter->rateMax = ToolFloat(v[1]);
            break;
        case 8:
            emitter->sizeMin = ToolFloat(v[0]);
            emitter->sizeMax = ToolFloat(v[1]);
            break;
        case 9:
            emitter->lifeMin = ToolFloat(v[0]);
            emitter->lifeMax = ToolFloat(v[1]);
            break;
        // A number in this place leaves text empty, so without the hasText test it would set an
        // empty texture name.
        case 10:
            if (values.hasText) emitter->SetParticleTexture(values.text);
            break;
        case 11: emitter->SetSpeed(ToolFloat(v[0])); break;
        case 12: emitter->srcBlend = ToolInt(v[0]); break;
        case 13: emitter->destBlend = ToolInt(v[0]); break;
        case 14: emitter->SetParticleCount(ToolInt(v[0])); break;
        case 43: emitter->writeDepth = ToolInt(v[0]) != 0 ? 1 : 0; break;
        case 45:
            if (emitterOnly) emitter->worldQuad = ToolInt(v[0]) != 0 ? 1 : 0;
            break;
        case 46:
            if (emitterOnly) ToolVector(values, emitter->rotation);
            break;
        default: break;
    }
}

void ApplyToolParamCode(CEffect& effect, int32_t code, const ToolValues& values) {
    const double value = values.number[0];
    // The 21 codes 21 to 41 map to toolParams[0] to toolParams[20], so code 25 writes
    // toolParams[4]. This range test is all that keeps the index inside the array. The value
    // passes through an integer, so fractions are lost, unlike with codes 16 and 42.
    if (code >= 21 && code <= 41) {
        effect.toolParams[code - 21] = static_cast<float>(ToolInt(value));
        return;
    }
    switch (code) {
        case 0: effect.ApplyToParticles(); break;
        case 16: effect.toolParam16 = ToolFloat(value); break;
        case 17: effect.toolParam17 = ToolInt(value); break;
        case 18: effect.toolParam18 = static_cast<float>(ToolInt(value)); break;
        case 19: effect.toolParam19 = ToolInt(value); break;
        case 20: effect.toolParam20 = ToolInt(value); break;
        case 42: effect.toolParam42 = ToolFloat(value); break;
        default: break;
    }
}

// The codes have their own meaning here: 8 is one size and 11 a frame delay, where the emitter
// reads a pair of sizes and a speed.
void ApplyEvilsPawCode(CEffect& effect, int32_t code, const ToolValues& values) {
    auto* paw = dynamic_cast<CEvilsPawEffect*>(&effect);
    if (!paw) return;
    switch (code) {
        case 0: paw->ApplyToParticles(); break;
        // Going through float first rounds large numbers: 16777217 becomes 16777216 before it is
        // made an integer.
        case 8: paw->pawSize = ToolInt(ToolFloat(values.number[0])); break;
        case 11: paw->pawFrameDelay = ToolInt(ToolFloat(values.number[0])); break;
        case 44: ToolVector(values, paw->pawOffset); break;
        default: break;
    }
}

void ApplyStrCode(CEffect& effect, int32_t code, const ToolValues& values) {
    const double value = values.number[0];
    switch (code) {
        case 47:
            // Only a name: a number here would name no file.
            if (values.hasText) effect.SetStrFileName(values.text.c_str());
            break;
        case 48: effect.SetRenderFlags(static_cast<int32_t>(ToolUnsigned(value))); break;
        case 49: effect.SetScale(ToolFloat(value)); break;
        case 50: {
            const float factor = ToolFloat(value);
            // Holds the factor to 0..1, so 1.5 becomes 1. A NaN would slip through both
            // comparisons, but ToolFloat has already turned it into 0.
            effect.SetAlphaFactor(factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor));
            break;
        }
        default: break;
    }
}

// One of the two globals is enough. The caller uses this to skip loading the file when its tables
// are already in the state.
bool HasEffectToolTables(CLuaMgr& lua, const std::string& key) {
    for (const char* suffix : {"effect_version", "emitterInfo"}) {
        bool exists = false;
        CallLuaFunction(&lua, "IsExistValue", "s>b", MakeEffectToolName(key, suffix), &exists);
        if (exists) return true;
    }
    return false;
}

int32_t ReadEffectToolVersion(CLuaMgr& lua, const std::string& key) {
    int version = 0;
    // A map without a version ends up with 0, which RunEffectToolReaders treats like version 1.
    if (!CallLuaFunction(&lua, "GetValue", "s>d", MakeEffectToolName(key, "effect_version"), &version)) return 0;
    return version;
}

void RunEffectToolReaders(CLuaMgr& lua, const std::string& key, int32_t version) {
    struct Reader {
        const char* function;
        const char* suffix;
    };
    static constexpr Reader kFirstVersion[] = {
        {"ReadEmitterInfoz_ver_1_0", "emitterInfo"},
        {"ReadEffectInfoz", "Effect"},
    };
    static constexpr Reader kSecondVersion[] = {
        {"ReadEmitterInfoz", "emitterInfo"},
        {"ReadMagicFloorInfoz", "magicfloorInfo"},
        {"ReadEvilsPawInfoz", "evilsPawInfo"},
        {"ReadAnimatedEmitterInfoz", "animatedEmitterInfo"},
        {"ReadEZ2STRInfoz", "ez2strInfo"},
    };
    // Generic because the two tables differ in length and so in type. The result of each call is
    // ignored: a reader that fails does not keep the next one from running.
    auto run = [&](const auto& readers) {
        for (const Reader& reader : readers)
            CallLuaFunction(&lua, reader.function, "s", MakeEffectToolName(key, reader.suffix));
    };
    if (version == 0 || version == 1)
        run(kFirstVersion);
    else if (version == 2)
        run(kSecondVersion);
}

void InstallEffectToolHooks() {
    for (const ToolFunction& f : kToolFunctions) tal::lua::SetMainStateFunction(f.name, f.function);
}

void UninstallEffectToolHooks() {
    for (const ToolFunction& f : kToolFunctions) tal::lua::SetMainStateFunction(f.name, nullptr);
}

}  // namespace tal::efftool
