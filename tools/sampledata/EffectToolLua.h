#pragma once
// The effect-tool side of the client's Lua data: the readers that walk a
// map's effect-tool tables and hand each field to the client's setter
// functions by code, and a writer of a map's tables (the sample map's file
// and the test fixtures).
//
// A map's tables: a list of entries per kind, entry i standing for the i-th
// placed effect of that kind (in the order the map launches them), each a
// set of named fields; a field of several numbers is a list.
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// Paths below "Lua Files/" (forward slashes, ".lub") -> script text.
std::map<std::string, std::string> BuildEffectToolScripts();

struct EffectToolField {
    std::string name;
    std::vector<double> numbers;  // one number is written bare
    std::string text;             // written when there are no numbers
};

using EffectToolEntry = std::vector<EffectToolField>;

struct EffectToolFile {
    std::string mapKey;  // as the client derives it from the map name
    int version = 2;
    // Table suffix ("emitterInfo", "magicfloorInfo", "evilsPawInfo",
    // "animatedEmitterInfo", "ez2strInfo"; "Effect" in version 1) -> entries.
    std::map<std::string, std::vector<EffectToolEntry>> tables;
};

// The file's Lua text; its path is "Lua Files/EffectTool/" + mapKey + ".lua".
std::string WriteEffectToolFile(const EffectToolFile& file);

}  // namespace tal::tools
