/*
 * Supplies the Lua text on both ends of the effect-tool data: the fixed reader scripts, and the
 * per-map tables those readers walk. BuildEffectToolScripts hands out the scripts by path, while
 * WriteEffectToolFile turns a map's entries into global tables with the small formatting helpers
 * above it. The two ends meet by name: a named field reaches a setter only if it stands in the
 * code list of the reader that walks its table. The scripts look up each other's globals when a
 * reader runs, so what a reader uses must be loaded before it is called.
 */
#include "EffectToolLua.h"

#include <cstdio>

namespace tal::tools {
namespace {

// The setter codes by field name, in the order each entry is applied: the
// particle count rebuilds the particles, so it comes before the settings
// that the final code 0 spreads over them.
const char* kEffectMsgIds = R"(-- Effect-tool field names and the client's setter codes.
EmitterFieldCodes = {
  { "count", 14 }, { "velocityMin", 1 }, { "velocityMax", 2 }, { "acceleration", 3 }, { "position", 4 },
  { "spawnExtent", 5 }, { "color", 6 }, { "rate", 7 }, { "size", 8 }, { "life", 9 }, { "texture", 10 },
  { "speed", 11 }, { "srcBlend", 12 }, { "destBlend", 13 }, { "writeDepth", 43 }, { "worldQuad", 45 },
  { "rotation", 46 },
}
-- The first tool wrote fewer emitter fields.
EmitterFieldCodesVer1 = {
  { "count", 14 }, { "velocityMin", 1 }, { "velocityMax", 2 }, { "acceleration", 3 }, { "position", 4 },
  { "spawnExtent", 5 }, { "color", 6 }, { "rate", 7 }, { "size", 8 }, { "life", 9 }, { "texture", 10 },
  { "speed", 11 }, { "srcBlend", 12 }, { "destBlend", 13 },
}
ToolParamFieldCodes = {
  { "value16", 16 }, { "angle", 17 }, { "tilt", 18 }, { "alpha", 19 }, { "value20", 20 }, { "size", 42 },
}
ToolParamListCode = 21
ToolParamListLength = 21
EvilsPawFieldCodes = { { "size", 8 }, { "frameDelay", 11 }, { "offset", 44 } }
EZ2STRFieldCodes = { { "file", 47 }, { "renderFlags", 48 }, { "scale", 49 }, { "alpha", 50 } }
ApplyCode = 0
)";

// Fields go out in the order of the code list, not in the order the file writes them. For an entry
// with count = 20 and size = { 3, 4 }, the emitter readers call the setter with code 14 and 20,
// then code 8 with 3 and 4, then code 0. An entry that is not a table is skipped but still uses up
// its index, and ipairs ends the walk at the first nil. Numbered params take codes 21 to 21 + 21 -
// 1 = 41, right below "size" at 42, so a longer list would run into it.
const char* kEffectFunc = R"(-- What the client asks of the effect-tool globals.
function IsExistValue(name)
  return _G[name] ~= nil
end
function GetValue(name)
  local v = _G[name]
  if type(v) == "number" then return v end
  return 0
end

-- One field: a list is passed as its values (at most four), anything else
-- as one value. call(code, ...) makes the setter call.
function EffectToolPassField(call, code, value)
  if type(value) == "table" then
    call(code, value[1], value[2], value[3], value[4])
  elseif value ~= nil then
    call(code, value)
  end
end

-- The list of numbered parameters of the tool-tuned kinds.
function EffectToolPassParams(call, params)
  if type(params) ~= "table" then return end
  for k = 1, ToolParamListLength do
    if type(params[k]) == "number" then call(ToolParamListCode + k - 1, params[k]) end
  end
end

-- Every entry of a kind's table, entry i for the kind's placed effect i - 1.
-- extra(call, entry) passes what the field list does not name.
function EffectToolWalk(tableName, setter, fields, apply, extra)
  local t = _G[tableName]
  if type(t) ~= "table" then return end
  for i, entry in ipairs(t) do
    if type(entry) == "table" then
      local index = i - 1
      local call = function(code, ...) setter(index, code, ...) end
      for _, f in ipairs(fields) do EffectToolPassField(call, f[2], entry[f[1]]) end
      if extra then extra(call, entry) end
      if apply then call(ApplyCode) end
    end
  end
end

function ReadEmitterInfoz_ver_1_0(tableName)
  EffectToolWalk(tableName, SetEmitterInfo, EmitterFieldCodesVer1, true)
end

-- The first tool's other effects: each entry names its effect id and index.
function ReadEffectInfoz(tableName)
  local t = _G[tableName]
  if type(t) ~= "table" then return end
  for _, entry in ipairs(t) do
    if type(entry) == "table" and type(entry.id) == "number" then
      local id, index = entry.id, entry.index or 0
      local call = function(code, ...) SetOtherEffectInfo(id, index, code, ...) end
      for _, f in ipairs(ToolParamFieldCodes) do EffectToolPassField(call, f[2], entry[f[1]]) end
      EffectToolPassParams(call, entry.params)
      call(ApplyCode)
    end
  end
end
)";

