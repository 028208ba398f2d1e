#pragma once
// One log line per file about damaged content that a reader refused or
// repaired: a file asked for every frame must not flood the log.
#include <string>

namespace tal {

// Logs "<reader> : <what> : <path>" the first time for this path and reader.
void ReportBrokenFile(const char* reader, const std::string& path, const std::string& what);

}  // namespace tal
