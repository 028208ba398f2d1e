#pragma once
// Message texts that name their number ("M463", "M1610 %s %s %d %d" with the
// conversions of the built-in text), so that a test sees which message a
// handler chose and what it filled in, and the chat window drops none; the
// built-in texts come back when the object goes.
#include "script/MsgStr.h"
#include "support/TempDir.h"

#include <cstdio>
#include <string>

namespace tal::test {

class NumberedMessages {
public:
    NumberedMessages() {
        std::string table;
        for (int n = 0; n < kMsgStringCount; ++n) {
            table += "M" + std::to_string(n);
            for (char c : MsgFormatSignature(GetMsgStringEntry(n))) table += std::string(" %") + (c == '*' ? 'd' : c);
            table += "#\r\n";
        }
        dir_.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable(1);
    }
    ~NumberedMessages() {
        std::remove("data/msgStringTable.txt");
        LoadMsgStringTable(0);
    }

private:
    TempDir dir_{true};
};

}  // namespace tal::test
