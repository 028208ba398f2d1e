#pragma once
// The small boxes that report a state of the whole client (wait, loading,
// tool tip, restart, notice-confirm, quit, lost server): what they share.
#include <cstdint>

namespace tal::ui {

// A message to the current mode (login or game); 0 without one.
int CurrentModeMsg(int msg, intptr_t a = 0);

}  // namespace tal::ui
