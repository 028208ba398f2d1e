/*
 * Calls from the game state end up as text in one list, in the order they were made, so a test can
 * compare the whole sequence at once. The public flags choose which creation steps succeed, which
 * lets a test walk through each failure path.
 */
#pragma once
// A stand-in for what the game state reaches above itself: installs itself
// for its lifetime, records each call in `events` and answers as set.
#include "gamestate/GameStateHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

class FakeGameStateHost : public GameStateHost {
public:
    // The list belongs to the test and is held by reference, so it must outlive this host.
    explicit FakeGameStateHost(std::vector<std::string>& events) : events_(events) { SetGameStateHost(this); }
    ~FakeGameStateHost() override { SetGameStateHost(nullptr); }
    FakeGameStateHost(const FakeGameStateHost&) = delete;
    FakeGameStateHost& operator=(const FakeGameStateHost&) = delete;

    // The event is noted even when the answer is false, so a failed attempt still shows in the
    // list.
    bool CreateUserHotkeyMgr() override { return Note("CreateUserHotkeyMgr", hotkeyOk); }
    bool CreateBarterMarketItemMgr() override { return Note("CreateBarterMarketItemMgr", barterOk); }
    bool CreateExpandedBarterMarketItemMgr() override { return Note("CreateExpandedBarterMarketItemMgr", barter2Ok); }
    void DestroyUserHotkeyMgr() override { Note("DestroyUserHotkeyMgr", true); }
    void DestroyBarterMarketItemMgrs() override { Note("DestroyBarterMarketItemMgrs", true); }
    bool CreateTipBoxPages() override { return Note("CreateTipBoxPages", tipBoxOk); }
    void DestroyTipBoxPages() override { Note("DestroyTipBoxPages", true); }
    void ClearMapProperties() override { Note("ClearMapProperties", true); }
    bool IsGameModeRunning() override { return Note("IsGameModeRunning", gameMode); }
    // The id becomes part of the text: 42 gives "DropPartyMark 42".
    void DropPartyMark(uint32_t accountId) override { Note("DropPartyMark " + std::to_string(accountId), true); }
    int GetServiceType() override {
        Note("GetServiceType", true);
        return serviceType;
    }

    bool hotkeyOk = true;
    bool barterOk = true;
    bool barter2Ok = true;
    bool tipBoxOk = true;
    bool gameMode = false;
    int serviceType = 1;

private:
    // Passes the answer straight through, so an override can record and reply in one expression.
    bool Note(const std::string& event, bool answer) {
        events_.push_back(event);
        return answer;
    }

    std::vector<std::string>& events_;
};

}  // namespace tal::test
