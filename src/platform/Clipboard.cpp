/*
 * Passes clipboard calls on to two replaceable function pointers, held in atomics so that they can
 * be swapped while another thread calls.
 */
#include "platform/Clipboard.h"

#include <atomic>

namespace tal::platform {
namespace {

std::atomic<ClipboardHandler> g_clipboardHandler{nullptr};
std::atomic<ClipboardReader> g_reader{nullptr};

}  // namespace

bool SetClipboardText(const std::string& utf8) {
    // Loaded once, so the pointer tested is the pointer called.
    ClipboardHandler handler = g_clipboardHandler.load();
    return handler && handler(utf8);
}

bool GetClipboardText(std::string& utf8) {
    ClipboardReader reader = g_reader.load();
    return reader && reader(utf8);
}

void SetClipboardHandler(ClipboardHandler handler) { g_clipboardHandler.store(handler); }
void SetClipboardReader(ClipboardReader reader) { g_reader.store(reader); }

}  // namespace tal::platform
