#pragma once
// Silences the error box and the log for a fuzz run: a refused input is the
// normal case there, and writing it out would only slow the run.
#include "foundation/Log.h"
#include "foundation/UserNotice.h"

#include <string>

namespace tal::fuzz {

inline void Quiet() {
    SetLogSink([](const std::string&) {});
    SetErrorMsgHandler([](const std::string&, int) { return 0; });
    SetChatLineHandler([](const std::string&, uint32_t) {});
    SetNoticeBoxHandler([](const std::string&, const std::string&, int) { return 0; });
}

}  // namespace tal::fuzz
