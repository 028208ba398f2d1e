#pragma once
// Scripted keyboard input for UIHarness frames, and a clipboard kept in
// memory while a test runs.
#include "platform/Clipboard.h"
#include "platform/WindowMessages.h"
#include "support/UIHarness.h"

#include <initializer_list>
#include <string>

namespace tal::test {

// Each key pressed and released.
inline FrameInput KeyPresses(std::initializer_list<int> keys) {
    FrameInput in;
    for (int k : keys) in.Key(k);
    return in;
}

// Each character after its key's key-down, as the keyboard sends them.
inline FrameInput TypedChars(const std::string& text) {
    using namespace tal::platform;
    FrameInput in;
    for (unsigned char c : text) {
        const int key = c == '\b' ? VK_BACK : (c >= 'a' && c <= 'z' ? c - 32 : c);
        in.Send(WM_KEYDOWN, static_cast<uintptr_t>(key), 1);
        in.Send(WM_CHAR, c, 1);
    }
    return in;
}

// The clipboard as a string while the object lives.
class MemoryClipboard {
public:
    MemoryClipboard() {
        Text().clear();
        platform::SetClipboardHandler(Put);
        platform::SetClipboardReader(Get);
    }
    ~MemoryClipboard() {
        platform::SetClipboardHandler(nullptr);
        platform::SetClipboardReader(nullptr);
    }
    MemoryClipboard(const MemoryClipboard&) = delete;
    MemoryClipboard& operator=(const MemoryClipboard&) = delete;

    static std::string& Text() {
        static std::string text;
        return text;
    }

private:
    static bool Put(const std::string& s) {
        Text() = s;
        return true;
    }
    static bool Get(std::string& s) {
        s = Text();
        return true;
    }
};

}  // namespace tal::test
