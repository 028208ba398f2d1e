#pragma once
// A window that keeps what its controls send it and the presses they pass on.
#include "ui/framework/UIWindow.h"

#include <utility>
#include <vector>

namespace tal::test {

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

}  // namespace tal::test
