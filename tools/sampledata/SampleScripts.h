#pragma once
// The scripts of the sample data, as Lua source: the data scripts the main
// Lua state runs at start-up (below the data folder) and the feature tables
// the managers read from the client folder.
#include <map>
#include <string>

namespace tal::tools {

// Paths below the client folder, forward slashes -> script text.
std::map<std::string, std::string> BuildSampleScripts();

}  // namespace tal::tools
