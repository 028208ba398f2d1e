#pragma once
// Shared set-up of the game-state tests: a fresh working folder and registry
// store, a recording host, every "Error" box as "Error: text" in the same
// event list as the host's calls (boxes of other captions kept apart), and
// the table files that the managers made with the game state read at once.
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "platform/Registry.h"
#include "script/CMapInfoMgr.h"
#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "support/FakeGameStateHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tal::test {

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        platform::ReloadRegistry();
        // Tables that outlive the game state: an earlier test may have
        // loaded them from its data tree. The fresh folder has no message
        // file, so only the built-in texts are left.
        LoadMsgStringTable(0);
        ItemTables() = ItemTablesState();
        // The table managers made with the game state read these at once.
        const char* okTable = "function main() return true, \"good\" end\n";
        for (const char* file : {"System/PetEvolutionCln_true.lub", "System/PrivateAirplane_True.lub",
                                 "System/CheckAttendance.lub", "System/Achievement_list.lub"})
            dir_.Write(file, okTable);
        // The managers' own boxes carry their own captions and are kept apart.
        SetNoticeBoxHandler([this](const std::string& caption, const std::string& text, int) {
            (caption == "Error" ? events : otherBoxes).push_back(caption + ": " + text);
            return 1;
        });
    }
    void TearDown() override {
        SetNoticeBoxHandler(nullptr);
        // The map information lives until the end of the program's main
        // function, not with the game state.
        CMapInfoMgr::DestroyInstance();
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.rfind("Error: ", 0) == 0) out.push_back(e);
        return out;
    }

    TempDir dir_{true};
    std::vector<std::string> events;
    std::vector<std::string> otherBoxes;
    FakeGameStateHost host{events};
};

// The same with a game state made after the set-up and gone before the
// tear-down.
class GameStateObjectTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        state.emplace();
    }
    void TearDown() override {
        state.reset();
        GameStateTest::TearDown();
    }

    std::optional<CGameState> state;
};

}  // namespace tal::test