// EZ2STR entries pass false for apply, so their setter gets no closing code 0. Magic floors add a
// callback that sends entry.params after the named fields and before code 0.
const char* kEffectToolVer2 = R"(-- The readers of the second tool's tables.
function ReadEmitterInfoz(tableName)
  EffectToolWalk(tableName, SetEmitterInfo, EmitterFieldCodes, true)
end
function ReadAnimatedEmitterInfoz(tableName)
  EffectToolWalk(tableName, SetAnimatedEmitterInfo, EmitterFieldCodes, true)
end
function ReadMagicFloorInfoz(tableName)
  EffectToolWalk(tableName, SetMagicFloorInfo, ToolParamFieldCodes, true,
                 function(call, entry) EffectToolPassParams(call, entry.params) end)
end
function ReadEvilsPawInfoz(tableName)
  EffectToolWalk(tableName, SetEvilsPawInfo, EvilsPawFieldCodes, true)
end
function ReadEZ2STRInfoz(tableName)
  EffectToolWalk(tableName, SetEZ2STRInfo, EZ2STRFieldCodes, false)
end
)";

std::string LuaNumber(double value) {
    char text[32];
    // Nine significant digits bring a 32-bit float back exactly, and %g drops trailing zeros: 0.5
    // stays 0.5, while 1234567890 becomes 1.23456789e+09.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string LuaText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // A bare quote would end the Lua literal early and a bare backslash would start an escape.
        // Bytes not handled in this chain pass unchanged, so UTF-8 text keeps its form.
        if (c == '\\' || c == '"')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out + "\"";
}

std::string LuaValue(const EffectToolField& field) {
    // Numbers win over text. A field with neither is written as an empty string, not left out.
    if (field.numbers.empty()) return LuaText(field.text);
    if (field.numbers.size() == 1) return LuaNumber(field.numbers[0]);
    // Two or more numbers become a list, such as { 1, 2.5 }; the readers pass on the first four at
    // most.
    std::string out = "{ ";
    for (size_t i = 0; i < field.numbers.size(); ++i) out += (i ? ", " : "") + LuaNumber(field.numbers[i]);
    return out + " }";
}

// The client drops the first '@' of a global's name.
std::string GlobalName(const std::string& key, const std::string& suffix) {
    std::string name = "_" + key + "_" + suffix;
    // Key "1@demo" with suffix "emitterInfo" gives _1demo_emitterInfo; a second '@' would stay.
    // The leading underscore lets a key that starts with a digit still form a Lua name.
    const size_t at = name.find('@');
    if (at != std::string::npos) name.erase(at, 1);
    return name;
}

}  // namespace

std::map<std::string, std::string> BuildEffectToolScripts() {
    return {
        {"EffectTool/effectmsgid.lub", kEffectMsgIds},
        {"EffectTool/effectfunc.lub", kEffectFunc},
        {"EffectTool/EffectToolUtil_ver_2.lub", kEffectToolVer2},
    };
}

std::string WriteEffectToolFile(const EffectToolFile& file) {
    std::string out = "-- Effect-tool tables of one map.\n";
    out += GlobalName(file.mapKey, "effect_version") + " = " + std::to_string(file.version) + "\n";
    // The map iterates in suffix order, so the same input gives the same text. A kind without
    // entries still gets an empty table.
    for (const auto& [suffix, entries] : file.tables) {
        out += GlobalName(file.mapKey, suffix) + " = {\n";
        // An entry without fields is written as { } because its position picks the placed effect;
        // dropping it would shift the later entries onto the wrong effects.
        for (const EffectToolEntry& entry : entries) {
            out += "  {";
            // Names are written unquoted as table keys, so each must be a valid Lua identifier.
            for (size_t i = 0; i < entry.size(); ++i)
                out += (i ? ", " : " ") + entry[i].name + " = " + LuaValue(entry[i]);
            out += " },\n";
        }
        out += "}\n";
    }
    return out;
}

}  // namespace tal::tools
