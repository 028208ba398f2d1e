/*
 * Formats lines and hands each to the installed sink, or to standard error while there is none.
 */
#include "foundation/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace tal {
namespace {

std::atomic<LogSink> g_sink{nullptr};

}  // namespace

void LogLine(const std::string& line) {
    // One load serves both test and call, so clearing the sink meanwhile cannot cause a null call.
    if (LogSink sink = g_sink.load()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Logf(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    LogLine(buffer);
}

void SetLogSink(LogSink sink) { g_sink.store(sink); }

}  // namespace tal
