/*
 * Parses a model action script line by line into tables indexed by action number and answers
 * lookups from them. The first word of a line selects what the rest sets. actions and actionModel
 * grow together, and actionModel holds an index into modelNames, so GetModelName takes two steps.
 * Load adds to the tables without emptying them, so it expects a new object or one that has been
 * Reset. The lookups check their range and give a default for numbers outside the table.
 */
#include "resource/CRmaRes.h"

#include "foundation/StringUtils.h"
#include "foundation/UserNotice.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace {

// The C library's text-to-integer reading (leading digits, 0 without them),
// held to 32 bits.
int32_t ToInt(const std::string& word) {
    // strtol saturates at the ends of long and clamp at those of 32 bits, so "3000000000" gives
    // 2147483647 whichever width long has.
    const long value = std::strtol(word.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

float ToFloat(const std::string& word) { return std::strtof(word.c_str(), nullptr); }

// "An action is defined twice."
constexpr const char* kDuplicateAction = "\xc1\xdf\xba\xb9\xb5\xc7\xb4\xc2 \xbe\xd7\xbc\xc7\xc0\xcc \xc0\xd6\xc0\xbd";

}  // namespace

CRes* CRmaRes::Clone() { return new CRmaRes; }

void CRmaRes::Reset() {
    actions.clear();
    modelNames.clear();
    actionModel.clear();
}

bool CRmaRes::Load(const char* path) {
    const std::string name = path ? path : "";
    std::string text;
    {
        CFile file;
        if (path && file.Open(name, 0) && file.Size() > 0) {
            const char* bytes = reinterpret_cast<const char*>(file.Data());
            // Read as a zero-terminated text: a zero byte ends the script.
            text.assign(bytes, std::find(bytes, bytes + file.Size(), '\0'));
        }
    }
    std::istringstream stream(text);
    std::vector<std::string> words;
    int line = 0;
    // A damaged script must not raise one modal box per line: each message
    // is shown once per load, the rest go to the log once per file.
    bool syntaxShown = false, duplicateShown = false;
    // A missing word reads as "", which ToInt turns into 0: "#action 5" alone defines action 5
    // with all three values 0. The reference lasts until ReadWords refills words.
    auto word = [&](size_t index) -> const std::string& {
        static const std::string none;
        if (index < words.size()) return words[index];
        tal::ReportBrokenFile("CRmaRes", name, "line " + std::to_string(line) + " lacks a word");
        return none;
    };
    while (ReadWords(words, stream)) {
        ++line;
        if (words.empty() || words[0].empty()) continue;
        const std::string& key = words[0];
        if (key == "#rsxname") {
            modelNames.push_back(word(1));
        } else if (key == "#action") {
            const int32_t n = ToInt(word(1));
            if (n < 0 || n > kMaxActionNumber) {
                tal::ReportBrokenFile("CRmaRes", name,
                                      "line " + std::to_string(line) + " names action " + std::to_string(n));
                continue;
            }
            const size_t index = static_cast<size_t>(n);
            // Action 7 in an empty table makes records 0 to 7; the gaps keep firstValue -1, which
            // is how HasAction knows them as undefined.
            if (index >= actions.size()) {
                actions.resize(index + 1);
                actionModel.resize(index + 1, 0);
            }
            RmaAction& action = actions[index];
            // The message does not stop the line: the later definition replaces the values and
            // frames of the earlier one.
            if (action.firstValue != -1 && !duplicateShown) {
                duplicateShown = true;
                tal::ErrorMsg(kDuplicateAction, 0);
            }
            // The third value comes first in the line: "#action 3 4 10 20 5 6" sets third 4, first
            // 10, second 20 and frames 5 and 6.
            action.thirdValue = ToInt(word(2));
            action.firstValue = ToInt(word(3));
            action.secondValue = ToInt(word(4));
            action.frames.clear();
            for (size_t i = 5; i < words.size(); ++i) action.frames.push_back(ToInt(words[i]));
            // Ties the action to the latest #rsxname above it. With none so far the index is -1,
            // and GetModelName then returns an empty name.
            actionModel[index] = static_cast<int32_t>(modelNames.size()) - 1;
        } else if (key == "#interiorzoom") {
            interiorZoom = ToFloat(word(1));
        } else if (key == "#interioroffsetx") {
            interiorOffsetX = ToInt(word(1));
        } else if (key == "#interioroffsety") {
            interiorOffsetY = ToInt(word(1));
        } else if (key == "#interiorframes") {
            interiorFrames[0] = ToInt(word(1));
            interiorFrames[1] = ToInt(word(2));
        } else if (key == "#shadowzoom") {
            shadowZoom = ToFloat(word(1));
        } else if (!syntaxShown) {
            syntaxShown = true;
            tal::ErrorMsg("Syntax Error in Rma", 0);
        } else {
            tal::ReportBrokenFile("CRmaRes", name, "further syntax errors");
        }
    }
    return true;
}

// The pointer goes into actions and dies when Load grows the table or Reset clears it.
const RmaAction* CRmaRes::Find(int action) const {
    if (action < 0 || static_cast<size_t>(action) >= actions.size()) return nullptr;
    return &actions[static_cast<size_t>(action)];
}

const std::string& CRmaRes::GetModelName(int action) const {
    static const std::string none;
    if (action < 0 || static_cast<size_t>(action) >= actionModel.size()) return none;
    const int32_t model = actionModel[static_cast<size_t>(action)];
    if (model < 0 || static_cast<size_t>(model) >= modelNames.size()) return none;
    return modelNames[static_cast<size_t>(model)];
}

bool CRmaRes::HasAction(int action) const {
    const RmaAction* a = Find(action);
    return a && a->firstValue != -1;
}

int CRmaRes::GetFirstFrame(int action) const {
    const RmaAction* a = Find(action);
    return a && !a->frames.empty() ? a->frames.front() : -1;
}

bool CRmaRes::HasFrame(int action, int frame) const {
    const RmaAction* a = Find(action);
    return a && std::find(a->frames.begin(), a->frames.end(), frame) != a->frames.end();
}

int CRmaRes::GetFirstValue(int action) const {
    const RmaAction* a = Find(action);
    // A default-built record supplies the fallback, so it follows the initialisers in RmaAction.
    return a ? a->firstValue : RmaAction{}.firstValue;
}

int CRmaRes::GetSecondValue(int action) const {
    const RmaAction* a = Find(action);
    return a ? a->secondValue : RmaAction{}.secondValue;
}

int CRmaRes::GetThirdValue(int action) const {
    const RmaAction* a = Find(action);
    return a ? a->thirdValue : RmaAction{}.thirdValue;
}
