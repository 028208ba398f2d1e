/*
 * Remembers reader and path pairs for the life of the process and logs only the first report of
 * each.
 */
#include "resource/BrokenFileReport.h"

#include "foundation/Log.h"

#include <mutex>
#include <set>

namespace tal {

void ReportBrokenFile(const char* reader, const std::string& path, const std::string& what) {
    static std::mutex lock;
    static std::set<std::string> reported;
    {
        // Held for the set only; the log line is written after release.
        std::lock_guard<std::mutex> hold(lock);
        if (!reported.insert(std::string(reader) + '\n' + path).second) return;
    }
    LogLine(std::string(reader) + " : " + what + " : " + path);
}

}  // namespace tal
