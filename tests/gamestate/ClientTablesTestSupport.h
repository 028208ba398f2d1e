#pragma once
// The client-table tests: the game-state fixture with a host that also
// records what the client tables hand upwards, error boxes in the same
// event list, and a writer of the generated data tree.
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::test {

class ClientTablesHost : public FakeGameStateHost {
public:
    using FakeGameStateHost::FakeGameStateHost;

    int GetServerType() override { return serverType; }
    std::string GetServerKindWord() override { return serverKind; }
    void LoadMannerWords(const std::string& fileName) override { calls.push_back("manner " + fileName); }
    void SetMapProperty(int row, int column, int value) override {
        properties.push_back({row, column, value});
    }
    void LoadPartyBookingMapList(CLuaMgr&) override { calls.push_back("party booking"); }
    void LoadNavigationData(CLuaMgr&) override { calls.push_back("navigation"); }
    void LoadWorldViewData(CLuaMgr&) override { calls.push_back("world view"); }
    std::string LocalizePath(const std::string& path) override {
        calls.push_back("localize " + path);
        return path;
    }
    uint64_t FindOtherProgramWindow(const std::string& title) override {
        calls.push_back("find " + title);
        return otherWindow;
    }
    void CloseOtherProgramWindow(uint64_t window) override { calls.push_back("close " + std::to_string(window)); }
    std::string GetPlayerName(uint32_t characterId) override {
        auto it = playerNames.find(characterId);
        return it == playerNames.end() ? std::string() : it->second;
    }

    struct Property {
        int row, column, value;
        bool operator==(const Property&) const = default;
    };
    int serverType = 0;
    uint64_t otherWindow = 0;  // what FindOtherProgramWindow answers
    std::string serverKind;
    std::vector<std::string> calls;
    std::vector<Property> properties;
    std::map<uint32_t, std::string> playerNames;
};

class ClientTablesTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        SetErrorMsgHandler([this](const std::string& text, int) {
            events.push_back("Error: " + text);
            return 1;
        });
    }
    void TearDown() override {
        SetErrorMsgHandler(nullptr);
        GameStateTest::TearDown();
    }

    // A data table file under "data".
    void Data(const std::string& name, const std::string& bytes) { dir_.Write("data/" + name, bytes); }
    // A Lua data file: "Lua Files/..." under the data folder's Lua folder.
    void Lua(const std::string& name, const std::string& source) {
        dir_.Write("data/LuaFiles514/" + name + ".lua", source);
    }

    ClientTablesHost tables{events};
};

}  // namespace tal::test
