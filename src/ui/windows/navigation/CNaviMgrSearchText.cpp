// The search text: words and "$$" commands turned into result records.
#include "ui/windows/navigation/CNaviMgr.h"

#include "script/MsgStr.h"

#include <climits>
#include <cstdlib>

namespace {

// Splits the typed text at spaces, lets the first word decide the kind of search and asks each map
// in turn to add its matches to one shared list. ParseSearchText may replace the words it is
// given, so SearchText must read the level bounds after that call.
constexpr int kNaviMsgCommandPrefix = 2322;
constexpr int kNaviMsgLevelCommand = 2323;
constexpr int kNaviMsgRangeSeparator = 2324;
constexpr int kNaviMsgListCommand = 2325;
constexpr int kNaviLevelLowest = 1;
constexpr int kNaviLevelHighest = 200;
// What an open range ("20~") reaches.
const char* const kNaviDefaultHighLevel = "199";
const char* const kNaviDbNameCommand = "$$DB";

// An empty prefix matches any text, which is why the level and list commands are checked for being
// empty before they are compared.
bool NaviSearchStartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// atoi's reading (blanks, a sign, leading digits), held within int.
int NaviSearchNumber(const std::string& text) {
    // Text without leading digits reads as 0, which the level check then refuses.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool NaviSearchLevelOk(int level) { return level >= kNaviLevelLowest && level <= kNaviLevelHighest; }

}  // namespace

std::vector<std::string> CNaviMgr::SplitSearchWords(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        // Runs of spaces give no empty words: "a  b" becomes "a" and "b".
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

int CNaviMgr::ParseSearchText(std::vector<std::string>& words) {
    if (words.empty()) return kSearchUnknownCommand;
    const std::string& first = words.front();
    if (!NaviSearchStartsWith(first, MsgStr(kNaviMsgCommandPrefix))) return kSearchWords;

    const std::string level = MsgStr(kNaviMsgLevelCommand);
    // Something must follow the command within the same word; the bare command falls through to
    // the tests below.
    if (!level.empty() && first.size() > level.size() && NaviSearchStartsWith(first, level)) {
        const std::string rest = first.substr(level.size());
        const std::string separator = MsgStr(kNaviMsgRangeSeparator);
        const size_t at = separator.empty() ? std::string::npos : rest.find(separator);
        // Without a separator both ends are the same level, so 20 searches for 20 to 20. With "~"
        // as the separator, "20~30" gives 20 and 30, and "20~" gives 20 and 199.
        std::string low = rest;
        std::string high = rest;
        if (at != std::string::npos) {
            low = rest.substr(0, at);
            high = rest.substr(at + separator.size());
            if (high.empty()) high = kNaviDefaultHighLevel;
        }
        const int lowValue = NaviSearchNumber(low);
        const int highValue = NaviSearchNumber(high);
        if (NaviSearchLevelOk(lowValue) && NaviSearchLevelOk(highValue) && lowValue <= highValue) {
            // The caller finds the two bounds in words[0] and words[1]. "first" refers into this
            // list and must not be used after the assignment.
            words = {low, high};
            return kSearchMonsterLevel;
        }
        return kSearchUnknownCommand;
    }
    const std::string list = MsgStr(kNaviMsgListCommand);
    if (!list.empty() && NaviSearchStartsWith(first, list)) return kSearchListAll;
    if (NaviSearchStartsWith(first, kNaviDbNameCommand)) return kSearchMonsterDbName;
    return kSearchUnknownCommand;
}

// Returns false only for text without words, and then leaves the results as they were. True means
// that a search was made, even if nothing was found.
bool CNaviMgr::SearchText(const std::string& text, std::vector<NaviTarget>& results) const {
    if (text.empty()) return false;
    std::vector<std::string> words = SplitSearchWords(text);
    if (words.empty()) return false;
    const int mode = ParseSearchText(words);

    for (NaviTarget& record : results) record.Clear();
    results.clear();
    for (const CNavi_Map* map : maps_) {
        switch (mode) {
            case kSearchListAll: map->ListAll(results); break;
            case kSearchMonsterLevel:
                map->ListMonstersByLevel(NaviSearchNumber(words[0]), NaviSearchNumber(words[1]), results);
                break;
            case kSearchMonsterDbName:
                // The name must be the second and last word; with another number of words the list
                // stays empty.
                if (words.size() == 2) map->FindMonstersByDbName(words[1], results);
                break;
            // An unknown command also ends up here and is searched for like ordinary words.
            default: map->SearchWords(words, results); break;
        }
    }
    return true;
}
