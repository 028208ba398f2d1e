#pragma once
// A game-state host with the barter windows open or closed as set, keeping
// every message the managers send them.
#include "gamestate/GameStateHost.h"

#include <set>
#include <utility>
#include <vector>

namespace barter_test {

class BarterWindowHost : public tal::GameStateHost {
public:
    BarterWindowHost() { tal::SetGameStateHost(this); }
    ~BarterWindowHost() override { tal::SetGameStateHost(nullptr); }
    BarterWindowHost(const BarterWindowHost&) = delete;
    BarterWindowHost& operator=(const BarterWindowHost&) = delete;

    bool IsWindowOpen(int windowId) override { return open.count(windowId) != 0; }
    void SendWindowMsg(int windowId, int message) override { sent.emplace_back(windowId, message); }

    std::set<int> open;
    std::vector<std::pair<int, int>> sent;  // window id, message
};

}  // namespace barter_test
