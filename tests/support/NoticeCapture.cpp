#include "support/NoticeCapture.h"

#include "foundation/Log.h"
#include "foundation/UserNotice.h"

namespace tal::test {
namespace {

// The log sink is a plain function; it writes to the capture alive now.
NoticeCapture* g_active = nullptr;

void CollectLog(const std::string& line) {
    if (g_active) g_active->log.push_back(line);
}

}  // namespace

NoticeCapture::NoticeCapture() {
    g_active = this;
    SetLogSink(CollectLog);
    SetErrorMsgHandler([this](const std::string& text, int) {
        boxes.push_back(text);
        return 1;
    });
    SetChatLineHandler([this](const std::string& text, uint32_t) { chat.push_back(text); });
}

NoticeCapture::~NoticeCapture() {
    SetChatLineHandler(nullptr);
    SetErrorMsgHandler(nullptr);
    SetLogSink(nullptr);
    g_active = nullptr;
}

}  // namespace tal::test
