#pragma once
// The home service's built-in message texts (code page 949), in number order.
#include <cstddef>

struct BuiltInMsg {
    int number;
    const char* text;
};

extern const BuiltInMsg kBuiltInMsgs[];
extern const size_t kBuiltInMsgCount;
