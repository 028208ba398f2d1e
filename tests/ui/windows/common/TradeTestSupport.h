#pragma once
// What the trade window tests share: a game mode that keeps every message it
// is asked with three arguments, and the trade windows registered.
#include "support/MessageTableText.h"
#include "ui/framework/UITestSupport.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "script/MsgStr.h"
#include "support/TempDir.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CGameMode;

namespace trade_test {

using ModeMsg = std::array<intptr_t, 4>;  // message, a, b, c

// Runs the body while it is the game mode; keeps what it is asked (texts of
// message 68 are kept aside, their pointer does not outlive the call).
class TradeRecordingMode : public CMode {
public:
    TradeRecordingMode(std::function<void()> body, std::vector<ModeMsg>& sent, std::vector<std::string>& texts)
        : body_(std::move(body)), sent_(sent), texts_(texts) {}
    int Run() override {
        static int standIn = 0;  // only its presence is asked
        SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
        body_();
        SetGameMode(nullptr);
        GetModeMgr().Quit();
        return 0;
    }
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
        if (msg == 68) {
            texts_.emplace_back(reinterpret_cast<const char*>(a));
            a = 0;
        }
        sent_.push_back({msg, a, b, c});
        return 0;
    }

private:
    std::function<void()> body_;
    std::vector<ModeMsg>& sent_;
    std::vector<std::string>& texts_;
};

// Every message number gets a text of its own, "M<number>", so that texts
// of different messages differ.
inline void LoadNumberedMessages(const tal::test::TempDir& dir) {
    dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
    LoadMsgStringTable(0);
}

inline void RunAsGameMode(std::function<void()> body, std::vector<ModeMsg>& sent, std::vector<std::string>& texts) {
    GetModeMgr() = CModeMgr();
    GetModeMgr().SetModeFactory([&](int) -> CMode* { return new TradeRecordingMode(std::move(body), sent, texts); });
    GetModeMgr().Run(1, "mossgate");
    GetModeMgr() = CModeMgr();
}

}  // namespace trade_test
