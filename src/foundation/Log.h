#pragma once
// The program's one logger for everything that is not shown to the user.
#include <string>

namespace tal {

void LogLine(const std::string& line);
// printf-style; the line is cut at 4,095 bytes.
void Logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = void (*)(const std::string& line);
// Replaces where lines go (standard error by default); null restores it.
void SetLogSink(LogSink sink);

}  // namespace tal
