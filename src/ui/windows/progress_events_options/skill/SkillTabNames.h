#pragma once
// The skill window's tab names: the skill-tree script names the three job
// tabs, once by default and once for the player's job class.
#include <array>
#include <string>

class CLuaMgr;

namespace tal::skilltree {

using TabNames = std::array<std::string, 3>;

// The job whose tab names stand for a job's line (its higher and later forms
// share the names of the first).
int JobClassForTabNames(int baseJob);
// Empty names when the script has no answer.
TabNames GetTabNames(CLuaMgr* lua, int jobClass);

}  // namespace tal::skilltree
