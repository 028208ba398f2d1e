#pragma once
// Modal message boxes. Until a window system is present a box is written to
// standard error and answers as if its first button was pressed.
#include <functional>
#include <string>

namespace tal::platform {

enum MessageBoxType { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNO = 4, MB_ICONWARNING = 0x30 };
enum MessageBoxResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// caption and text are UTF-8.
int ShowMessageBox(const std::string& caption, const std::string& text, int type);

// Lets the display layer (or a headless run) take over how boxes are shown.
using MessageBoxHandler = int (*)(const std::string& caption, const std::string& text, int type);
void SetMessageBoxHandler(MessageBoxHandler handler);
bool HasMessageBoxHandler();

// Runs `show`, which shows a box on this thread from a child process it forks
// and waits for. A quit signal meanwhile ends that process, so that the box
// goes and `show` returns; the answer is then quitAnswer. After a quit signal
// no box is shown at all.
int ShowUntilQuitSignal(const std::function<int()>& show, int quitAnswer);

}  // namespace tal::platform
