#pragma once
// A window that keeps every message its controls send it.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <vector>

namespace tal::test {

struct SentMsg {
    UIWindow* sender;
    int msg;
    intptr_t a, b, c;
};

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
