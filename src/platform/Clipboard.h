#pragma once
// The system clipboard. There is no window system below the display layer, so
// the clipboard answers false until the display layer installs its handlers.
#include <string>

namespace tal::platform {

// Puts plain text (UTF-8) on the clipboard; false when nobody can take it.
bool SetClipboardText(const std::string& utf8);
// The clipboard's plain text (UTF-8); false when there is none or no reader.
bool GetClipboardText(std::string& utf8);

using ClipboardHandler = bool (*)(const std::string& utf8);
using ClipboardReader = bool (*)(std::string& utf8);
// Null removes the handler.
void SetClipboardHandler(ClipboardHandler handler);
void SetClipboardReader(ClipboardReader reader);

}  // namespace tal::platform
