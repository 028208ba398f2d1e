/*
 * Checks the folding of instance map names, first at full length and then cut to the field size.
 */
#include "foundation/MapNameFold.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(InstanceFold, RemovesThreeCharactersBeforeTheInstanceDigit) {
    // In "12345@hln" the '@' is at index 5, so indexes 1 to 3 go and "15@hln" remains.
    const std::pair<const char*, const char*> cases[] = {
        {"vdm.rsw", "vdm.rsw"},
        {"", ""},
        {"1@tower", "1@tower"},          // '@' before position 4
        {"123@tower", "123@tower"},
        {"0001@tower", "1@tower"},
        {"12345@hln", "15@hln"},
        {"abc@def@ghi", "abcf@ghi"},      // the last '@' counts
        {"@@@@@", "@@"},
        {"\xb0\xa1\xb0\xa1@x", "\xa1@x"},  // bytes, not characters
    };
    for (const auto& [map, folded] : cases) EXPECT_EQ(InstanceFoldedMapName(map), folded) << map;
}

TEST(InstanceFold, TheFieldFormKeepsFifteenBytes) {
    // Folding comes before the cut: "1@frostgate_keep" has 16 bytes and loses only its last.
    const std::pair<const char*, const char*> cases[] = {
        {"0001@frostgate_keep", "1@frostgate_kee"},
        {"mirelda_hollows.rsw", "mirelda_hollows"},
        {"short.rsw", "short.rsw"},
        {"", ""},
    };
    for (const auto& [map, folded] : cases) EXPECT_EQ(FoldInstanceMapName(map), folded) << map;
}

}  // namespace
