/*
 * Keeps a record whose setters check first and store afterwards, answering false when they refuse.
 * Having a name also switches on the member id lookup and the refusal of repeats.
 */
#include "foundation/NumberedEntry.h"

#include <algorithm>

bool NumberedEntry::SetNumber(int32_t n) {
    if (!((n >= 1001 && n <= 3998) || (n >= 20021 && n <= 31999))) return false;
    number_ = n;
    return true;
}

bool NumberedEntry::SetName(const char* text) {
    if (!text) return false;
    // An empty text is taken here and clears the name; the std::string overload refuses it.
    name_ = text;
    return true;
}

bool NumberedEntry::SetName(const std::string& text) {
    if (text.empty()) return false;
    name_ = text;
    return true;
}

bool NumberedEntry::SetValueA(int32_t v) {
    if (v < 0 || v > 9998) return false;
    valueA_ = v;
    return true;
}

bool NumberedEntry::SetValueB(int32_t v) {
    if (v < 0) return false;
    valueB_ = v;
    return true;
}

bool NumberedEntry::ResetValueC(int32_t v) {
    if (v != 0) return false;
    valueC_ = v;
    return true;
}

bool NumberedEntry::AddMemberId(int32_t id) {
    if (id < 0) return false;
    // Ids added before the name is set may repeat, and those repeats stay in the list afterwards.
    if (!name_.empty() && std::find(memberIds_.begin(), memberIds_.end(), id) != memberIds_.end()) return false;
    memberIds_.push_back(id);
    return true;
}

bool NumberedEntry::HasMemberId(int32_t id) const {
    if (name_.empty()) return false;
    return std::find(memberIds_.begin(), memberIds_.end(), id) != memberIds_.end();
}
