#include "platform/Clipboard.h"

#include <atomic>

namespace tal::platform {
namespace {

std::atomic<ClipboardHandler> g_handler{nullptr};

}  // namespace

bool SetClipboardText(const std::string& utf8) {
    ClipboardHandler handler = g_handler.load();
    return handler && handler(utf8);
}

void SetClipboardHandler(ClipboardHandler handler) { g_handler.store(handler); }

}  // namespace tal::platform
