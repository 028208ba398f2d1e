/*
 * Builds the effect scripts as Lua source text and stores them in the caller's map. The
 * forced-effect list and the hat table are spliced from constants and literal Lua, with the hat
 * rows and the functions that read them in one file. The sample map's tables are filled in as data
 * first and turned into text by WriteEffectToolFile.
 */
#include "SampleEffectScripts.h"
#include "SampleLookupScripts.h"

#include "EffectToolLua.h"
#include "SampleEffects.h"

#include <vector>

namespace tal::tools {
namespace {

// Lua source keeps one backslash as two.
std::string LuaQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // A bare quote would end the Lua string early and a bare backslash would start an escape,
        // so a\b becomes a\\b. Line breaks pass through as they are, so the text must not hold
        // one.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

void AddSampleEffectScripts(std::map<std::string, std::string>& files) {
    const std::string lua = "data/LuaFiles514/Lua Files/";
    // An id without an entry reads as nil, which the comparison with true turns into false.
    files[lua + "EffectTool/ForceRenderEffect.lub"] = "ForceRenderEffectList = { [" +
                                                      std::to_string(kSampleForcedEffect) + "] = true }\n" + R"(
-- Asked at every launch: whether the effect is drawn while effects are off.
function IsForceRenderEffect(id)
  return ForceRenderEffectList[id] == true
end
)";
    // Hat index i is effect id 1934 + i; an index without a row answers
    // nothing, so the caller keeps its own default.
    files[lua + "HatEffectInfo/HatEffectInfo.lub"] =
        "hatEffectTable = {\n"
        "  { resName = " + LuaQuoted(kSampleHatFiles[0]) + ", posX = 0.0, pos = 2, ignoreRiding = false,\n"
        "    adjustSize = true, adjustPosition = true, beforeCharacter = false },\n"
        "  { resName = " + LuaQuoted(kSampleHatFiles[1]) + ", posX = -1.5, pos = -4, ignoreRiding = true,\n"
        "    adjustSize = false, adjustPosition = false, beforeCharacter = true },\n"
        "}\n" + R"(
local function HatField(index, field)
  local hat = hatEffectTable[index]
  if hat then return hat[field] end
end
function GetHatEfResName(index) return HatField(index, "resName") end
function GetHatEfPosX(index) return HatField(index, "posX") end
function GetHatEfPos(index) return HatField(index, "pos") end
function IsIgnoredRidingState(index) return HatField(index, "ignoreRiding") end
function IsAdjustSizeWhenShrinkState(index) return HatField(index, "adjustSize") end
function IsAdjustPositionWhenShrinkState(index) return HatField(index, "adjustPosition") end
function IsRenderBeforeCharacter(index) return HatField(index, "beforeCharacter") end
)" + SampleHatEffectLookups();
    // The map key of "sample.rsw" is "sample".
    EffectToolFile tool;
    tool.mapKey = "sample";
    // The color field copies the range from colour to colour + 4, so it gets four numbers: 110,
    // 190, 255, 0.
    const double colour[4] = {kSampleFountainColour[0], kSampleFountainColour[1], kSampleFountainColour[2], 0};
    // Under constant acceleration a drop is back at its starting height after 2 * speed / 12
    // seconds: 2 for -12 and 3 for -18, the same range as life.
    auto field = [](const char* name, std::vector<double> numbers) { return EffectToolField{name, numbers, ""}; };
    // Up is negative y: drops leave upwards and fall back within two or three seconds.
    tool.tables["emitterInfo"] = {{field("count", {30}), field("velocityMin", {-3, -18, -3}),
                                   field("velocityMax", {3, -12, 3}), field("acceleration", {0, 12, 0}),
                                   field("spawnExtent", {1, 0, 1}), field("color", {colour, colour + 4}),
                                   field("rate", {10, 20}), field("size", {2.5, 4.5}), field("life", {2, 3})}};
    tool.tables["evilsPawInfo"] = {
        {field("size", {kSampleBeaconSize}), field("offset", {0.0, kSampleBeaconLift, 0.0})}};
    // Comes after both tables are filled, since the text is made from them here.
    files[lua + "EffectTool/" + tool.mapKey + ".lua"] = WriteEffectToolFile(tool);
}

}  // namespace tal::tools
