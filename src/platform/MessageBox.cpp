#include "platform/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace tal::platform {
namespace {

std::atomic<MessageBoxHandler> g_handler{nullptr};

}  // namespace

int ShowMessageBox(const std::string& caption, const std::string& text, int type) {
    if (MessageBoxHandler handler = g_handler.load()) return handler(caption, text, type);
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { g_handler.store(handler); }

bool HasMessageBoxHandler() { return g_handler.load() != nullptr; }

}  // namespace tal::platform
