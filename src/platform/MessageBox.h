#pragma once
// Modal message boxes. Until a window system is present a box is written to
// standard error and answers as if its first button was pressed.
#include <string>

namespace tal::platform {

enum MessageBoxType { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNO = 4 };
enum MessageBoxResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// caption and text are UTF-8.
int ShowMessageBox(const std::string& caption, const std::string& text, int type);

// Lets the display layer (or a headless run) take over how boxes are shown.
using MessageBoxHandler = int (*)(const std::string& caption, const std::string& text, int type);
void SetMessageBoxHandler(MessageBoxHandler handler);
bool HasMessageBoxHandler();

}  // namespace tal::platform
