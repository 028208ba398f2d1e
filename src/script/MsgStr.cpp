#include "script/MsgStr.h"

#include "foundation/Log.h"
#include "script/CCommonObject.h"
#include "script/MsgStrTexts.h"
#include "script/ServiceText.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kNoMsg = "NO MSG";

struct MsgTable {
    std::vector<const char*> entries;
    std::vector<const char*> raw;
    CCommonObject reader;
    std::vector<std::string> tagCache;
    std::function<std::string()> tagSource;
    bool rebuildTags = false;
};

const char* BuiltInText(int number) {
    const BuiltInMsg* end = kBuiltInMsgs + kBuiltInMsgCount;
    const BuiltInMsg* it =
        std::lower_bound(kBuiltInMsgs, end, number, [](const BuiltInMsg& m, int n) { return m.number < n; });
    return it != end && it->number == number ? it->text : nullptr;
}

void FillFromBuiltIn(std::vector<const char*>& entries) {
    entries.assign(kMsgStringCount, kNoMsg);
    for (size_t i = 0; i < kBuiltInMsgCount; ++i) entries[size_t(kBuiltInMsgs[i].number)] = kBuiltInMsgs[i].text;
}

MsgTable& Table() {
    static MsgTable table;
    if (table.entries.empty()) FillFromBuiltIn(table.entries);
    return table;
}

std::string OutOfRange(int number) { return "NO MSG : " + std::to_string(number); }

}  // namespace

std::string MsgFormatSignature(const char* text) {
    std::string letters;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        if (*p == '*') letters += 'd', ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            if (*p == '*') letters += 'd', ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        while (*p && std::strchr("hlLqjzt", *p)) ++p;
        if (!*p) break;
        letters += *p;
    }
    return letters;
}

void LoadMsgStringTable(int serviceType) {
    MsgTable& table = Table();
    SetHomeServiceText(serviceType == 0);
    if (serviceType == 0)
        FillFromBuiltIn(table.entries);
    else
        table.entries.assign(kMsgStringCount, kNoMsg);

    if (!table.reader.ReadLines(table.raw, "msgStringTable.txt", 0)) return;
    int refused = 0;
    for (int n = 0; n < kMsgStringCount && size_t(n) < table.raw.size(); ++n) {
        const char* builtIn = BuiltInText(n);
        if (serviceType == 0 && builtIn) continue;
        const char* text = table.raw[size_t(n)];
        // A text that takes no arguments is safe whatever a caller passes.
        const std::string signature = MsgFormatSignature(text);
        if (builtIn && !signature.empty() && signature != MsgFormatSignature(builtIn)) {
            ++refused;
            continue;
        }
        table.entries[size_t(n)] = text;
    }
    if (refused) tal::Logf("msgStringTable.txt: %d texts refused for their format specifiers", refused);
}

const char* GetMsgStringEntry(int number) {
    if (number < 0 || number >= kMsgStringCount) return kNoMsg;
    return Table().entries[size_t(number)];
}

const char* GetMsgStringRaw(int index) {
    const MsgTable& table = Table();
    if (index < 0 || size_t(index) >= table.raw.size()) return kNoMsg;
    return table.raw[size_t(index)];
}

std::string MsgStr(int number) {
    if (number < 0 || number >= kMsgStringCount) return OutOfRange(number);
    MsgTable& table = Table();
    const char* text = table.entries[size_t(number)];
    if (!table.tagSource || text[0] == '/' || std::strcmp(text, kNoMsg) == 0) return text;
    if (table.tagCache.empty()) table.tagCache.resize(kMsgStringCount);
    std::string& cached = table.tagCache[size_t(number)];
    if (cached.empty() || table.rebuildTags) cached = table.tagSource() + text;
    return cached;
}

std::string MsgStrChecked(int number, const char* signature) {
    std::string text = MsgStr(number);
    if (MsgFormatSignature(GetMsgStringEntry(number)) != signature) return OutOfRange(number);
    return text;
}

void SetMsgCharsetTagSource(std::function<std::string()> source, bool rebuildEachCall) {
    MsgTable& table = Table();
    table.tagSource = std::move(source);
    table.rebuildTags = rebuildEachCall;
}
