#pragma once
// Stands in for the chat window (id 1) in a session and keeps the lines it
// is sent, in order, until cleared.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

class ChatLineProbe : public UIWindow {
public:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if ((msg == 37 || msg == 115) && a) Lines().push_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

}  // namespace tal::test
