#pragma once
// The message table a window test writes: its own texts, "M<number>" for
// every other number, so that a line shows which number it printed.
#include "script/MsgStr.h"

#include <map>
#include <string>

namespace tal::test {

inline std::string MessageTableText(const std::map<int, std::string>& texts = {}) {
    std::string table;
    for (int n = 0; n < kMsgStringCount; ++n) {
        const auto it = texts.find(n);
        table += (it == texts.end() ? "M" + std::to_string(n) : it->second) + "#\r\n";
    }
    return table;
}

}  // namespace tal::test
