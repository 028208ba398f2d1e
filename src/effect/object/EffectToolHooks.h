#pragma once
// The effect-tool tables of a map: parameters of its placed effects tuned
// by hand and kept as Lua data, one file per map. The readers of the
// client's Lua data walk the tables and call back through six C functions,
// which find the kept effects by id and index and set them by code.
// Main thread only.
#include <cstdint>
#include <string>

class CEffect;
class CLuaMgr;

// The map name (as the game mode reports it) without the three characters
// four places before a late '@', cut before its first '.'.
std::string GetEffectToolMapKey(const std::string& mapName);
// "_" + key + "_" + suffix without its first '@'.
std::string MakeEffectToolName(const std::string& key, const std::string& suffix);

namespace tal::efftool {

// The kept effect ids the C functions reach.
constexpr int32_t kEmitterId = 974;
constexpr int32_t kMagicFloorId = 1025;
constexpr int32_t kEvilsPawId = 1039;
constexpr int32_t kAnimatedEmitterId = 1073;
constexpr int32_t kStrEffectId = 1412;

// The key names a file of our own data folder: letters, digits, '_', '-'
// and '@' only. A map name from the server may carry anything.
bool IsUsableMapKey(const std::string& key);

// "Lua Files\EffectTool\" + key.
std::string EffectToolPath(const std::string& key);

// What a C function was given after its code: the numbers (a missing or
// non-number argument reads as 0) and the first of them as text when it
// was one (texture and file names).
struct ToolValues {
    double number[4] = {0.0, 0.0, 0.0, 0.0};
    std::string text;
    bool hasText = false;
};

// One call's code on the effect found for it; a code the function does not
// list does nothing. emitterOnly: the codes of the plain emitter (974).
void ApplyEmitterCode(CEffect& effect, int32_t code, const ToolValues& values, bool emitterOnly);
void ApplyToolParamCode(CEffect& effect, int32_t code, const ToolValues& values);
void ApplyEvilsPawCode(CEffect& effect, int32_t code, const ToolValues& values);
void ApplyStrCode(CEffect& effect, int32_t code, const ToolValues& values);

// Whether the map's version or emitter table is a global of the state.
bool HasEffectToolTables(CLuaMgr& lua, const std::string& key);
// The "effect_version" global (0 when the call yields nothing).
int32_t ReadEffectToolVersion(CLuaMgr& lua, const std::string& key);
// The readers of that version; nothing for a version other than 0, 1, 2.
void RunEffectToolReaders(CLuaMgr& lua, const std::string& key, int32_t version);

// Puts the six C functions in place of the scripting layer's stubs, on the
// main state and on every state made later.
void InstallEffectToolHooks();
void UninstallEffectToolHooks();

}  // namespace tal::efftool
