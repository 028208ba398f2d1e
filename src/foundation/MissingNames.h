#pragma once
// What a data table was asked for and does not hold (an item id, a map, a
// class): each named once in the log, "names: <table> has no <key>", so that
// whoever writes a data set sees what the server sent and the data left
// unnamed. A bounded count of them is kept; the rest go unlogged.
#include <string>

namespace tal {

inline constexpr const char* kMissingNamePrefix = "names: ";

void LogMissingName(const char* table, const std::string& key);
// Forgets what was logged (a test's fresh start).
void ForgetMissingNames();

}  // namespace tal
