/*
 * Passes notices to replaceable handlers and falls back to the log while none is set. Each notice
 * copies its handler under g_mutex and calls the copy after the lock is released, so a handler may
 * raise another notice or install a handler without deadlocking.
 */
#include "foundation/UserNotice.h"

#include "foundation/Log.h"

#include <mutex>

namespace tal {
namespace {

std::mutex g_mutex;
ErrorMsgHandler g_errorMsg;
ChatLineHandler g_chatLine;
NoticeBoxHandler g_noticeBox;
// A count rather than a flag, so nested QuietErrorMsgs objects keep the thread quiet until the
// outermost one goes.
thread_local int t_quietErrors = 0;

}  // namespace

int ErrorMsg(const std::string& text, int type) {
    ErrorMsgHandler handler;
    // While quiet, handler stays empty and the call takes the log path, returning 1.
    if (t_quietErrors == 0) {
        std::lock_guard lock(g_mutex);
        handler = g_errorMsg;
    }
    if (handler) return handler(text, type);
    LogLine("Error: " + text);
    return 1;
}

int NoticeBox(const std::string& caption, const std::string& text, int type) {
    NoticeBoxHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_noticeBox;
    }
    if (handler) return handler(caption, text, type);
    LogLine(caption + ": " + text);
    return 1;
}

void ChatLine(const std::string& text, uint32_t colour) {
    ChatLineHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_chatLine;
    }
    if (handler) {
        handler(text, colour);
        return;
    }
    LogLine("Chat: " + text);
}

QuietErrorMsgs::QuietErrorMsgs() { ++t_quietErrors; }
QuietErrorMsgs::~QuietErrorMsgs() { --t_quietErrors; }

void SetErrorMsgHandler(ErrorMsgHandler handler) {
    std::lock_guard lock(g_mutex);
    g_errorMsg = std::move(handler);
}

void SetChatLineHandler(ChatLineHandler handler) {
    std::lock_guard lock(g_mutex);
    g_chatLine = std::move(handler);
}

void SetNoticeBoxHandler(NoticeBoxHandler handler) {
    std::lock_guard lock(g_mutex);
    g_noticeBox = std::move(handler);
}

}  // namespace tal
