#pragma once
// Windows that keep what their controls send them.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tal::test {

// Keeps the message numbers and first two values, and the presses passed on.
class RecordingParent : public UIWindow {
public:
    struct Sent {
        int msg, a, b;
        bool operator==(const Sent&) const = default;
    };
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        sent.push_back({msg, static_cast<int>(a), static_cast<int>(b)});
        return 0;
    }
    void OnLBtnDown(int px, int py) override { presses.push_back({px, py}); }

    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> presses;
};

struct SentMsg {
    UIWindow* sender;
    int msg;
    intptr_t a, b, c;
};

// Keeps every message whole with its sender, answers a chosen value and
// counts position adjustments.
class MsgRecorder : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
        sent.push_back({sender, msg, a, b, c});
        return answer;
    }
    void AdjustPosition() override { ++adjusted; }
    std::vector<SentMsg> sent;
    int answer = 0;
    int adjusted = 0;
};

}  // namespace tal::test
