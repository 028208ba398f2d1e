#pragma once
// How the low subsystems reach the user. The application shell's error box
// and the window manager's chat line sit above them in the build order, so
// they install themselves here at start-up; until then a notice goes to the log.
#include <cstdint>
#include <functional>
#include <string>

namespace tal {

// Modal error box (caption "Error"); text in the service's code page.
int ErrorMsg(const std::string& text, int type = 0);
// Modal box without owner window under a caption of its own; both texts in
// the service's code page.
int NoticeBox(const std::string& caption, const std::string& text, int type = 0);
// One chat line in a 32-bit colour (0 stands for white).
void ChatLine(const std::string& text, uint32_t colour);

using ErrorMsgHandler = std::function<int(const std::string& text, int type)>;
using ChatLineHandler = std::function<void(const std::string& text, uint32_t colour)>;
using NoticeBoxHandler = std::function<int(const std::string& caption, const std::string& text, int type)>;
void SetErrorMsgHandler(ErrorMsgHandler handler);
void SetChatLineHandler(ChatLineHandler handler);
void SetNoticeBoxHandler(NoticeBoxHandler handler);

// While one lives on this thread, ErrorMsg only logs: for repeats of a
// failure the user has already been shown.
class QuietErrorMsgs {
public:
    QuietErrorMsgs();
    ~QuietErrorMsgs();
    QuietErrorMsgs(const QuietErrorMsgs&) = delete;
    QuietErrorMsgs& operator=(const QuietErrorMsgs&) = delete;
};

}  // namespace tal
