#include "platform/KeyState.h"

#include <array>

namespace tal::platform {
namespace {

// A count per key: left and right Shift (Ctrl, Alt) share one code.
std::array<int, 256> g_held{};

}  // namespace

bool IsKeyHeld(int virtualKey) { return virtualKey >= 0 && virtualKey < 256 && g_held[virtualKey] > 0; }

void SetKeyHeld(int virtualKey, bool held) {
    if (virtualKey < 0 || virtualKey >= 256) return;
    int& count = g_held[virtualKey];
    count = held ? count + 1 : (count > 0 ? count - 1 : 0);
}

void ReleaseAllKeys() { g_held.fill(0); }

}  // namespace tal::platform
