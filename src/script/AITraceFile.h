#pragma once
// The AI trace: "TraceAI.txt" in the working folder, one time-stamped line
// per traced text. Its name is fixed; scripts choose only the text.
#include <string>

namespace tal::ai {

constexpr const char kTraceAIFile[] = "TraceAI.txt";

// Appends the text as a line unless it repeats the previous call's text,
// which is remembered across calls and Lua states.
void TraceAI(const std::string& text);

// Forgets the previous text and a reported failure.
void ResetTraceAI();

}  // namespace tal::ai
