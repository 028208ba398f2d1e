#pragma once
// The data scripts' lookups the client asks in play and the other sample
// scripts do not answer: skill costs, ranges, areas and descriptions, the
// skills' scripted effects, pets, titles, status tips, item options, robes,
// command help and hat effects.
#include <map>
#include <string>

namespace tal::tools {

// Names below "Lua Files/" -> script text.
std::map<std::string, std::string> BuildSampleLookupScripts();
// Appended to the hat effect script, beside the table it reads.
const char* SampleHatEffectLookups();

}  // namespace tal::tools
