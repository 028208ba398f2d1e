/*
 * Fills a fixed text field of a queue record: the text is cut first, then the field is zeroed, so
 * the copy always ends in a zero.
 */
#include "contents/entryqueue/EntryQueueInfo.h"

#include "ui/framework/TextStep.h"

#include <algorithm>
#include <cstring>
#include <string>

void SetEntryQueueText(char (&field)[EntryQueueInfo::kTextBytes], std::string_view text) {
    const std::string kept =
        tal::CutToBytes(text.substr(0, std::min(text.find('\0'), text.size())), EntryQueueInfo::kTextBytes - 1);
    std::memset(field, 0, sizeof field);
    std::memcpy(field, kept.data(), kept.size());
}
