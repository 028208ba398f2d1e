// The name tables of the one game state (job names, look words, hit sounds),
// which a test builds for what it draws. A game state no test has made yet
// is left unmade. And the game state's host, which would be left pointing
// into a fixture that is gone. And the emblem folder's listing, of a folder
// the next test does not have.
#include "gamestate/CGameState.h"
#include "gamestate/EmblemFolder.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/MadeGameState.h"
#include "support/StateReset.h"

namespace {

[[maybe_unused]] const bool added = tal::test::AddStateReset(tal::test::ResetAfter::kTest, [] {
    if (CGameState* state = MadeGameState()) state->m_lookNames = LookNameTables{};
    tal::SetGameStateHost(nullptr);
    tal::emblem::GetFolder().Forget();
});

}  // namespace
