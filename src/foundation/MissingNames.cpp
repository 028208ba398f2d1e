#include "foundation/MissingNames.h"

#include "foundation/Log.h"

#include <mutex>
#include <set>
#include <string>

namespace tal {
namespace {

// A server that sends ids without end cannot grow the set past this.
constexpr size_t kMostKept = 512;

std::mutex g_lock;
std::set<std::string>& Logged() {
    static std::set<std::string> logged;
    return logged;
}

}  // namespace

void LogMissingName(const char* table, const std::string& key) {
    const std::string entry = std::string(table ? table : "") + " has no " + key;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        std::set<std::string>& logged = Logged();
        if (logged.size() >= kMostKept || !logged.insert(entry).second) return;
    }
    LogLine(kMissingNamePrefix + entry);
}

void ForgetMissingNames() {
    std::lock_guard<std::mutex> hold(g_lock);
    Logged().clear();
}

}  // namespace tal
