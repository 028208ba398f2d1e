#include "script/AITraceFile.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/UserNotice.h"
#include "platform/Fs.h"
#include "platform/LocalTime.h"

namespace tal::ai {
namespace {

// "%d년 %d월 %d일 %d시 %d분 %d초 " in code page 949.
constexpr char kStampFormat[] =
    "%d\xB3\xE2 %d\xBF\xF9 %d\xC0\xCF %d\xBD\xC3 %d\xBA\xD0 %d\xC3\xCA ";

std::string g_previous;
bool g_hasPrevious = false;
bool g_failureShown = false;

}  // namespace

void TraceAI(const std::string& text) {
    if (g_hasPrevious && text == g_previous) return;
    g_previous = text;
    g_hasPrevious = true;
    LogLine(text);

    platform::LocalFields now;
    platform::ToLocalFields(platform::TimeNow(), now);
    std::string line = FormatString(kStampFormat, now.year, now.month, now.day, now.hour, now.minute, now.second);
    line += text;
    line += "\r\n";

    // Appending gives the same file as rewriting it whole for every line.
    platform::WriteFile file;
    if (!file.OpenForAppend(kTraceAIFile) || !file.Write(line.data(), line.size())) {
        // Told once: a script traces every tick.
        if (!g_failureShown) ErrorMsg(platform::CurrentDirectory() + "\\" + kTraceAIFile, 0);
        g_failureShown = true;
        return;
    }
    g_failureShown = false;
}

void ResetTraceAI() {
    g_previous.clear();
    g_hasPrevious = false;
    g_failureShown = false;
}

}  // namespace tal::ai
