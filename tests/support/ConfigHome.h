#pragma once
// XDG_CONFIG_HOME as the process's main set it, a folder of the process's
// own. A test that points the settings at a folder of its own puts this
// value back instead of removing it: with none at all every later test of
// the same process would read and write the user's own settings under
// ~/.config. The main puts it back after every test as well.
#include "support/ProcessFolders.h"

#include <cstdlib>

namespace tal::test {

inline void RestoreConfigHome() {
    if (!ProcessConfigHome().empty()) ::setenv("XDG_CONFIG_HOME", ProcessConfigHome().c_str(), 1);
}

}  // namespace tal::test
