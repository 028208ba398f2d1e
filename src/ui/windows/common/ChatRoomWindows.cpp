// Registers chat rooms and their set-up boxes.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChatRoomChangeWnd.h"
#include "ui/windows/common/UIChatRoomMakeWnd.h"
#include "ui/windows/common/UIChatRoomWnd.h"
#include "ui/windows/common/UIPasswordWnd.h"

namespace {

// Window needs a kWindowId and a default constructor; a class lacking either fails to compile
// here.
template <class Window>
void RegisterChatRoomWindow() {
    UIWindowMgr::RegisterWindowClass(Window::kWindowId, [] { return new Window; });
}

}  // namespace

// A further chat room window class needs its own line here to be created by id.
void RegisterChatRoomWindows() {
    RegisterChatRoomWindow<UIChatRoomMakeWnd>();
    RegisterChatRoomWindow<UIChatRoomWnd>();
    RegisterChatRoomWindow<UIPasswordWnd>();
    RegisterChatRoomWindow<UIChatRoomChangeWnd>();
}
