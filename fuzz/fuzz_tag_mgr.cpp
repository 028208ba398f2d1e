// Feeds each input, as a received chat or mail text, through the tag
// manager's rewrites, the line splitters and the word filter.
#include "FuzzQuiet.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/controls/text/TextSplit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One-time set-up creates the tag manager and fills the word filter, which every later input
// shares. Each input is then used in two forms: all its bytes for the tag calls, and a copy cut at
// its first zero for the splitters and the filter. Most results are dropped; only the masked
// text's length is checked.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    CTagMgr::CreateInstance();
    CMannerFilter& filter = CMannerFilter::GetInstance();
    for (const char* word : {"grub", "mire", "%s", "<iteml>", "\xB0\xA1"}) filter.AddWord(word);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CTagMgr& tags = *CTagMgr::GetInstance();
    tags.HasLinkTag(text);
    tags.ConvertNaviLink(text);
    tags.FormatNaviLink(tags.ExtractNaviLink(text), true);
    const std::string expanded = tags.ExpandMsgTags(text);
    tags.StripNrTag(expanded);
    size_t pos = 0;
    std::string payload;
    // The cap ends the loop even if the position stops moving forward.
    for (int guard = 0; guard < 10000 && tags.NextItemLink(text, pos, payload); ++guard) tags.ItemIdFromLink(payload);

    // Bytes 'a', 0, 'b' become just "a" here.
    const std::string zeroEnded = text.c_str();
    std::vector<std::string> lines;
    // Widths run from 0 to 39, so zero is tried too: a first byte of 85 gives 5.
    const int width = size ? data[0] % 40 : 8;
    tal::SplitTextToLines(zeroEnded.c_str(), lines, width);
    tal::SplitTextToLinesEx(zeroEnded.c_str(), lines, width, size > 1 && (data[1] & 1));
    const CMannerFilter& filter = CMannerFilter::GetInstance();
    filter.IsClean(zeroEnded.c_str());
    std::string masked = zeroEnded;
    filter.MaskText(nullptr, masked);
    // Masking may keep or shorten a text, but must not lengthen it.
    if (masked.size() > zeroEnded.size()) __builtin_trap();
    return 0;
}
