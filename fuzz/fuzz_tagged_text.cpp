// Feeds each input as tagged text (the texts of dialogs, notices and quests)
// to the parser and, with a wrap width taken from the first byte, to the
// line layout; checks that font sizes stay bounded and every line ends.
#include "FuzzQuiet.h"
#include "ui/controls/CCreateLineInfo.h"
#include "ui/controls/text/CTagMgr.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    CTagMgr::CreateInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int wrap = data[0] % 64;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    TextStyle defaults;
    for (const TaggedSegment& s : tagged::ParseTaggedText(text, defaults))
        if (s.style.size < tagged::kMinFontSize || s.style.size > tagged::kMaxFontSize) __builtin_trap();
    // Layout measures through real fonts: keep it to inputs of a line or two.
    if (text.size() > 256) return 0;
    UIWindow owner;
    owner.Create(64, 16);
    CCreateLineInfo builder(&owner, text.c_str(), wrap, 2, 0, 12, 0, 0, 0xFFFFFF);
    for (const auto& line : builder.GetLines())
        for (UIWindow* window : line) delete window;
    return 0;
}
