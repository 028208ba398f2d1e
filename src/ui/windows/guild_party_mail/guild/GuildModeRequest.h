#pragma once
// A game-mode request with three arguments (the notice's guild id and two
// texts); the framework's form carries two.
#include <cstdint>

namespace tal::ui {

int GuildModeRequest(int msg, intptr_t a, intptr_t b, intptr_t c);

}  // namespace tal::ui
